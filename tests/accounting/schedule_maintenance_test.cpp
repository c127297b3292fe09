// The schedule maintenance end to end: the filter band and the browse of
// pr494 by keys, the edit form's save under the row's lock with the invoice
// stamped, a change made meanwhile elsewhere kept, the read-only level, and
// a change killed at each write or cut by a power failure.
#include <cstdio>
#include <filesystem>

#include "accounting/schedule_maintenance.hpp"
#include "due_fixture.hpp"
#include "platform/base/whole_file.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"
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

// One invoice of an open row and a paid one (part paid), for the kills and
// the power cut: the clerk marks the open row paid, and the invoice is paid.
class RowChangeTest : public ScheduleMaintenanceTest {
protected:
    void SetUp() override {
        ScheduleMaintenanceTest::SetUp();
        makeTable("Q_SCARIG", {due("000001", 1, "CLI1", day(2027, 1, 31), 100, {{"DAT_FAT", day(2026, 3, 1)}}),
                               due("000001", 2, "CLI1", day(2027, 2, 28), 200, {{"DAT_FAT", day(2026, 3, 1)}, {"PAGATO", "S"}})});
        makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIMESTAMP", "2026030110:00:00"}}});
        makeTable("Q_RIFATT");
        documentsOfDueRows();
        table::closeAll();
    }
    // The first row's form at this workstation: `bank` typed (blank: kept),
    // the row marked paid, confirmed; every box answered.
    void markFirstPaid(const char* bank = "") {
        for (int i = 0; i < 3; ++i) hl.answer(window::Answer::Ok);
        toBrowse();
        keys({K_ENTER});
        if (*bank) type(bank);
        else keys({K_ENTER});
        type("S");
        keys({K_PGDN, K_ESC});
        macro::callFunction("pr494");
        table::closeAll();
    }
    // The invoice's paid mark as its rows give it: both rows paid "S", else
    // "P"; no record left, and the books agree.
    void expectMarkFollowsRows(const std::string& round) {
        SCOPED_TRACE(round);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        testsupport::expectBooksAgreeAfter(round);
        int paid = 0;
        for (const Row& r : rowsOf("Q_SCARIG", {"PAGATO"})) paid += r.at("PAGATO").text() == "S";
        EXPECT_EQ(rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(), paid == 2 ? "S" : "P");
        table::closeAll();
    }
};

// The change killed at each of its writes; then, from the folder the kill
// left: the next start, itself killed at each of its writes and run again;
// or another workstation changing the same row first (bank and paid mark),
// then the start. The invoice's mark follows its rows every time, and what
// the other workstation saved stands.
TEST_F(RowChangeTest, AChangeKilledAnywhereIsFinishedByTheNextStartWhateverWasDoneSince) {
    const std::filesystem::path folder = std::filesystem::current_path();
    const testsupport::FolderSnapshot fresh(folder);
    const auto recorded = [] { return shell::intentLeft(accounting::kRowChangeProgram); };
    // The row as it was, and as the change leaves it.
    const std::string before = rows().at(0);
    markFirstPaid();
    const std::string after = rows().at(0);
    table::closeAll();
    ASSERT_NE(before, after);
    int kills = 0, startKills = 0;
    for (long n = 1; n < 200; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        fresh.restore();
        const bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            base::setWholeFileSteps(fs.wholeFileSteps());
            fs.arm(n);
            markFirstPaid();
        });
        if (!killed) break;
        ++kills;
        const testsupport::FolderSnapshot left(folder, "killed");
        if (recorded()) {
            startKills += testsupport::startKilledAtEachWrite(left, [&] {
                              expectMarkFollowsRows("the third start");
                              const std::string row = rows().at(0);
                              EXPECT_TRUE(row == before || row == after) << row;
                              table::closeAll();
                          }).kills;
        } else {
            shell::recoverIntents({}, {}, false);
            expectMarkFollowsRows("the next start");
        }
        left.restore();
        EXPECT_EQ(testsupport::runWorkstations(1, [&](int) {
                      markFirstPaid("UNI02");
                      return true;
                  }),
                  std::vector<bool>{true});
        shell::recoverIntents({}, {}, false);
        expectMarkFollowsRows("another workstation's change, then the start");
        EXPECT_EQ(rows().at(0), "000001/1 UNI02 S  100.00");
    }
    std::printf("the change killed at %d writes, its next starts at %d writes in all\n", kills, startKills);
    EXPECT_GT(kills, 3);
    EXPECT_GT(startKills, 0);
}

