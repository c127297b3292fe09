// What head office has had stays as it had it. A day start killed at any
// write of its rows, then a sale and a day end before the day start is run
// again: the retry keeps every row, sent or not, and stores only the lines
// missing, so that head office, reading the day files, counts each garment
// of the shipment once. A row marked sent cannot be taken out of its
// movement nor have its takings changed. A kill right after a row's blank
// append leaves no blank row once the next start has run, and a removal from
// a movement killed half-way is written whole by it, but never over another
// garment put on its row since.
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "customers/kesmo/outlets/day_end.hpp"
#include "customers/kesmo/outlets/day_start.hpp"
#include "customers/kesmo/outlets/price_edit.hpp"
#include "customers/kesmo/outlets/scan.hpp"
#include "documents/save_intent.hpp"
#include "outlets_fixture.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

namespace {

const char* kSold = "800000000090";  // in stock at the outlet before the day

} // namespace

class SentRowsTest : public OutletTest {
protected:
    // The shipments of the day: three loads and an unload in two files.
    void shipments() {
        shipment("S2600180.12", {garment("CA", "800000000031", "GIAA", 100), garment("CA", "800000000032", "GIAB", 100),
                                 garment("SA", "800000000033", "GIAC", 100)});
        shipment("S2600181.12", {garment("CA", "800000000034", "GIAD", 100)});
    }
    // A fresh day at the outlet: the garments of `stock` loaded, the
    // exchange folder empty but for its link marker, the working date.
    void freshDay(const std::vector<std::string>& stock) {
        table::closeAll();
        makeTable("SCONTRI");
        loaded(stock);
        for (const auto& e : std::filesystem::directory_iterator(spc()))
            if (e.is_regular_file() && e.path().filename() != "VPN.TXT") std::filesystem::remove(e.path());
        std::filesystem::remove_all(spc() / "OLD");
        std::filesystem::create_directories(spc() / "OLD");
        setPublic("sys_data", base::Value(day));
        table::closeAll();
    }
    // The index a killed write may leave behind, made again as the
    // program's start does.
    void mendIndex() {
        table::closeAll();
        if (table::use("SCONTRI", table::OpenMode::Exclusive) == table::OpenResult::IndexDamaged) {
            ASSERT_TRUE(table::current()->reindex());
        }
        table::closeAll();
    }
    // Movement 000002 of three sales (kSold and two others), alone in SCONTRI.
    void threeSales() {
        table::closeAll();
        makeTable("SCONTRI");
        loaded(kThree);
        table::WorkArea& w = kesmo::outlets::outletRows();
        const std::string number = kesmo::outlets::nextMovementNumber(w, "2026");
        ASSERT_EQ(number, "000002");
        for (const std::string& g : kThree)
            EXPECT_EQ(kesmo::outlets::addGarment({{"2026", number}, day, g}).what, kesmo::outlets::Scan::Added);
        table::closeAll();
    }
    const std::vector<std::string> kThree{kSold, "800000000091", "800000000092"};
    // The record of kSold's row in movement 000002, 0 when none stands.
    static std::uint32_t soldRow() {
        std::uint32_t rec = 0;
        table::closeAll();
        if (table::use("SCONTRI") == table::OpenResult::Ok)
            for (table::WorkArea& w = *table::current(); !w.eof() && !rec; w.skip(1))
                if (!w.deleted() && w.fieldGet("NUM_SCO").text() == "000002" &&
                    base::Trim(w.fieldGet("BARCODE").text()) == kSold)
                    rec = w.recNo();
        table::closeAll();
        return rec;
    }
    // A sale of kSold in a new movement.
    void sell() {
        table::WorkArea& w = kesmo::outlets::outletRows();
        const std::string number = kesmo::outlets::nextMovementNumber(w, "2026");
        const kesmo::outlets::ScanResult r = kesmo::outlets::addGarment({{"2026", number}, day, kSold});
        EXPECT_EQ(r.what, kesmo::outlets::Scan::Added);
        table::closeAll();
    }
    // Every line of the day files, as head office reads them: barcode and
    // movement code -> how many times.
    std::map<std::string, int> headOffice() {
        std::map<std::string, int> seen;
        for (const auto& e : std::filesystem::directory_iterator(spc())) {
            const std::string n = e.path().filename().string();
            if (n.size() < 4 || n.substr(n.size() - 4) != ".12R") continue;
            const std::string bytes = spcFile(n);
            for (std::string_view line : kesmo::exchangeLines(bytes)) {
                const kesmo::LineRead<kesmo::DayLine> l = kesmo::parseDayLine(line);
                EXPECT_TRUE(l) << l.error;
                if (l) ++seen[base::Trim(l.line->barcode) + " " + l.line->movementCode];
            }
        }
        return seen;
    }
};

