// A reader session killed (as kill -9 does) at each write of one step: a
// garment loaded into a shipment (its row, its customer, its movement and
// status), and a recoding pair (two garments, two movements). After the next
// start the step stands whole or not at all, and the check of the books
// finds nothing: no row without its garment's movement, no garment on no
// barcode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/readers/bar_mag_scheda.hpp"
#include "customers/kesmo/readers/bar_ricod.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "documents/save_intent.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "readers_fixture.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

#include <filesystem>

using base::Value;
using namespace event;
namespace r = kesmo::readers;

class KilledStepsTest : public ReadersTest {
protected:
    void SetUp() override {
        ReadersTest::SetUp();
        if (IsSkipped()) return;
        get::setReadSetting(get::ReadSet::Confirm, true);
    }
    // The next start after a kill: what was left is finished or taken back.
    void nextStart() {
        table::closeAll();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
    }
    // An open shipment of customer C0001234, and a garment in stock of it.
    void shipment() {
        makeTable("KS_T_MAG", {{{"STAG", "S26"}, {"MOV_NUM", "00000007"}, {"MOV_TIPO", "SPEDIZ. "},
                                {"MOV_STATUS", "APERTO  "}, {"CODICE", "C0001234"},
                                {"DATA", base::Date::fromYmd(2026, 3, 9)}, {"RAG_SOC", "Boutique Rossi"}}});
        makeTable("KS_R_MAG");
        makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234")});
        makeTable("Q_MOVMAG");
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}}});
        makeTable("Q_ARTICO", {article("GIACCA TES1BL")});
        table::closeAll();
    }
    // The garment scanned into the shipment's card (after the keys that open
    // its rows), the card left.
    void loadGarment() {
        player.scan("26PA00000001\r");
        player.keys({K_ESC, K_ESC});
        run(
            [&] {
                ui::GSelect(r::kDocHeaders);
                table::current()->seekIn(1, Value(std::string("S2600000007")), false);
                r::bar_mag_scheda(true);
            },
            "S26");
    }
    // The garment's load into the shipment killed at the last write at which
    // `recorded` holds, the folder left as that kill left it; 0 when none.
    long killedLoad(const std::function<bool()>& recorded) {
        const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
        return testsupport::killAtLastRecordedStep(
            fresh,
            [&] {
                player.keys({K_PGDN});
                loadGarment();
            },
            recorded, 1);
    }
    // Two garments of one article: 26PA00000001 assigned, 26PA00000003 missing.
    void recodingPair() {
        makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
                               garment("S26", "26PA00000003", "GIACCA TES1BL", "   ", "C0000000")});
        makeTable("Q_MOVMAG");
        makeTable("Q_ARTICO", {article("GIACCA TES1BL")});
        table::closeAll();
    }
    // The first recoded into the second on the reader, `afterFirst` run once
    // the first was scanned, `afterSecond` once the second was.
    void recode(const std::function<void()>& afterFirst, const std::function<void()>& afterSecond = [] {}) {
        player.type("2) RICODIFICA CAPO   ");
        player.keys({K_PGDN});
        player.scan("26PA00000001\r");
        player.then(afterFirst);
        player.scan("26PA00000003\r");
        player.then(afterSecond);
        player.keys({K_ESC, K_ESC});
        run([] { r::bar_ricod(); }, "");
    }
    // Garment 26PA00000001 posted from `from` to `to` at another workstation
    // (`later` the name of that posting's movement), then the next start:
    // what its boxes told.
    std::string startAfterPostingElsewhere(const char* from, const char* to, std::string& later) {
        EXPECT_TRUE(postElsewhere("S26", "26PA00000001", from, to));
        later = "Q_MOVMAG record " + std::to_string(rowsInFileOrder("Q_MOVMAG", {"COD_VEN"}).size());
        table::closeAll();
        const std::size_t before = hl.messageBoxes().size();
        for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);  // each recovery's box
        documents::recoverInterruptedSaves();
        table::closeAll();
        std::string told;
        for (std::size_t i = before; i < hl.messageBoxes().size(); ++i) told += hl.messageBoxes()[i].text + "\n";
        return told;
    }
    std::string status(const std::string& stag, const std::string& barcode) {
        const Fields g = garmentRow(stag, barcode);
        return g.empty() ? "?" : g.at("X_STATUS") + " " + g.at("CODICE");
    }
};

