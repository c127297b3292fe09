// Two workstations posting movements of one article at the same moment: real
// processes on one data folder, started together.
#include <set>

#include "platform/base/numbers.hpp"
#include "stock/movement.hpp"
#include "stock/posting.hpp"
#include "stock/ricagia.hpp"
#include "stock/stock_fixture.hpp"
#include "support/workstations.hpp"

namespace {

constexpr int kPerProcess = 100;

// Movement i of workstation w: loads and unloads of ART1, now and then ART2.
stock::MovementPosting posting(int w, int i) {
    stock::MovementPosting p;
    p.zz = i % 3 == 0 ? "4" : "9";
    p.annomag = "2026";
    p.num_bol = base::StrZero(w * 1000 + i, 6);
    p.dat_mag = base::Date::fromYmd(2026, 4, 1);
    p.nmag = i % 2 ? "01" : "02";
    p.item = 1;
    p.quantit = i + 1;
    p.prezzo = 10;
    return p;
}

} // namespace

using ConcurrencyTest = StockTest;

TEST_F(ConcurrencyTest, TwoWorkstationsDrawDistinctNumbersAndLeaveExactFigures) {
    makeTable("Q_ARTICO", {article("ART1"), article("ART2")});
    makeTable("MAGAZZ", {warehouse("01"), warehouse("02", "N")});
    table::closeAll();

    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        for (int i = 0; i < 3 * kPerProcess; ++i) hl.answer(window::Answer::Ok);  // negative stock
        bool done = true;
        for (int i = 0; i < kPerProcess && done; ++i) {
            stock::MovementPosting p = posting(w, i);
            done = stock::Cremov(p, code(i % 5 == 4 ? "ART2" : "ART1"), 1);
        }
        table::closeAll();
        return done;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    // Every number once, from 1 up, and each movement as its workstation wrote it.
    std::set<std::string> numbers;
    masters::StockFigures expected;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kPerProcess; ++i)
            if (i % 5 != 4) {
                const stock::MovementPosting p = posting(w, i);
                expected.add(masters::thousandths(stock::signedQuantity(p.zz, p.quantit, 1)), p.nmag, p.nmag != "02");
            }
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 2u * kPerProcess);
    for (const Row& r : rows) numbers.insert(r.at("NUM_MAG").text());
    ASSERT_EQ(numbers.size(), rows.size());
    EXPECT_EQ(*numbers.begin(), "000001");
    EXPECT_EQ(*numbers.rbegin(), base::StrZero(2 * kPerProcess, 6));

    // The figures written by the last recomputation hold every movement.
    const Row a = articleRow("ART1");
    EXPECT_EQ(masters::thousandths(a.at("GIACENZ").number()), expected.giacenz);
    EXPECT_EQ(masters::thousandths(a.at("CARICHI").number()), expected.carichi);
    EXPECT_EQ(masters::thousandths(a.at("SCARICH").number()), expected.scarich);
    EXPECT_EQ(masters::thousandths(a.at("QTA02").number()), expected.qta[2]);
    EXPECT_EQ(stock::articleStock(code("ART1")), expected);
}