// A power cut right after the change, losing the removal of its record or
// every change of the folder's names since its last sync: the change stands
// as made, and no start undoes it.
TEST_F(RowChangeTest, AChangeToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        fresh.restore();
        {
            testsupport::PowerCut power(names);
            markFirstPaid();
            power.cut();
        }
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_EQ(shell::recoverIntents({}, {}, false), 0);
        expectMarkFollowsRows("the next start");
        EXPECT_EQ(rows().at(0), "000001/1 BPM01 S  100.00");
        table::closeAll();
    }
}

// The change at another workstation, the power cut at each of its writes
// under each way a cut loses the folder's names, then the next start: the
// row is as before the change or as after it, the invoice's mark follows its
// rows, and a change left undone, made again, stands once.
TEST_F(RowChangeTest, APowerCutAtEachWriteOfAChangeLeavesItWholeOrNone) {
    const std::string before = rows().at(0);
    table::closeAll();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
    markFirstPaid();
    const std::vector<std::string> after = rows();
    table::closeAll();
    ASSERT_NE(after.at(0), before);
    const int cuts = testsupport::powerCutAtEachWrite(fresh, [&] { markFirstPaid(); }, [&] {
        expectMarkFollowsRows("the start after the cut");
        const std::vector<std::string> now = rows();
        table::closeAll();
        if (now == after) return;
        EXPECT_EQ(now.at(0), before);
        markFirstPaid();
        EXPECT_EQ(rows(), after);
        expectMarkFollowsRows("the change made again");
    });
    std::printf("the change: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

// The record a kill left between the invoice's write and the row's: the next
// start gives the invoice the mark its rows give, and tells whether the row
// took the change; a record whose invoice is held elsewhere waits. The
// record's lines are those its program declares.
TEST_F(RowChangeTest, TheStartMarksTheInvoiceAsItsRowsStandAndTellsWhetherTheRowWasSaved) {
    const std::uint32_t row = testsupport::recordOfKey("Q_SCARIG", 1, "2026000001  1");
    const std::uint32_t invoice = testsupport::recordOfKey("Q_FATTUR", 1, "2026000001");
    ASSERT_NE(row, 0u);
    table::closeAll();
    std::string before;
    {
        ASSERT_TRUE(ui::GSelect("Q_SCARIG"));
        table::current()->goTo(row);
        before = std::string(table::current()->record().bytes());
        table::closeAll();
    }
    // The invoice marked paid by a change whose row never came.
    ASSERT_TRUE(testsupport::changeElsewhere("Q_FATTUR", invoice, [](table::WorkArea& w) {
        w.fieldPut("PAGATO", Value(std::string("S")));
    }));
    const shell::IntentLines lines{{"riga", std::to_string(row)},
                                   {"prima", before},
                                   {"dopo:COD_CCP", shell::heldText(Value(std::string("UNI02")))},
                                   {"dopo:PAGATO", shell::heldText(Value(std::string("S")))},
                                   {"dopo:EMESSO", shell::heldText(Value(std::string(" ")))},
                                   {"dopo:IMPO", shell::heldText(Value(100.0))},
                                   {"fattura", std::to_string(invoice)},
                                   {"documento", "2026000001"}};
    EXPECT_EQ(shell::intentFault(accounting::kRowChangeProgram, lines), "");
    {
        testsupport::LockHolder other("Q_FATTUR", invoice);
        ASSERT_TRUE(other.locked());
        EXPECT_FALSE(accounting::finishRowChange(lines, "PC2", true));
        table::closeAll();
        EXPECT_EQ(rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(), "S");
        table::closeAll();
    }
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(accounting::finishRowChange(lines, "PC2", true));
    table::closeAll();
    EXPECT_EQ(rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(), "P");
    // The row as the change wrote it: the invoice is paid.
    ASSERT_TRUE(testsupport::changeElsewhere("Q_SCARIG", row, [](table::WorkArea& w) {
        w.fieldPut("COD_CCP", Value(std::string("UNI02")));
        w.fieldPut("PAGATO", Value(std::string("S")));
    }));
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(accounting::finishRowChange(lines, "", true));
    table::closeAll();
    EXPECT_EQ(rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(), "S");
    const std::string told = "La modifica di una scadenza della fattura 000001/2026;era stata interrotta";
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           told + " sulla postazione PC2.;;La riga NON e' stata salvata;e il pagato della fattura "
                                  "segue le sue scadenze.",
                           told + ".;;La riga e' stata salvata;e il pagato della fattura segue le sue scadenze."}));
}