TEST_F(KilledStepsTest, AGarmentLoadedIntoAShipmentKilledAtAnyWriteHasItsRowOnlyWithItsMovement) {
    int killed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        shipment();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            player.keys({K_PGDN});
            player.then([&] { fs.arm(n); });
            loadGarment();
        });
        if (!died) break;
        ++killed;
        nextStart();
        const bool inDocument = !rows("KS_R_MAG").empty();
        const std::size_t moved = movements().size();
        if (inDocument) {
            EXPECT_EQ(status("S26", "26PA00000001"), "SPE C0001234");
            EXPECT_EQ(moved, 1u);
        } else {
            EXPECT_EQ(status("S26", "26PA00000001"), "ASS C0001234");
            EXPECT_EQ(moved, 0u);
        }
    }
    std::printf("shipment load killed at %d writes\n", killed);
    EXPECT_GE(killed, 5);
}

// The same load killed at each of its writes, then the garment scanned into
// the shipment at another workstation (a fresh process): the killed step is
// settled first (by that workstation's look under its locks, or by the next
// start), and the garment is in the shipment once, with its one movement.
TEST_F(KilledStepsTest, TheSameLoadAtAnotherWorkstationAfterAKillPutsTheGarmentInOnce) {
    int killed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        shipment();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            player.keys({K_PGDN});
            player.then([&] { fs.arm(n); });
            loadGarment();
        });
        if (!died) break;
        ++killed;
        table::closeAll();
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
                                                   player.keys({K_PGDN});
                                                   loadGarment();
                                                   table::closeAll();
                                                   return true;
                                               }),
                  std::vector<bool>{true});
        nextStart();
        EXPECT_EQ(rows("KS_R_MAG").size(), 1u);
        EXPECT_EQ(status("S26", "26PA00000001"), "SPE C0001234");
        EXPECT_EQ(movements().size(), 1u);
    }
    EXPECT_GE(killed, 5);
}

// The same garment loaded into the same shipment at two workstations at
// once, each at its own reader: the garment is in the shipment once, with
// its one movement; the other finds its row under its locks and is told so
// on its reader. A card holds its shipment's header while it is open, so the
// second card waits for it at its opening; each script goes on only once its
// card is in front and once its reader was answered: a key played while a
// lock is waited for is taken by the wait, and the session's next step would
// never come.
TEST_F(KilledStepsTest, TheSameGarmentLoadedAtTwoReadersAtOnceIsInTheShipmentOnce) {
    shipment();
    const std::vector<bool> ok = testsupport::sameActionAtOnce(kesmo::kGarments, [&](int w) {
        testsupport::ReaderPty own;
        testsupport::StationIni ownStation;  // each workstation's own settings
        const char* port = w == 0 ? "com1" : "com3";
        ownStation.set("percorsi", port, own.path());
        if (!own.ready() || !shell::SaveIni("SYSTEM", port, own.path())) return false;
        table::closeAll();
        ReaderPlayer p(hl, own);
        hl.answerEveryBox(window::Answer::Ok);
        auto shown = std::make_shared<std::string>();
        p.until([] { return topFormTexts().find("= Azione =") != std::string::npos; });
        p.keys({K_PGDN});
        p.scan("26PA00000001\r");
        p.until([shown, &own] {
            *shown += own.shown();
            return shown->find("26PA00000001") != std::string::npos;
        });
        p.keys({K_ESC, K_ESC});
        try {
            run(
                [&] {
                    ui::GSelect(r::kDocHeaders);
                    table::current()->seekIn(1, Value(std::string("S2600000007")), false);
                    r::bar_mag_scheda(true);
                },
                "S26", w == 0 ? 2 : 3);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "workstation %d: %s\n", w, e.what());
            return false;
        }
        return p.left() == 0;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(rows("KS_R_MAG").size(), 1u);
    EXPECT_EQ(status("S26", "26PA00000001"), "SPE C0001234");
    EXPECT_EQ(movements().size(), 1u);
    testsupport::expectBooksAgreeAfter("both");
}

TEST_F(KilledStepsTest, ARecodingPairKilledAtAnyWriteLeavesBothGarmentsRecodedOrNeither) {
    int killed = 0, finished = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        recodingPair();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            recode([&] { fs.arm(n); });
        });
        if (!died) break;
        ++killed;
        nextStart();
        const std::string oldOne = status("S26", "26PA00000001"), newOne = status("S26", "26PA00000003");
        if (oldOne == "ANN C0001234") {
            ++finished;
            EXPECT_EQ(newOne, "ASS C0000000");
            EXPECT_EQ(movements(), (std::vector<std::string>{"SR -1.0000 26PA00000001 RI- S26-26PA00000003",
                                                             "CR 1.0000 26PA00000003 RI+ S26-26PA00000001"}));
        } else {
            EXPECT_EQ(oldOne, "ASS C0001234");
            EXPECT_EQ(newOne, "    C0000000");
            EXPECT_TRUE(movements().empty());
        }
    }
    std::printf("recoding pair killed at %d writes, %d of them finished by the next start\n", killed, finished);
    EXPECT_GE(killed, 5);
    EXPECT_GE(finished, 2);  // killed after the first posting: finished by the next start
}