TEST_F(SentRowsTest, ADayStartKilledAtAnyWriteThenASaleAndADayEndIsCountedOnceByHeadOffice) {
    int killed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        // A fresh day: the outlet holds kSold, the two shipments wait.
        freshDay({kSold, "800000000033"});
        shipments();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            hl.answer(Answer::Ok);  // "Confermi la sincronizzazione?"
            hl.answer(Answer::Ok);
            macro::callFunction("spc_inizio_giorn");
        });
        if (!died) break;
        ++killed;
        mendIndex();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        // Before the day start is run again: a sale, and the day end sends
        // whatever stands (the stopped day start's rows among them).
        sell();
        hl.answer(Answer::Yes);  // "Vuoi inviare i dati alla casa madre?"
        hl.answer(Answer::Ok);
        runProgram("spc_fine_giorn");
        // The retry, then the next day's day end.
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        runProgram("spc_inizio_giorn");
        EXPECT_EQ(boxes().back(), "Sync Inizio Giornata: Sincronizzazione iniziale effettuata.");
        EXPECT_FALSE(inSpc("OLD/INCORSO.12"));
        setPublic("sys_data", base::Value(day + 1));
        hl.answer(Answer::Yes);
        hl.answer(Answer::Ok);
        runProgram("spc_fine_giorn");
        EXPECT_EQ(headOffice(), (std::map<std::string, int>{{"800000000031 CA", 1},
                                                           {"800000000032 CA", 1},
                                                           {"800000000033 CA", 1},
                                                           {"800000000033 SA", 1},
                                                           {"800000000034 CA", 1},
                                                           {std::string(kSold) + " CA", 1},
                                                           {std::string(kSold) + " VE", 1}}));
    }
    std::printf("day start killed at %d writes, each followed by a sale, a day end and the retry\n", killed);
    EXPECT_GE(killed, 4);
}

TEST_F(SentRowsTest, ASentRowIsNeitherTakenOutOfItsMovementNorGivenOtherTakings) {
    loaded({kSold, "800000000091"});
    sell();
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    runProgram("spc_fine_giorn");
    const std::vector<std::string> sent = storedRows();
    ASSERT_EQ(sent.back(), "2026/000002 1 VE -1 100 0 0 800000000090 X");
    // The scan in "remove" mode refuses it, telling why.
    const kesmo::outlets::ScanResult r = kesmo::outlets::removeGarment({"2026", "000002"}, kSold);
    EXPECT_EQ(r.what, kesmo::outlets::Scan::Sent);
    table::closeAll();
    // The takings edit of the movement form, on the sent row.
    const std::size_t seen = boxes().size();
    table::WorkArea& w = kesmo::outlets::outletRows();
    w.setOrder(kesmo::outlets::kTagNumber);
    ASSERT_TRUE(w.seek(base::Value(std::string("2026000002")), true));
    kesmo::outlets::OutletScreen screenState;
    hl.answer(Answer::Ok);
    EXPECT_FALSE(kesmo::outlets::spc_prezzo(screenState, nullptr));
    table::closeAll();
    ASSERT_GT(boxes().size(), seen);
    EXPECT_EQ(boxes()[seen], "Spc Prezzo: Riga gia' inviata alla casa madre:\r\nl'incasso non si puo' modificare.\r\n"
                             "\r\n Operazione annullata");
    EXPECT_EQ(storedRows(), sent);
}

TEST_F(SentRowsTest, AKillRightAfterARowsBlankAppendLeavesNoBlankRow) {
    loaded({kSold});
    table::closeAll();
    int killed = 0;
    for (long n = 1; n <= 3; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            table::WorkArea& w = kesmo::outlets::outletRows();
            const std::string number = kesmo::outlets::nextMovementNumber(w, "2026");
            fs.arm(n);
            kesmo::outlets::addGarment({{"2026", number}, day, kSold});
        });
        killed += died;
        mendIndex();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        for (const Row& r : rowsOf("SCONTRI", {"ANNOSCO", "NUM_SCO", "BARCODE"}))
            EXPECT_FALSE(base::Trim(r.at("NUM_SCO").text()).empty() && base::Trim(r.at("ANNOSCO").text()).empty());
        makeTable("SCONTRI");
        loaded({kSold});
        table::closeAll();
    }
    EXPECT_GE(killed, 1);
}

