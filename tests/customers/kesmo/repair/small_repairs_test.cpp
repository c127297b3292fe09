// The placement de-duplication, the description refresh of till rows and
// the check-box browse trial.
#include <gtest/gtest.h>

#include "customers/kesmo/repair/small_repairs.hpp"
#include "print/heading.hpp"
#include "repair_fixture.hpp"

namespace {

// Runs each repair on small tables and checks what it leaves: the rows, the user's print file, the
// log and the message boxes. A test fills its table, queues the answers and keys the repair will
// ask for, calls it, then reads the rows back. The helpers that fill a table close it again, so
// the repair opens it itself, and a second call puts back the starting rows for another run.
class SmallRepairsTest : public RepairTest {
protected:
    void placements() {
        const auto p = [](const char* cod, base::Date d) { return Row{{"COD", cod}, {"ULT_MODIF", d}}; };
        // P1 stands at records 1, 3 and 5, with other codes between them, so duplicates are not
        // neighbours in file order.
        makeTable("KS_PIAZZ", {p("P1", day(1, 5)), p("P2", day(1, 6)), p("P1", day(2, 1)), p("P3", day(2, 2)),
                               p("P1", day(3, 1))});
        table::closeAll();
    }
    std::vector<std::string> placementsLeft() {
        std::vector<std::string> out;
        // File order is kept because the tests tell apart rows of the same code by where they
        // stand as well as by date.
        for (const Row& r : rowsInFileOrder("KS_PIAZZ", {"COD", "ULT_MODIF"}))
            out.push_back(base::Trim(r.at("COD").text()) + " " + r.at("ULT_MODIF").date().dtos());
        return out;
    }
    void tillRows() {
        const auto s = [](const char* item, const char* art, const char* descr) {
            return Row{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", base::Val(item)}, {"COD_ART", art},
                       {"DESCRIZ", descr}, {"COD_VEN", "VE"}};
        };
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Giacca lino"}}});
        // One row for each case: empty with a known article, already filled, and empty with an
        // article that Q_ARTICO lacks.
        makeTable("SCONTRI", {s("1", "A1", ""), s("2", "A1", "Altro testo"), s("3", "NOART", "")});
        table::closeAll();
    }
    std::vector<std::string> descriptions() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("SCONTRI", {"DESCRIZ"})) out.push_back(base::Trim(r.at("DESCRIZ").text()));
        return out;
    }
};

TEST_F(SmallRepairsTest, OfThreePlacementsWithOneCodeTheOneStoredLastStays) {
    placements();
    hl.answer(Answer::Yes);
    EXPECT_EQ(kesmo::repair::undupl_piazz(), base::Value(true));
    EXPECT_EQ(placementsLeft(), (std::vector<std::string>{"P2 20260106", "P3 20260202", "P1 20260301"}));
    // The list follows the order of removal, from the end of the file backwards: record 3 (1
    // February) goes before record 1 (5 January).
    EXPECT_EQ(testsupport::readFile(print::userPrintPath()),
              base::Padr("P1", 20) + "01/02/2026\r\n" + base::Padr("P1", 20) + "05/01/2026\r\n");
    EXPECT_EQ(logFile(), (std::vector<std::string>{"undupl_piazz canc. " + base::Padr("P1", 20) + "01/02/2026",
                                                   "undupl_piazz canc. " + base::Padr("P1", 20) + "05/01/2026"}));
    // Nothing left to remove: an empty list. No: nothing at all.
    hl.answer(Answer::Yes);
    // The list of the run before is replaced, so an empty file here shows that this run wrote its
    // own.
    kesmo::repair::undupl_piazz();
    EXPECT_EQ(testsupport::readFile(print::userPrintPath()), "");
    placements();
    hl.answer(Answer::No);
    kesmo::repair::undupl_piazz();
    EXPECT_EQ(placementsLeft().size(), 5u);
}

TEST_F(SmallRepairsTest, APlacementHeldElsewhereEndsTheWalkAndTheListHasWhatWent) {
    placements();
    // Record 1 is the P1 of 5 January, which the backward walk reaches only after it has removed
    // record 3.
    testsupport::LockHolder other("KS_PIAZZ", 1);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    keys({K_ESC});
    hl.answer(Answer::Ok);
    kesmo::repair::undupl_piazz();
    other.release();
    // What was removed before the stop stays removed: four of five rows are left, P1 still twice,
    // and the list names the one that went.
    EXPECT_EQ(placementsLeft(), (std::vector<std::string>{"P1 20260105", "P2 20260106", "P3 20260202", "P1 20260301"}));
    EXPECT_EQ(testsupport::readFile(print::userPrintPath()), base::Padr("P1", 20) + "01/02/2026\r\n");
}

TEST_F(SmallRepairsTest, OnlyEmptyDescriptionsAreFilledAndOnlyFromAnArticleOnFile) {
    tillRows();
    hl.answer(Answer::Ok);   // "fatto"
    EXPECT_EQ(kesmo::repair::FIX_DESCRIZ(), base::Value(true));
    EXPECT_TRUE(freeElsewhere("SCONTRI"));
    EXPECT_EQ(boxTexts().back(), "Quivo: fatto");
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Giacca lino", "Altro testo", ""}));
    // The log counts rows filled, not rows empty: item 1 counts, item 3 stays empty and does not.
    EXPECT_EQ(logFile().back(), "FIX_DESCRIZ descrizioni SCONTRI: 1");

    // The first run filled item 1, so the rows are built anew; otherwise the refused run would
    // have nothing left to fill.
    tillRows();
    testsupport::LockHolder other("SCONTRI", 0);
    ASSERT_TRUE(other.locked());
    keys({K_ESC});
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    EXPECT_EQ(kesmo::repair::FIX_DESCRIZ(), base::Value(false));
    other.release();
    EXPECT_EQ(boxTexts().back(), "Quivo: SCONTRI OCCUPATO!");
    // Item 1 is still empty although its article is on file, so the refused run wrote nothing.
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"", "Altro testo", ""}));
}

TEST_F(SmallRepairsTest, TheCheckBrowseShowsTheWorkTableAndAMissingOneIsTold) {
    // TmpSt007 does not exist yet, so this run ends with a box; the second, with the table there,
    // takes only Esc and adds none.
    hl.answer(Answer::Ok);
    EXPECT_EQ(kesmo::repair::checkbrowse(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    ASSERT_TRUE(table::create("TmpSt007", {{"DROP", 'C', 1, 0}, {"MODELLO", 'C', 7, 0}, {"X", 'C', 1, 0}}));
    keys({K_ESC});
    EXPECT_EQ(kesmo::repair::checkbrowse(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
}

} // namespace
