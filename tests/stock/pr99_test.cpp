/*
 * Runs the stock recompute over small hand-made tables and checks the article figures it leaves
 * behind. Answers to its message boxes are queued before each run, and the tables are closed
 * before the stored rows are read back. One test follows a confirmed run through to the figures,
 * the other the two ways of giving up, where the stale figures must survive.
 */
#include "stock/pr99.hpp"

#include "dictionary/z_menu.hpp"
#include "platform/macro/functions.hpp"
#include "stock/programs.hpp"
#include "stock/ricagia.hpp"
#include "stock/stock_fixture.hpp"
#include "ui/table_fixture.hpp"
#include "support/temp_dir.hpp"

using Pr99Test = StockTest;

namespace {
double n(const DictionaryTablesTest::Row& r, const char* f) { return r.at(f).number(); }
} // namespace

TEST_F(Pr99Test, EveryArticleIsRecomputedAndARepeatedCodeOnlyOnce) {
    Row stale = article("A");
    stale["GIACENZ"] = 999;
    Row second = article("A");
    second["GIACENZ"] = 555;
    Row lone = article("Z");
    // Nonzero on purpose: with no movement for Z, and no 04 row in MAGAZZ, both fields must still
    // come back as 0.
    lone["GIACENZ"] = 7;
    lone["QTA04"] = 7;
    // Record order matters: the checks below index rows as 0 = Z, 1 = first A, 2 = B, 3 = second
    // A.
    makeTable("Q_ARTICO", {lone, stale, article("B"), second});
    makeTable("MAGAZZ", {warehouse("01"), warehouse("03", "N")});
    // A's figures span both years: the 2025 unload still counts in SCARICH and QTA03.
    makeTable("Q_MOVMAG", {movement("2026", "000001", "A", 10, "01"), movement("2026", "000002", "B", 4, "03"),
                           movement("2025", "000001", "A", -3, "03"), movement("2026", "000002", "A", 1, "01")});

    stock::registerPrograms();
    dict::registerMenuStandIns(dict::sys_zMenu());  // the menu's own entry reaches it, not a stand-in
    hl.answer(window::Answer::Yes);
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(macro::callFunction("pr99").logical());
    EXPECT_EQ(hl.messageBoxes()[0].title, "Ricalcolo Giacenze");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Giacenza Magazzino aggiornata");
    // Looked up while the areas are still open, so before closeAll.
    EXPECT_TRUE(table::area("Q_ARTICO")->lockList().empty());
    EXPECT_FALSE(table::area("Q_ARTICO")->fileLocked());
    EXPECT_FALSE(table::area("Q_MOVMAG")->fileLocked());
    table::closeAll();

    const auto rows = rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ", "CARICHI", "SCARICH", "QTA01", "QTA03", "QTA04"});
    EXPECT_EQ(n(rows[1], "GIACENZ"), 11);  // A: 10 + 1 in 01; the -3 of 03 is left out
    EXPECT_EQ(n(rows[1], "CARICHI"), 11);
    EXPECT_EQ(n(rows[1], "SCARICH"), -3);
    EXPECT_EQ(n(rows[1], "QTA03"), -3);
    EXPECT_EQ(n(rows[2], "GIACENZ"), 0);  // B: only in 03
    EXPECT_EQ(n(rows[2], "QTA03"), 4);
    EXPECT_EQ(n(rows[3], "GIACENZ"), 555);  // the second record of A keeps its figures
    EXPECT_EQ(n(rows[0], "GIACENZ"), 0);    // Z has no movements
    EXPECT_EQ(n(rows[0], "QTA04"), 0);

    // The same as one article's recomputation.
    const masters::StockFigures a = stock::articleStock(code("A"));
    // These figures are whole thousandths: 11 in the table is 11000 here.
    EXPECT_EQ(a.giacenz, 11000);
    EXPECT_EQ(a.scarich, -3000);
}

TEST_F(Pr99Test, NoChangesNothingAndARefusedLockRecomputesNothing) {
    testsupport::leavesBrokenBooks("the stale figures a recompute given up must leave", "articolo A: ");
    Row stale = article("A");
    stale["GIACENZ"] = 999;
    makeTable("Q_ARTICO", {stale});
    // A recompute would turn 999 into 10, so a surviving 999 shows that nothing was written.
    makeTable("Q_MOVMAG", {movement("2026", "000001", "A", 10)});

    hl.answer(window::Answer::No);
    EXPECT_TRUE(stock::pr99());
    // Checked before articleRow reads the table.
    EXPECT_EQ(table::area("Q_ARTICO"), nullptr);  // nothing opened
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 999);

    table::closeAll();
    LockHolder other("Q_MOVMAG", 1);
    ASSERT_TRUE(other.locked());
    hl.answer(window::Answer::Yes);
    hl.answer(window::Answer::Cancel);  // "Ritento?"
    hl.answer(window::Answer::Ok);      // given up
    // True here as well as after No, so the result doesn't tell whether stock was recomputed.
    EXPECT_TRUE(stock::pr99());
    EXPECT_EQ(hl.messageBoxes().back().title, "Rete Occupata");
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 999);
}