// A day end killed at any write of its marking: its day file is there, so the
// next day's day end marks those rows first and sends only the later ones.
TEST_F(SentRowsTest, ADayEndKilledWhileMarkingItsRowsSendsNoRowTwice) {
    int killed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        freshDay({kSold, "800000000091", "800000000092"});
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            hl.answer(Answer::Yes);
            hl.answer(Answer::Ok);
            macro::callFunction("spc_fine_giorn");
        });
        if (!died) break;
        ++killed;
        mendIndex();
        sell();
        setPublic("sys_data", base::Value(day + 1));
        hl.answer(Answer::Yes);
        hl.answer(Answer::Ok);
        runProgram("spc_fine_giorn");
        EXPECT_EQ(headOffice(), (std::map<std::string, int>{{std::string(kSold) + " CA", 1},
                                                           {"800000000091 CA", 1},
                                                           {"800000000092 CA", 1},
                                                           {std::string(kSold) + " VE", 1}}));
        EXPECT_FALSE(inSpc("OLD/INVIO.12"));
    }
    EXPECT_GE(killed, 2);
}

// A garment taken out of a movement of three sales, killed at any write: the
// next start writes the removal whole, so the movement holds its three rows
// numbered 1 to 3 or the two others numbered 1 and 2, never a gap.
TEST_F(SentRowsTest, ARemovalKilledAtAnyWriteIsWrittenWholeAtTheNextStart) {
    const auto remove = [] { return kesmo::outlets::removeGarment({"2026", "000002"}, kSold).what; };
    threeSales();
    const std::vector<std::string> before = storedRows();
    EXPECT_EQ(remove(), kesmo::outlets::Scan::Removed);
    table::closeAll();
    const std::vector<std::string> after = storedRows();
    ASSERT_EQ(after.size() + 1, before.size());
    EXPECT_EQ(after.back(), "2026/000002 2 VE -1 100 0 0 800000000092");

    std::set<bool> removed;
    bool ended = false;
    for (long n = 1; n <= 120 && !ended; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        threeSales();
        ended = !testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            remove();
        });
        mendIndex();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        const std::vector<std::string> rows = storedRows();
        EXPECT_TRUE(rows == before || rows == after) << testing::PrintToString(rows);
        removed.insert(rows == after);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(removed, (std::set<bool>{false, true}));
}

// The same removal killed at each of its writes, then the garment taken out
// at another terminal (a fresh process): the killed removal is finished (by
// that terminal's look under its lock, or by the next start) and the other
// one finds it out already, so the movement holds the two others, numbered
// 1 and 2, every round.
TEST_F(SentRowsTest, TheSameRemovalAtAnotherTerminalAfterAKillTakesTheGarmentOutOnce) {
    const auto remove = [] { return kesmo::outlets::removeGarment({"2026", "000002"}, kSold).what; };
    threeSales();
    EXPECT_EQ(remove(), kesmo::outlets::Scan::Removed);
    table::closeAll();
    const std::vector<std::string> after = storedRows();
    bool ended = false;
    int killed = 0;
    for (long n = 1; n <= 120 && !ended; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        threeSales();
        ended = !testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            remove();
        });
        if (ended) break;
        ++killed;
        mendIndex();
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
                                                   remove();
                                                   table::closeAll();
                                                   return true;
                                               }),
                  std::vector<bool>{true});
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_EQ(storedRows(), after);
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(killed, 3);
}

// A removal killed where its record stands (its row still there, or gone
// and the later rows not yet renumbered), then the next start killed at each
// of its writes, then a third start: the movement holds the two others,
// numbered 1 and 2; the same removal again finds the garment out.
TEST_F(SentRowsTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheRemovalWhole) {
    const auto remove = [] { return kesmo::outlets::removeGarment({"2026", "000002"}, kSold).what; };
    threeSales();
    EXPECT_EQ(remove(), kesmo::outlets::Scan::Removed);
    table::closeAll();
    const std::vector<std::string> after = storedRows();
    const std::pair<const char*, std::function<bool()>> shapes[] = {
        {"its row still there", [] { return shell::intentLeft("spc_barcode") && soldRow() != 0; }},
        {"its row gone, the others not renumbered",
         [&] { return shell::intentLeft("spc_barcode") && soldRow() == 0 && storedRows() != after; }},
    };
    for (const auto& [what, recorded] : shapes) {
        threeSales();
        testsupport::startKilledAfterTheAction(
            what, base::dataFolder(), [&] { remove(); }, recorded,
            [&] {
                EXPECT_EQ(storedRows(), after);
                EXPECT_NE(remove(), kesmo::outlets::Scan::Removed);
                table::closeAll();
                EXPECT_EQ(storedRows(), after);
            },
            4);
    }
}

