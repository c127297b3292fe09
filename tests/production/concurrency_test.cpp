// The posting with another workstation in the way: one holding the movements'
// file lock, and one killed half-way; the books checked afterwards.
#include <filesystem>

#include "platform/event/codes.hpp"
#include "production/posting.hpp"
#include "production/programs.hpp"
#include "production_fixture.hpp"
#include "support/books_check.hpp"
#include "support/workstations.hpp"

using namespace production;
using window::Answer;

namespace {

bool markerLeft() {
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
        if (e.path().filename().string().rfind("QPROD_", 0) == 0) return true;
    return false;
}

} // namespace

class ProductionConcurrencyTest : public ProductionTest {
protected:
    // The articles with the stock their movements give: none but C's `c`.
    std::vector<Row> articlesAtStock(double c) {
        std::vector<Row> out = articles();
        for (Row& r : out) r["GIACENZ"] = base::Trim(r.at("COD_ART").text()) == "C" ? c : 0.0;
        return out;
    }
    void expectBooksAgree() {
        const std::vector<std::string> f = testsupport::booksFindings();
        EXPECT_TRUE(f.empty()) << testsupport::booksReport(f);
    }
};

TEST_F(ProductionConcurrencyTest, AMovementRefusedByAnotherWorkstationLeavesNothingPosted) {
    makeTable("Q_MOVMAG", {movement("2026", "000001", code("C"), 50)});
    makeTable("Q_ARTICO", articlesAtStock(50));
    testsupport::LockHolder other("Q_MOVMAG", 0);
    ASSERT_TRUE(other.locked());
    hl.type("a");
    hl.script(event::K_ENTER);
    hl.type("3");
    for (int i = 0; i < 13; ++i) hl.script(event::K_ENTER);
    hl.type("S");
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);  // the wait for the lock is given up
    hl.answer(Answer::Ok);    // "L'operazione sul file e' stata interrotta..."
    hl.answer(Answer::Ok);    // the production was not posted
    hl.script(event::K_ESC);
    EXPECT_TRUE(Pr93());
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    other.release();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_NE(hl.messageBoxes()[1].text.find("non e' stata scaricata"), std::string::npos);
    EXPECT_EQ(movements().size(), 1u);  // only the load that was there
    EXPECT_FALSE(markerLeft());
    expectBooksAgree();
}

TEST_F(ProductionConcurrencyTest, APostingKilledAtAnyWriteIsTakenBackWhenProductionStartsAgain) {
    int killed = 0;
    // Each write of the posting of 3 of A is tried.
    for (long n = 1; n <= 14; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        makeTable("Q_MOVMAG");
        makeTable("Q_ARTICO", articlesAtStock(0));
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            for (int i = 0; i < 10; ++i) hl.answer(Answer::Ok);  // stock warnings
            openComprod();
            Explosion e;
            fillComprod(e, {code("A"), 3, [](base::Date) { return 0; }, false});
            const std::vector<ComprodRow> rows = comprodRows();
            fs.arm(n);
            postProduction({"2026", "000042", "", workingDate, "01", "01", code("A"), 3}, rows);
        });
        table::closeAll();
        if (died) {
            ++killed;
            EXPECT_TRUE(markerLeft());
            for (int i = 0; i < 2; ++i) hl.answer(Answer::Ok);
            ASSERT_TRUE(openComprod());
            EXPECT_EQ(recoverInterruptedPostings(), 1);
            EXPECT_TRUE(movements().empty());
        } else {
            EXPECT_EQ(movements().size(), 3u);
        }
        table::closeAll();
        EXPECT_FALSE(markerLeft());
        expectBooksAgree();
    }
    EXPECT_GE(killed, 6);
}