// A recoding pair killed at each of its writes, then the same pair scanned
// at another workstation (a fresh process), then the next start: the killed
// pair is settled first under that workstation's lock of the garment (taken
// back when nothing of it stands, finished once the old garment is
// cancelled by it), so the two garments are recoded once, with their two
// movements, every round.
TEST_F(KilledStepsTest, TheSameRecodingAtAnotherWorkstationAfterAKillRecodesOnce) {
    int killed = 0, completed = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        recodingPair();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            recode([&] { fs.arm(n); });
        });
        // The old garment cancelled by the pair, its record left: the second
        // workstation's look completes it and says so.
        const bool cutShort = shell::intentLeft("Bar_ricod") && status("S26", "26PA00000001") == "ANN C0001234";
        completed += cutShort;
        table::closeAll();
        // What the reader was shown is read off now and then, as the reader
        // does, so that the line never fills.
        if (n % 8 == 0) pty.shown();
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
                                                   // The second garment is found, whatever the look
                                                   // settled at the first.
                                                   bool found = false;
                                                   recode([] {}, [&] {
                                                       found = topFormTexts().find("MANCANTE") == std::string::npos;
                                                   });
                                                   table::closeAll();
                                                   // Nothing of the pair's own is named as changed since.
                                                   bool told = false;
                                                   for (const auto& b : hl.messageBoxes()) {
                                                       if (b.text.find("interrotta") != std::string::npos) return false;
                                                       told = told || b.text.find("completata") != std::string::npos;
                                                   }
                                                   return found && (told || !cutShort);
                                               }),
                  std::vector<bool>{true});
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        EXPECT_EQ(status("S26", "26PA00000001"), "ANN C0001234");
        EXPECT_EQ(status("S26", "26PA00000003"), "ASS C0000000");
        EXPECT_EQ(movements(), (std::vector<std::string>{"SR -1.0000 26PA00000001 RI- S26-26PA00000003",
                                                         "CR 1.0000 26PA00000003 RI+ S26-26PA00000001"}));
        if (!died) break;
        ++killed;
    }
    std::printf("recoding pair killed at %d writes, %d of them completed by the second workstation\n", killed,
                completed);
    EXPECT_GE(killed, 5);
    EXPECT_GE(completed, 2);
}

// A load and a recoding pair killed where their records stand (the load's
// row written without its movement, or with it and the garment's status; the
// pair between its two garments), then the next start killed at each of its
// writes, then a third start: the step stands whole or not at all as its
// kill left it; a load done again stands once.
TEST_F(KilledStepsTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheStepWhole) {
    const std::vector<std::string> recoded{"SR -1.0000 26PA00000001 RI- S26-26PA00000003",
                                           "CR 1.0000 26PA00000003 RI+ S26-26PA00000001"};
    const auto loadStands = [&](bool whole) {
        EXPECT_EQ(rows("KS_R_MAG").size(), whole ? 1u : 0u);
        EXPECT_EQ(status("S26", "26PA00000001"), whole ? "SPE C0001234" : "ASS C0001234");
        EXPECT_EQ(movements().size(), whole ? 1u : 0u);
    };
    const auto pairStands = [&] {
        EXPECT_EQ(status("S26", "26PA00000001"), "ANN C0001234");
        EXPECT_EQ(status("S26", "26PA00000003"), "ASS C0000000");
        EXPECT_EQ(movements(), recoded);
    };
    struct Shape {
        const char* what;
        bool load; // a load (else a recoding pair)
        std::function<bool()> recorded;
        bool whole; // a load the kill leaves the next start to finish
    };
    const Shape shapes[] = {
        {"the load's row without its movement", true,
         [&] { return shell::intentLeft("Bar_mag_riga") && !rows("KS_R_MAG").empty() && movements().empty(); }, false},
        {"the load's row with its movement and status", true,
         [&] {
             return shell::intentLeft("Bar_mag_riga") && !shell::intentLeft("Bar_movmag") &&
                    status("S26", "26PA00000001") == "SPE C0001234";
         },
         true},
        {"the pair between its garments", false,
         [&] {
             return shell::intentLeft("Bar_ricod") && !shell::intentLeft("Bar_movmag") &&
                    status("S26", "26PA00000001") == "ANN C0001234" && status("S26", "26PA00000003") == "    C0000000";
         },
         true},
    };
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const Shape& shape : shapes) {
        shape.load ? shipment() : recodingPair();
        testsupport::startKilledAfterTheAction(
            shape.what, folder,
            [&] {
                if (shape.load) {
                    player.keys({K_PGDN});
                    loadGarment();
                } else {
                    recode([] {});
                }
            },
            shape.recorded,
            [&] {
                pty.shown(); // what the kills' reader sessions were shown
                shape.load ? loadStands(shape.whole) : pairStands();
                table::closeAll();
                // Done again, the load finds its garment in once (a finished
                // pair has no old garment left to recode).
                if (!shape.load) return;
                player.keys({K_PGDN});
                loadGarment();
                table::closeAll();
                pty.shown();
                testsupport::expectBooksAgreeAfter("the load done again after the third start");
                loadStands(true);
            },
            16);
    }
}

