// The schedule maintenance end to end: the filter band and the browse of
// pr494 by keys, the edit form's save under the row's lock with the invoice
// stamped, a change made meanwhile elsewhere kept, and the read-only level.
#include "accounting/schedule_maintenance.hpp"
#include "due_fixture.hpp"
#include "support/at_once.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/browse_surface.hpp"

using namespace event;
using base::Value;

class ScheduleMaintenanceTest : public DueDateTest {
protected:
    void SetUp() override {
        DueDateTest::SetUp();
        makeTable("Q_SCARIG",
                  {due("000001", 1, "CLI1", day(2027, 1, 31), 100, {{"DAT_FAT", day(2026, 3, 1)}, {"PAGATO", "N"}}),
                   due("000001", 2, "CLI1", day(2027, 2, 28), 200, {{"DAT_FAT", day(2026, 3, 1)}, {"PAGATO", "S"}}),
                   due("000002", 1, "CLI2", day(2027, 1, 31), 300, {{"TIPOP", "B"}, {"COD_CCP", "     "}}),
                   due("000003", 1, "CLI2", day(2027, 1, 31), 400, {{"DAT_FAT", day(2026, 12, 20)}}),
                   due("000009", 1, "CLI1", day(2026, 2, 1), 500, {{"ANNOFAT", "2025"}, {"DAT_FAT", day(2025, 12, 31)}})});
        makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIMESTAMP", "2026030110:00:00"}},
                               {{"ANNOFAT", "2026"}, {"NUM_FAT", "000002"}, {"TIMESTAMP", "2026121909:00:00"}}});
        documentsOfDueRows();
    }
    void run() {
        macro::callFunction("pr494");
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The browse of the open form: each visible row as "NUM_FAT/ITEM".
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (window::Form* f = ui::topForm(); f; f = nullptr)
            for (const auto& c : f->children())
                if (auto* b = dynamic_cast<window::BrowseSurface*>(c.get()))
                    for (const auto& r : b->visibleRows())
                        if (!base::Trim(r[6]).empty()) out.push_back(r[6] + "/" + base::Alltrim(r[7]));
        return out;
    }
    void expectShown(std::vector<std::string> want) {
        probe([this, want] { EXPECT_EQ(shown(), want); });
    }
    // From the first filter field to the browse.
    void toBrowse() { keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER}); }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "ITEM", "COD_CCP", "PAGATO", "EMESSO", "IMPO"}))
            out.push_back(r.at("NUM_FAT").text() + "/" + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + " " +
                          r.at("COD_CCP").text() + " " + r.at("PAGATO").text() + r.at("EMESSO").text() + " " +
                          base::Alltrim(base::Str(r.at("IMPO").number(), 16, 2)));
        return out;
    }
    std::vector<std::string> stamps() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_FATTUR", {"TIMESTAMP"})) out.push_back(r.at("TIMESTAMP").text());
        return out;
    }
};