// Two terminals taking the same garment out of the same sale at once, each
// having found its row before either holds the rows: it goes once, the rows
// after it renumbered once.
TEST_F(SentRowsTest, TheSameRemovalAtTwoTerminalsAtOnceTakesTheGarmentOutOnce) {
    const auto remove = [] { return kesmo::outlets::removeGarment({"2026", "000002"}, kSold).what; };
    threeSales();
    EXPECT_EQ(remove(), kesmo::outlets::Scan::Removed);
    table::closeAll();
    const std::vector<std::string> after = storedRows();
    threeSales();
    table::closeAll();
    const std::vector<bool> ended = testsupport::sameActionAtOnce("SCONTRI", [&](int) {
        hl.setTimedWaitsScripted(false);
        for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
        remove();
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ended, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(storedRows(), after);
}

// A removal told done, then a power cut losing the removal of its record or
// every change of the folder's names since its last sync: the garment stays
// out, every file as the removal left it on the disk.
TEST_F(SentRowsTest, ARemovalToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        threeSales();
        const std::size_t sold = storedRows().size();
        table::closeAll();
        const auto done = testsupport::cutAfter(base::dataFolder(), names, [] {
            EXPECT_EQ(kesmo::outlets::removeGarment({"2026", "000002"}, kSold).what, kesmo::outlets::Scan::Removed);
            EXPECT_FALSE(shell::intentLeft("spc_barcode"));
        });
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::filesChangedSince(done, base::dataFolder()), std::vector<std::string>{});
        EXPECT_EQ(storedRows().size() + 1, sold);
    }
}

// A removal at another terminal, the power cut at each of its writes under
// each way a cut loses the folder's names, then the next start: the
// movement holds its three garments as they were, or the two others
// numbered 1 and 2; the same removal again leaves the garment out once.
TEST_F(SentRowsTest, APowerCutAtEachWriteOfARemovalLeavesItWholeOrNone) {
    const auto remove = [] {
        const kesmo::outlets::Scan what = kesmo::outlets::removeGarment({"2026", "000002"}, kSold).what;
        table::closeAll();
        return what;
    };
    threeSales();
    const testsupport::FolderSnapshot before(base::dataFolder(), "before");
    const std::vector<std::string> none = storedRows();
    EXPECT_EQ(remove(), kesmo::outlets::Scan::Removed);
    const std::vector<std::string> after = storedRows();
    const int cuts = testsupport::powerCutAtEachWrite(
        before, [&] { remove(); },
        [&] {
            const std::vector<std::string> left = storedRows();
            EXPECT_TRUE(left == none || left == after) << testing::PrintToString(left);
            EXPECT_EQ(remove() == kesmo::outlets::Scan::Removed, left == none);
            testsupport::expectBooksAgreeAfter("the removal done again after the start");
            EXPECT_EQ(storedRows(), after);
        },
        1);
    std::printf("the removal: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

// A removal killed once recorded, before its first write; then another
// program puts another garment on the row it was to take out. The next start
// leaves the row and the others' numbers as they are, and names the row.
TEST_F(SentRowsTest, ARemovalTakenBackOverAnotherGarmentOnItsRowLeavesItAndNamesIt) {
    testsupport::leavesBrokenBooks("another terminal puts a garment never loaded on the sold row, which the recovery "
                                   "leaves",
                                   "capo 800000000099 allo spaccio: giacenza -1");
    threeSales();
    const std::vector<std::string> before = storedRows();
    const testsupport::FolderSnapshot fresh(base::dataFolder());
    const long step = testsupport::killAtLastRecordedStep(
        fresh, [] { kesmo::outlets::removeGarment({"2026", "000002"}, kSold); },
        [&] { return shell::intentLeft("spc_barcode") && soldRow() != 0; });
    ASSERT_GT(step, 0);
    EXPECT_EQ(storedRows(), before);
    const std::uint32_t rec = soldRow();
    ASSERT_TRUE(testsupport::changeElsewhere("SCONTRI", rec, [](table::WorkArea& w) {
        w.fieldPut("BARCODE", base::Value(std::string("800000000099")));
    }));
    const std::size_t seen = boxes().size();
    hl.answer(Answer::Ok);
    shell::recoverIntents();
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    std::vector<std::string> expected = before;
    expected[3].replace(expected[3].size() - 12, 12, "800000000099");
    EXPECT_EQ(storedRows(), expected);
    ASSERT_GT(boxes().size(), seen);
    EXPECT_NE(boxes()[seen].find("SCONTRI record " + std::to_string(rec)), std::string::npos) << boxes()[seen];
}