// A step told done, then a power cut losing the removal of its record or
// every change of the folder's names since its last sync: the next start
// takes nothing back, every file stands as the step left it on the disk.
TEST_F(KilledStepsTest, AStepToldDoneStandsAfterAPowerCut) {
    struct Step {
        const char* program;
        std::function<void()> prepare, run;
        const char* garment;  // its status after the step
        const char* status;
    };
    const Step steps[] = {
        {"Bar_mag_riga", [this] { shipment(); }, [this] { player.keys({K_PGDN}); loadGarment(); }, "26PA00000001",
         "SPE C0001234"},
        {"Bar_ricod", [this] { recodingPair(); }, [this] { recode([] {}); }, "26PA00000003", "ASS C0000000"},
    };
    using Names = testsupport::PowerCut::Names;
    for (const Step& step : steps)
        for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
            SCOPED_TRACE(std::string(step.program) + ", names lost: " + std::to_string(static_cast<int>(names)));
            step.prepare();
            const auto done = testsupport::cutAfter(std::filesystem::current_path(), names, [&] {
                step.run();
                EXPECT_FALSE(shell::intentLeft(step.program));
            });
            nextStart();
            EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
            EXPECT_EQ(status("S26", step.garment), step.status);
        }
}

// A load and a recoding pair at another workstation, the power cut at each
// of their writes under each way a cut loses the folder's names, then the
// next start: the step's rows, garments and movements stand as the step
// done whole leaves them, or as they were; a load done again stands once,
// a pair left undone recodes once.
TEST_F(KilledStepsTest, APowerCutAtEachWriteOfAStepLeavesItWholeOrNone) {
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "; ";
        return out;
    };
    struct Step {
        const char* program;
        std::function<void()> prepare, run;
        std::function<std::string()> state;  // the step's own records
        bool again;                          // done again once it stands whole
    };
    const Step steps[] = {
        {"Bar_mag_riga", [this] { shipment(); }, [this] { player.keys({K_PGDN}); loadGarment(); },
         [&] {
             return std::to_string(rows("KS_R_MAG").size()) + " rows, " + status("S26", "26PA00000001") + ", " +
                    joined(movements());
         },
         true},
        {"Bar_ricod", [this] { recodingPair(); }, [this] { recode([] {}); },
         [&] { return status("S26", "26PA00000001") + ", " + status("S26", "26PA00000003") + ", " + joined(movements()); },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.program);
        step.prepare();
        const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
        const std::string none = step.state();
        step.run();
        table::closeAll();
        pty.shown();
        const std::string whole = step.state();
        ASSERT_NE(whole, none);
        const int cuts = testsupport::powerCutAtEachWrite(
            before, step.run,
            [&] {
                pty.shown();  // what the cut sessions were shown
                const std::string left = step.state();
                EXPECT_TRUE(left == none || left == whole) << left;
                if (left == whole && !step.again) return;
                table::closeAll();
                step.run();
                table::closeAll();
                pty.shown();
                testsupport::expectBooksAgreeAfter("the step done again after the start");
                EXPECT_EQ(step.state(), whole);
            },
            9);
        std::printf("%s: the power cut at %d writes\n", step.program, cuts);
        EXPECT_GT(cuts, 3);
    }
}