TEST_F(ScheduleMaintenanceTest, TheFilterBandNarrowsTheBrowseAsEachFieldIsLeftChanged) {
    // The working year up to the working date: not 000003 (dated after it)
    // nor 000009 (last year).
    expectShown({"000001/1", "000001/2", "000002/1"});
    keys({K_ENTER});
    type("N");   // unpaid: "N" and blank
    expectShown({"000001/1", "000002/1"});
    keys({K_UP, K_UP});
    type("B");
    expectShown({"000002/1"});
    keys({K_ESC});
    run();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ScheduleMaintenanceTest, ASavedRowStampsItsInvoiceAndAnUntouchedOneDoesNot) {
    toBrowse();
    keys({K_ENTER});           // the first row, 000001/1: the edit form
    type("UNI02");
    type("S");                 // paid
    type("S");                 // issued
    type("150");
    keys({K_ENTER});           // the last field: confirm
    keys({K_DOWN, K_ENTER});   // 000001/2: confirmed without a change
    keys({K_PGDN});
    keys({K_ESC});
    run();
    testsupport::leavesBrokenBooks("a due row's amount corrected by hand, as the maintenance lets the clerk: "
                                   "the invoice's rows are not its concern",
                                   "scadenzario FT2026000001: 350.00 ma il documento deve 300.00");
    EXPECT_EQ(rows(), (std::vector<std::string>{"000009/1 BPM01    500.00", "000001/1 UNI02 SS 150.00",
                                                "000001/2 BPM01 S  200.00", "000002/1          300.00",
                                                "000003/1 BPM01    400.00"}));
    const std::vector<std::string> s = stamps();
    ASSERT_EQ(s.size(), 4u);  // last year's 000009, 000001, 000002, and 000003; 000009 and 000003 never stamped
    EXPECT_NE(s[1], "2026030110:00:00");
    EXPECT_EQ(s[1].size(), 16u);
    EXPECT_EQ(s[2], "2026121909:00:00");
    EXPECT_EQ(base::Trim(s[0] + s[3]), "");
    // Both rows of 000001 now paid: the invoice is, as a payment marks it
    // (part paid before); 000002 keeps its open mark.
    std::vector<std::string> marks;
    for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "PAGATO"})) marks.push_back(r.at("NUM_FAT").text() + r.at("PAGATO").text());
    EXPECT_EQ(marks[1], "000001S");
    EXPECT_EQ(marks[2], "000002 ");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ScheduleMaintenanceTest, AChangeMadeMeanwhileElsewhereIsNotOverwritten) {
    hl.answer(window::Answer::Ok);
    toBrowse();
    keys({K_ENTER});
    type("UNI02");
    // Another workstation marks the row paid while the form is open.
    probe([] {
        table::WorkArea& s = *table::area("Q_SCARIG");
        ASSERT_TRUE(s.rlock());
        s.fieldPut("PAGATO", Value(std::string("S")));
        s.unlock();
    });
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_EQ(rows()[1], "000001/1 BPM01 S  100.00");  // after last year's 000009
    EXPECT_EQ(stamps()[1], "2026030110:00:00");
    EXPECT_EQ(boxes(), std::vector<std::string>{"La riga e' stata modificata da un'altra postazione;mentre era aperta.;;"
                                                "Le modifiche non sono state salvate."});
}

TEST_F(ScheduleMaintenanceTest, LevelThreeOnlyLooksAndAnEmptyFilterSaysSo) {
    setPublic("sys_liv", 3);
    hl.answer(window::Answer::Ok);
    toBrowse();
    keys({K_ENTER});
    type("UNI02");
    keys({K_PGDN});           // no "ok" and nothing written
    keys({K_ESC});
    run();
    EXPECT_EQ(rows()[1], "000001/1 BPM01 N  100.00");
    EXPECT_EQ(stamps()[1], "2026030110:00:00");

    // A filter that lets nothing through: selecting tells it.
    setPublic("sys_liv", 1);
    type("C");                // cash on delivery: no such row
    keys({K_ENTER});          // typed at once: stays in the field reached
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Non ci sono voci per i filtri selezionati."});
}

// Two workstations marking the two open rows of one invoice paid at once,
// each with its row's form open before either holds the invoice: the one
// that marks the second reads the first as written, and the invoice is paid.
TEST_F(ScheduleMaintenanceTest, TwoRowsOfOneInvoiceMarkedPaidAtOnceLeaveItPaid) {
    makeTable("Q_SCARIG", {due("000001", 1, "CLI1", day(2027, 1, 31), 100, {{"DAT_FAT", day(2026, 3, 1)}}),
                           due("000001", 2, "CLI1", day(2027, 2, 28), 200, {{"DAT_FAT", day(2026, 3, 1)}, {"PAGATO", "S"}}),
                           due("000001", 3, "CLI1", day(2027, 3, 31), 300, {{"DAT_FAT", day(2026, 3, 1)}})});
    makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIMESTAMP", "2026030110:00:00"}}});
    makeTable("Q_RIFATT");
    documentsOfDueRows();
    table::closeAll();
    const std::vector<bool> done = testsupport::sameActionAtOnce("Q_FATTUR", [&](int w) {
        hl.setTimedWaitsScripted(false);
        for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Retry);  // "Ritento?"
        toBrowse();
        if (w == 1) keys({K_DOWN, K_DOWN});  // 000001/3
        keys({K_ENTER});                     // the row's edit form
        keys({K_ENTER});                     // the bank kept
        type("S");                           // paid
        keys({K_PGDN, K_ESC});
        macro::callFunction("pr494");
        table::closeAll();
        return true;
    });
    ASSERT_EQ(done, (std::vector<bool>{true, true}));
    const std::vector<std::string> r = rows();
    EXPECT_EQ(r, (std::vector<std::string>{"000001/1 BPM01 S  100.00", "000001/2 BPM01 S  200.00",
                                           "000001/3 BPM01 S  300.00"}));
    EXPECT_EQ(rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(), "S");
}
