// The supplier orders' statistics: the rows at the order's rate, the VAT of
// each, the stamp row in the total only; what is still to deliver.
#include "stats/order_statistics.hpp"
#include "stats/report.hpp"
#include "stats_fixture.hpp"

using namespace event;

namespace {

class OrderStatisticsTest : public StatsTest {
protected:
    std::string printed(const stats::OrderFilter& f) {
        EXPECT_TRUE(stats::choosePrinter());
        stats::printSupplierOrders(f);
        table::closeAll();
        return printFile();
    }
    static stats::OrderFilter today() {
        stats::OrderFilter f;
        f.datada = f.dataal = day();
        return f;
    }
};

TEST_F(OrderStatisticsTest, EveryOrderOfTheDayWithItsRows) {
    stats::OrderFilter f = today();
    f.detail = true;
    EXPECT_EQ(printed(f), expectedPrint("pr499_detail.txt"));
}

TEST_F(OrderStatisticsTest, WhatIsStillToDeliverCountsTheOpenQuantity) {
    stats::OrderFilter f = today();
    f.lav = "E";
    const std::string out = printed(f);
    // The delivered order is left out; of 000070 the open 4 at 1.50 x 2 less
    // 10 % and 10 % (9.72), the stamp row nothing, the delivered row left out.
    EXPECT_EQ(out.find("000072"), std::string::npos);
    EXPECT_NE(out.find("USD            9,72          2,14           11,86"), std::string::npos) << out;
}

TEST_F(OrderStatisticsTest, TheFormConfirmsWithEnterAndPrintsAgain) {
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr499");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_NE(printFile().find("2026 000072"), std::string::npos);
}

} // namespace