// A garment's load killed with its step's record left, then the garment
// given to another customer at another workstation before the next start:
// the start leaves that customer as it is, names the garment, and the books
// agree.
TEST_F(KilledStepsTest, AStepCutShortLeavesAGarmentChangedSinceAsItIsAndNamesIt) {
    shipment();
    // Killed while the step's record stands, its row written, the garment's status not yet.
    const long step = killedLoad([&] {
        return shell::intentLeft("Bar_mag_riga") && !rows("KS_R_MAG").empty() &&
               status("S26", "26PA00000001") == "ASS C0001234";
    });
    ASSERT_GT(step, 0);
    ASSERT_TRUE(testsupport::changeElsewhere("KS_R_BAR", 1, [](table::WorkArea& w) {
        w.fieldPut("CODICE", Value(std::string("C0009999")));
    }));
    table::closeAll();
    for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);  // each recovery's box
    documents::recoverInterruptedSaves();
    table::closeAll();
    // The step finished or taken back as its garment's movement says; the
    // customer given since stands.
    EXPECT_EQ(status("S26", "26PA00000001").substr(4), "C0009999");
    bool named = false;
    for (const auto& b : hl.messageBoxes()) named = named || b.text.find("KS_R_BAR record 1") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
}

// A garment's load killed while its step's record stands (the step done
// whole, or its row written and its movement not), then the garment posted
// at another workstation (back to the status the step found, or on from
// it): the next start leaves the status that posting wrote, names the
// garment and that posting's movement, keeps the row only with the step's
// movement, and the books agree.
TEST_F(KilledStepsTest, AStepCutShortLeavesAGarmentMovedSinceAsTheLaterPostingLeftIt) {
    struct Case {
        const char* killedAt;   // status and customer when the step died
        std::size_t moved;      // the step's movements then
        const char* from, * to; // the other workstation's posting
    };
    for (const Case& c : {Case{"SPE C0001234", 1, "SPE", "ASS"}, Case{"ASS C0001234", 0, "ASS", "   "}}) {
        SCOPED_TRACE(std::string("killed at ") + c.killedAt + ", then '" + c.from + "' -> '" + c.to + "'");
        shipment();
        const long step = killedLoad([&] {
            return shell::intentLeft("Bar_mag_riga") && !shell::intentLeft("Bar_movmag") && !rows("KS_R_MAG").empty() &&
                   status("S26", "26PA00000001") == c.killedAt && movements().size() == c.moved;
        });
        ASSERT_GT(step, 0);
        std::string later;
        const std::string told = startAfterPostingElsewhere(c.from, c.to, later);
        EXPECT_EQ(status("S26", "26PA00000001"), std::string(c.to) + " C0001234");
        EXPECT_EQ(rows("KS_R_MAG").size(), c.moved);
        EXPECT_NE(told.find("KS_R_BAR record 1"), std::string::npos) << told;
        EXPECT_NE(told.find(later), std::string::npos) << told;
        EXPECT_FALSE(shell::intentLeft("Bar_mag_riga"));
        EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
    }
}

// A recoding pair killed once the old garment was cancelled by it and the new
// one not yet assigned, then the old garment taken in again at another
// workstation before the next start: the start leaves both garments as they
// stand and names the old one and the movement that took it in.
TEST_F(KilledStepsTest, ARecodingPairCutShortLeavesAnOldGarmentTakenInAgainAsItIsAndNamesIt) {
    recodingPair();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    // A kill after the second scan at write n: whether the old garment was
    // cancelled, and whether the pair was left between its two garments.
    const auto killAt = [&](long n) {
        fresh.restore();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            recode([&] { fs.arm(n); });
        });
        const bool cancelled = died && status("S26", "26PA00000001") == "ANN C0001234";
        const bool between = cancelled && shell::intentLeft("Bar_ricod") && !shell::intentLeft("Bar_movmag") &&
                             status("S26", "26PA00000003") == "    C0000000";
        table::closeAll();
        return std::pair{cancelled, between};
    };
    // Eight writes at a time to the old garment's cancellation, then one by one.
    long n = 1;
    while (n < 2000 && !killAt(n).first) n += 8;
    bool cut = false;
    for (long m = std::max(1L, n - 8); !cut && m < n + 40; ++m) cut = killAt(m).second;
    ASSERT_TRUE(cut);
    std::string later;
    const std::string told = startAfterPostingElsewhere("ANN", "ASS", later);
    EXPECT_EQ(status("S26", "26PA00000001"), "ASS C0001234");
    EXPECT_EQ(status("S26", "26PA00000003"), "    C0000000");
    EXPECT_NE(told.find("La ricodifica 26PA00000001 -> 26PA00000003"), std::string::npos) << told;
    EXPECT_NE(told.find("KS_R_BAR record 1"), std::string::npos) << told;
    EXPECT_NE(told.find(later), std::string::npos) << told;
    EXPECT_FALSE(shell::intentLeft("Bar_ricod"));
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
}
