// The barcode cancellation and the unload to cancelled: what each changes,
// what it refuses, a second workstation holding a row, and a workstation
// killed half-way, after which the next start leaves the books agreeing.
#include <gtest/gtest.h>

#include <functional>

#include "customers/kesmo/repair/del_barcode.hpp"
#include "customers/kesmo/repair/fix_barcode.hpp"
#include "customers/kesmo/repair/programs.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "repair_fixture.hpp"
#include "stock/ricagia.hpp"
#include "support/at_once.hpp"
#include "support/full_disk.hpp"
#include "ui/form_stack.hpp"

namespace {

const std::string kJacket = "GIACCA TES1BL", kTrousers = "PANTALONE TS2";

class BarcodeToolsTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        tables();
        // Its sale is among the movements the cancellation deletes; its load
        // filed under another article stays after it.
        testsupport::leavesBrokenBooks("a garment with a movement filed under another article, which the cancellation "
                                       "leaves",
                                       "capo 26PA00000001: stato");
    }
    void tables() {
        makeTable("Q_ARTICO", {article(kJacket), article(kTrousers)});
        makeTable("KS_R_BAR", {garment("S26", "26PA00000001", kJacket, "ASS"), garment("S26", "26PA00000002", kJacket, "ASS"),
                               garment("S26", "26PA00000003", kTrousers, "ASS")});
        // The garment's rows among others': one of its documents in another
        // season, one of its movements filed under another article.
        makeTable("KS_R_MAG", {docRow("S26", "00000001", "26PA00000001"), docRow("S26", "00000002", "26PA00000002"),
                               docRow("S27", "00000001", "26PA00000001"), docRow("S26", "00000003", "26PA00000001")});
        makeTable("Q_MOVMAG", {mov("2026", "000001", "00", "S26", kJacket, "26PA00000001", 1),
                               mov("2026", "000002", "00", "S26", kJacket, "26PA00000002", 1),
                               mov("2026", "000003", "00", "S26", kTrousers, "26PA00000001", 1),
                               mov("2026", "000004", "11", "S26", kJacket, "26PA00000001", 1, "VE"),
                               mov("2026", "000005", "00", "S26", kTrousers, "26PA00000003", 1)});
        for (const std::string& a : {kJacket, kTrousers}) stock::Ricagia(a, false);
        table::closeAll();
        ASSERT_EQ(booksFindings(), std::vector<std::string>{});
        table::closeAll();
    }
    std::vector<std::string> docRows() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("KS_R_MAG", {"STAG", "MOV_NUM", "BARCODE"}))
            out.push_back(r.at("STAG").text() + "/" + base::Trim(r.at("MOV_NUM").text()) + " " + r.at("BARCODE").text());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "COD_ART", "BARCODE", "COD_VEN"}))
            out.push_back(r.at("ANNOMAG").text() + "/" + r.at("NUM_MAG").text() + " " + base::Trim(r.at("COD_ART").text()) +
                          " " + r.at("BARCODE").text() + " " + r.at("COD_VEN").text());
        return out;
    }
    // The record of movement `num` of 2026.
    std::uint32_t movementRecord(const std::string& num) {
        const auto rows = rowsInFileOrder("Q_MOVMAG", {"NUM_MAG"});
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].at("NUM_MAG").text() == num) return static_cast<std::uint32_t>(i + 1);
        return 0;
    }
};

TEST_F(BarcodeToolsTest, ACancelledBarcodeLosesItsRowsUnderItsArticleAndTheStockIsSummedAgain) {
    hl.answer(Answer::Yes);
    EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000001"), "26PA00000001 CANCELLATO\r\n");
    table::closeAll();
    const auto& box = hl.messageBoxes().back();
    EXPECT_EQ(box.title, "Cancellazione Barcode");
    EXPECT_EQ(box.text, "Vuoi Annullare il barcode 26PA00000001\r\n cancellandone tutti movimenti?\r\n\r\nL'operazione "
                        "e' IRREVERSIBILE!");
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    EXPECT_EQ(garmentRow("S26", "26PA00000002").at("X_STATUS"), "ASS");
    // The other season's document and the movement under the other article stay.
    EXPECT_EQ(docRows(), (std::vector<std::string>{"S26/00000002 26PA00000002", "S27/00000001 26PA00000001"}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"2026/000002 GIACCA TES1BL 26PA00000002 CA",
                                                     "2026/000003 PANTALONE TS2 26PA00000001 CA",
                                                     "2026/000005 PANTALONE TS2 26PA00000003 CA"}));
    EXPECT_EQ(booksFindings(), std::vector<std::string>{});
    ASSERT_FALSE(logFile().empty());
    EXPECT_EQ(logFile().back(), "DelBarCode 26PA00000001 S26 ANN, righe canc. 4");

    // Asked again for a garment already cancelled with nothing left: only the status.
    hl.answer(Answer::Yes);
    EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000003"), "26PA00000003 CANCELLATO\r\n");
    // No, and a barcode no garment has, change nothing and log nothing.
    const std::size_t logged = logFile().size();
    hl.answer(Answer::No);
    EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000002"), "");
    EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000009"), "26PA00000009 BARCODE INESISTENTE\r\n");
    table::closeAll();
    EXPECT_EQ(garmentRow("S26", "26PA00000002").at("X_STATUS"), "ASS");
    EXPECT_EQ(movements().size(), 2u);
    EXPECT_EQ(logFile().size(), logged);
}

// A power cut right after "CANCELLATO" (and the record's removal lost, or
// every change of the folder's names since its last sync): the cancellation
// and its activity line stand, and the next start takes nothing back.
TEST_F(BarcodeToolsTest, ACancellationToldDoneStandsWithItsActivityLineAfterAPowerCut) {
    afterEachPowerCut([this] { tables(); },
                      [this] {
                          hl.answer(Answer::Yes);
                          EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000001"), "26PA00000001 CANCELLATO\r\n");
                      },
                      [this] {
                          EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
                          ASSERT_FALSE(logFile().empty());
                          EXPECT_EQ(logFile().back(), "DelBarCode 26PA00000001 S26 ANN, righe canc. 4");
                      });
}

// The cancellation at another workstation, the power cut at each of its
// writes under each way a cut loses the folder's names, then the next
// start: the garment stands cancelled with its rows under its article gone,
// or as it was with every row; cancelled again, nothing more goes.
TEST_F(BarcodeToolsTest, APowerCutAtEachWriteOfACancellationLeavesItWholeOrNone) {
    const auto cancel = [this] {
        hl.answer(Answer::Yes);
        EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000001"), "26PA00000001 CANCELLATO\r\n");
        table::closeAll();
    };
    const std::vector<std::string> rowsBefore = docRows(), movementsBefore = movements();
    const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
    const int cuts = testsupport::powerCutAtEachWrite(
        before, cancel,
        [&] {
            const bool cancelled = garmentRow("S26", "26PA00000001").at("X_STATUS") == "ANN";
            if (!cancelled) {
                EXPECT_EQ(docRows(), rowsBefore);
                EXPECT_EQ(movements(), movementsBefore);
            }
            // Its activity line, or the start's that finished it, with it.
            const std::vector<std::string> log = logFile();
            const bool logged =
                std::count(log.begin(), log.end(), "DelBarCode 26PA00000001 S26 ANN, righe canc. 4") +
                    std::count(log.begin(), log.end(), "DelBarCode 26PA00000001 ripreso") > 0;
            EXPECT_EQ(logged, cancelled) << testing::PrintToString(log);
            cancel();
            testsupport::expectBooksAgreeAfter("the cancellation done again after the start");
            EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
            EXPECT_EQ(docRows(), (std::vector<std::string>{"S26/00000002 26PA00000002", "S27/00000001 26PA00000001"}));
            EXPECT_EQ(movements(), (std::vector<std::string>{"2026/000002 GIACCA TES1BL 26PA00000002 CA",
                                                             "2026/000003 PANTALONE TS2 26PA00000001 CA",
                                                             "2026/000005 PANTALONE TS2 26PA00000003 CA"}));
        },
        2);
    std::printf("the cancellation: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

TEST_F(BarcodeToolsTest, TheScreenHandlesAScanOnEnterAndKeepsTheCursorForTheNext) {
    type("26PA00000002");     // a full scan leaves the field as Enter does
    hl.answer(Answer::Yes);
    keys({K_TAB, K_PGDN});    // Tab and the confirm key handle nothing, and the screen reads again
    type("26PA0000000");
    keys({K_ENTER});          // typed short: handled on Enter
    keys({K_ESC});
    EXPECT_EQ(kesmo::repair::DelBarCode(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_EQ(garmentRow("S26", "26PA00000002").at("X_STATUS"), "ANN");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(docRows().size(), 3u);
}

TEST_F(BarcodeToolsTest, ARowHeldElsewhereStopsTheCancellationBeforeAnyChange) {
    const std::uint32_t rec = movementRecord("000004");
    ASSERT_NE(rec, 0u);
    testsupport::LockHolder other("Q_MOVMAG", rec);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    keys({K_ESC});            // the retries given up
    hl.answer(Answer::Ok);    // and told
    EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000001"), "");
    // The locks taken before the refusal are gone too.
    EXPECT_TRUE(freeElsewhere("KS_R_BAR"));
    EXPECT_TRUE(freeElsewhere("KS_R_MAG"));
    other.release();
    table::closeAll();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    EXPECT_EQ(docRows().size(), 4u);
    EXPECT_EQ(movements().size(), 5u);
}

// A data folder that takes no record: nothing is cancelled, the line says
// why, and every lock taken is let go.
TEST_F(BarcodeToolsTest, AFolderThatTakesNoRecordCancelsNothing) {
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill(".TXT");
    hl.answer(Answer::Yes);
    EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000001"),
              "26PA00000001 NON CANCELLATO: CARTELLA DEI DATI NON SCRIVIBILE\r\n");
    table::setFileSystem(nullptr);
    for (const char* t : {"KS_R_BAR", "KS_R_MAG", "Q_MOVMAG"}) EXPECT_TRUE(freeElsewhere(t)) << t;
    table::closeAll();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    EXPECT_EQ(docRows().size(), 4u);
    EXPECT_EQ(movements().size(), 5u);
}

TEST_F(BarcodeToolsTest, ACancellationKilledAtAnyWriteIsCarriedThroughAtTheNextStart) {
    int carried = 0;
    const int killed = killedAtEachWrite(
        [this] {
            hl.answer(Answer::Yes);
            kesmo::repair::cancelBarcode("26PA00000001");
        },
        [this, &carried] {
            // All or nothing, and the stock figures agree with what is left.
            const bool cancelled = garmentRow("S26", "26PA00000001").at("X_STATUS") == "ANN";
            carried += cancelled;
            EXPECT_EQ(docRows().size(), cancelled ? 2u : 4u);
            EXPECT_EQ(movements().size(), cancelled ? 3u : 5u);
            EXPECT_EQ(booksFindings(), std::vector<std::string>{});
        },
        [this] { tables(); });
    // Killed before its first change and after it, both.
    EXPECT_GT(carried, 0);
    EXPECT_GT(killed - carried, 0);
}

// A cancellation killed at each of its writes, then the same barcode
// cancelled at another workstation (a fresh process): the killed one is
// carried through first (by that workstation's look under its locks, or by
// the next start), and the barcode is cancelled once, its rows and stock
// agreeing.
TEST_F(BarcodeToolsTest, TheSameCancellationAtAnotherWorkstationAfterAKillCancelsOnce) {
    const int killed = killedAtEachWrite(
        [this] {
            hl.answer(Answer::Yes);
            kesmo::repair::cancelBarcode("26PA00000001");
        },
        [this] {
            EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
            EXPECT_EQ(docRows().size(), 2u);
            EXPECT_EQ(movements().size(), 3u);
            EXPECT_EQ(booksFindings(), std::vector<std::string>{});
        },
        [this] { tables(); },
        [this] {
            EXPECT_EQ(testsupport::runWorkstations(1,
                                                   [this](int) {
                                                       hl.answer(Answer::Yes);
                                                       for (int i = 0; i < 4; ++i) hl.answer(Answer::Ok);
                                                       kesmo::repair::cancelBarcode("26PA00000001");
                                                       table::closeAll();
                                                       return true;
                                                   }),
                      std::vector<bool>{true});
        });
    EXPECT_GT(killed, 3);
}

// A cancellation killed where its record stands (nothing changed yet; its
// status written and rows of it left; every row gone, its stock not summed),
// then the next start killed at each of its writes, then a third start: the
// garment stands cancelled, its rows under its article gone and the stock
// summed; cancelled again, nothing more goes.
TEST_F(BarcodeToolsTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheCancellationWhole) {
    const auto status = [this] { return garmentRow("S26", "26PA00000001").at("X_STATUS"); };
    const auto left = [this] { return shell::intentLeft("DelBarCode"); };
    const std::pair<const char*, std::function<bool()>> shapes[] = {
        {"nothing changed", [&] { return left() && status() == "ASS"; }},
        {"the status written, rows left", [&] { return left() && status() == "ANN" && movements().size() > 3; }},
        {"every row gone", [&] { return left() && docRows().size() == 2 && movements().size() == 3; }},
    };
    const auto cancelled = [&] {
        EXPECT_EQ(status(), "ANN");
        EXPECT_EQ(docRows(), (std::vector<std::string>{"S26/00000002 26PA00000002", "S27/00000001 26PA00000001"}));
        EXPECT_EQ(movements().size(), 3u);
    };
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const auto& [what, recorded] : shapes) {
        tables();
        testsupport::startKilledAfterTheAction(
            what, folder,
            [this] {
                hl.answer(Answer::Yes);
                kesmo::repair::cancelBarcode("26PA00000001");
            },
            recorded,
            [&] {
                cancelled();
                hl.answer(Answer::Yes);
                EXPECT_EQ(kesmo::repair::cancelBarcode("26PA00000001"), "26PA00000001 CANCELLATO\r\n");
                table::closeAll();
                testsupport::expectBooksAgreeAfter("the cancellation done again after the third start");
                cancelled();
            },
            4);
    }
}

// Two workstations cancelling the same garment at once, each having found
// its rows before either holds them: it is cancelled once, its rows and
// movements gone once, and the books agree.
TEST_F(BarcodeToolsTest, TheSameCancellationAtTwoWorkstationsAtOnceCancelsOnce) {
    const std::vector<bool> ended = testsupport::sameActionAtOnce("KS_R_BAR", [this](int) {
        hl.setTimedWaitsScripted(false);
        hl.answer(Answer::Yes);
        for (int i = 0; i < 4; ++i) hl.answer(Answer::Ok);
        kesmo::repair::cancelBarcode("26PA00000001");
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ended, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    EXPECT_EQ(docRows().size(), 2u);
    EXPECT_EQ(movements().size(), 3u);
    EXPECT_EQ(booksFindings(), std::vector<std::string>{});
}

// A cancellation killed with its status written and its record left, then
// the garment taken in again at another workstation: the next start leaves
// the garment as that posting left it and names it.
TEST_F(BarcodeToolsTest, ACancellationCutShortLeavesAGarmentMovedSinceAsItIsAndNamesIt) {
    const std::string told = cutThenMovedElsewhere(
        "DelBarCode",
        [this] {
            hl.answer(Answer::Yes);
            kesmo::repair::cancelBarcode("26PA00000001");
        },
        "26PA00000001", "ANN", "ANN", "ASS");
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    EXPECT_NE(told.find("KS_R_BAR record 1"), std::string::npos) << told;
    EXPECT_NE(told.find("Q_MOVMAG record 6"), std::string::npos) << told;
    EXPECT_EQ(booksFindings(), std::vector<std::string>{});
}

// ---- the unload to cancelled ------------------------------------------------

class UnloadTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        tables();
        for (const char* garment : {"26PA00000002: stato 'ASS'", "26PA00000004: stato 'ASS'", "26PA00000006: stato 'SPE'"})
            testsupport::leavesBrokenBooks("garments whose stock contradicts their status, which the unload refuses",
                                           std::string("capo ") + garment);
    }
    void tables() {
        makeTable("Q_ARTICO", {article(kJacket)});
        std::vector<Row> g, m;
        // One garment per case of stock against status, movements interleaved.
        g.push_back(garment("S26", "26PA00000001", kJacket, "ASS", "C0001234", 129, 40.5));   // in stock once
        g.push_back(garment("S26", "26PA00000002", kJacket, "ASS"));   // loaded and unloaded: 0
        g.push_back(garment("S26", "26PA00000003", kJacket, "ASS"));   // loaded twice: 2
        g.push_back(garment("S26", "26PA00000004", kJacket, "ASS"));   // unloaded only: -1
        g.push_back(garment("S26", "26PA00000005", kJacket, "ASS"));   // once, in an outlet only
        g.push_back(garment("S26", "26PA00000006", kJacket, "SPE"));   // shipped
        g.push_back(garment("S26", "26PA00000007", kJacket, "ASS"));   // in stock once
        makeTable("KS_R_BAR", g);
        makeTable("Q_MOVMAG", {mov("2026", "000001", "00", "S26", kJacket, "26PA00000001", 1),
                               mov("2026", "000002", "00", "S26", kJacket, "26PA00000002", 1),
                               mov("2026", "000003", "00", "W25", kJacket, "26PA00000003", 1),
                               mov("2026", "000004", "00", "S26", kJacket, "26PA00000002", -1, "SA"),
                               mov("2026", "000005", "00", "S26", kJacket, "26PA00000003", 1),
                               mov("2026", "000006", "00", "S26", kJacket, "26PA00000004", -1, "SA"),
                               mov("2026", "000007", "11", "S26", kJacket, "26PA00000005", 1),
                               mov("2027", "000050", "00", "S26", kJacket, "26PA00000006", 1),
                               mov("2026", "000003", "00", "S26", kJacket, "26PA00000007", 1)});
        stock::Ricagia(kJacket, false);
        table::closeAll();
    }
    std::vector<Row> unloads() {
        std::vector<Row> out;
        for (const Row& r : rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "DAT_MAG", "COD_ART", "CAUSALE", "QUANTIT", "COSTO",
                                                "PREZZO", "NMAG", "COD_VEN", "BARCODE", "STAG", "F_EXP"}))
            if (r.at("COD_VEN").text() == "AC") out.push_back(r);
        return out;
    }
};

TEST_F(UnloadTest, OnlyAnAssignedGarmentInStockOnceAtHeadOfficeIsUnloaded) {
    struct Case {
        const char* barcode;
        const char* log;
        const char* error;
    };
    for (const Case& c : {Case{"26PA00000002", " GIACENZA =  0", "Errore Giacenza:  0"},
                          Case{"26PA00000003", " GIACENZA =  2", "Errore Giacenza:  2"},
                          Case{"26PA00000004", " GIACENZA = -1", "Errore Giacenza: -1"},
                          Case{"26PA00000005", " GIACENZA =  0", "Errore Giacenza:  0"},
                          Case{"26PA00000006", " STATUS == SPE!!!", "Status ERRATO: SPE"},
                          Case{"26PA00000009", " INESISTENTE", "INESISTENTE"},
                          Case{"            ", " INESISTENTE", "INESISTENTE"},
                          Case{"26PA00000001", " ===>> ANNULLATO OK!! <<===", ""},
                          Case{"26PA00000001", " STATUS == ANN!!!", "Status ERRATO: ANN"},
                          Case{"26PA00000007", " ===>> ANNULLATO OK!! <<===", ""}}) {
        const kesmo::repair::UnloadOutcome o = kesmo::repair::unloadToCancelled(c.barcode, "RESO DIFETTOSO");
        EXPECT_EQ(o.log, c.log) << c.barcode;
        EXPECT_EQ(o.error, c.error) << c.barcode;
    }
    table::closeAll();
    for (const char* b : {"26PA00000002", "26PA00000003", "26PA00000004", "26PA00000005"})
        EXPECT_EQ(garmentRow("S26", b).at("X_STATUS"), "ASS") << b;
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    // Numbered within the working date's year, after its highest number
    // (not after the file's last movement, 2027/000050), one after the other.
    const std::vector<Row> u = unloads();
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].at("ANNOMAG").text() + "/" + u[0].at("NUM_MAG").text(), "2026/000008");
    EXPECT_EQ(u[1].at("ANNOMAG").text() + "/" + u[1].at("NUM_MAG").text(), "2026/000009");
    EXPECT_EQ(u[0].at("DAT_MAG").date(), day(12, 19));
    EXPECT_EQ(base::Trim(u[0].at("COD_ART").text()), kJacket);
    EXPECT_EQ(u[0].at("CAUSALE").text(), "RESO DIFETTOSO      ");
    EXPECT_EQ(u[0].at("QUANTIT").number(), -1);
    EXPECT_EQ(u[0].at("COSTO").number(), 40.5);
    EXPECT_EQ(u[0].at("PREZZO").number(), 129);
    EXPECT_EQ(u[0].at("NMAG").text(), "00");
    EXPECT_EQ(u[0].at("BARCODE").text(), "26PA00000001");
    EXPECT_EQ(u[0].at("STAG").text(), "S26");
    EXPECT_EQ(u[0].at("F_EXP").text(), " ");
    EXPECT_EQ(booksFindings(), std::vector<std::string>{});
    ASSERT_GE(logFile().size(), 2u);
    EXPECT_EQ(logFile().back(), "fix_barcode 26PA00000007 S26 AC 2026/000009 ANN");
}

TEST_F(UnloadTest, TheScreenLogsEachBarcodeAndBoxesEachRefusal) {
    type("RESO DIFETTOSO");
    keys({K_ENTER});
    type("26PA00000006");     // refused: its box
    hl.answer(Answer::Ok);
    type("26PA00000001");     // unloaded, the cursor stays
    keys({K_TAB});            // leaves the field: nothing handled
    // The log on the screen, newest line first.
    std::string shown;
    constexpr int kProbe = E_FIRST + 901;
    const event::ScopedBinding probe(kProbe, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        if (window::Form* f = ui::currentForm())
            for (const auto& k : f->children())
                if (k->kind() == window::Kind::Mle) shown = static_cast<window::Mle*>(k.get())->text();
        return base::Value();
    });
    hl.script(kProbe);
    keys({K_ESC});
    EXPECT_EQ(kesmo::repair::fix_barcode(), base::Value(true));
    EXPECT_EQ(shown, "26PA00000001 ===>> ANNULLATO OK!! <<===\r\n26PA00000006 STATUS == SPE!!!\r\n");
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(boxTexts(), std::vector<std::string>{"Errore: 26PA00000006 Status ERRATO: SPE"});
    table::closeAll();
    ASSERT_EQ(unloads().size(), 1u);
    EXPECT_EQ(unloads()[0].at("CAUSALE").text(), "RESO DIFETTOSO      ");
}

// A power cut right after "ANNULLATO OK" (and the record's removal lost, or
// every change of the folder's names since its last sync): the unload and
// its activity line stand, and the next start takes nothing back.
TEST_F(UnloadTest, AnUnloadToldDoneStandsWithItsActivityLineAfterAPowerCut) {
    afterEachPowerCut([this] { tables(); },
                      [] {
                          EXPECT_EQ(kesmo::repair::unloadToCancelled("26PA00000001", "RESO").log,
                                    " ===>> ANNULLATO OK!! <<===");
                      },
                      [this] {
                          EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
                          EXPECT_EQ(unloads().size(), 1u);
                          ASSERT_FALSE(logFile().empty());
                          EXPECT_EQ(logFile().back(), "fix_barcode 26PA00000001 S26 AC 2026/000008 ANN");
                      });
}

// The unload at another workstation, the power cut at each of its writes
// under each way a cut loses the folder's names, then the next start: the
// garment stands unloaded with its one movement, or assigned with none and
// no blank row; unloaded again, it stands unloaded once.
TEST_F(UnloadTest, APowerCutAtEachWriteOfAnUnloadLeavesItWholeOrNone) {
    const auto unload = [] { kesmo::repair::unloadToCancelled("26PA00000001", "RESO"); };
    const auto status = [this] { return garmentRow("S26", "26PA00000001").at("X_STATUS"); };
    const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
    const int cuts = testsupport::powerCutAtEachWrite(
        before, [&] { unload(); table::closeAll(); },
        [&] {
            for (const Row& r : rowsOf("Q_MOVMAG", {"COD_ART"}))
                EXPECT_FALSE(base::Trim(r.at("COD_ART").text()).empty()) << "a numbered movement left blank";
            EXPECT_EQ(unloads().size(), status() == "ANN" ? 1u : 0u);
            // Its activity line, or the start's that finished it, with it.
            const std::vector<std::string> log = logFile();
            const bool logged = std::count(log.begin(), log.end(), "fix_barcode 26PA00000001 S26 AC 2026/000008 ANN") +
                                    std::count(log.begin(), log.end(), "fix_barcode 26PA00000001 ripreso") > 0;
            EXPECT_EQ(logged, status() == "ANN") << testing::PrintToString(log);
            unload();
            table::closeAll();
            testsupport::expectBooksAgreeAfter("the unload done again after the start");
            EXPECT_EQ(status(), "ANN");
            EXPECT_EQ(unloads().size(), 1u);
        },
        2);
    std::printf("the unload: the power cut at %d writes\n", cuts);
    EXPECT_GT(cuts, 3);
}

TEST_F(UnloadTest, AGarmentHeldElsewhereIsAbortedAndLeftAsItWas) {
    testsupport::LockHolder other("KS_R_BAR", 1);
    ASSERT_TRUE(other.locked());
    keys({K_ESC});
    hl.answer(Answer::Ok);
    const kesmo::repair::UnloadOutcome o = kesmo::repair::unloadToCancelled("26PA00000001", "");
    EXPECT_EQ(o.log, " ABORTITO");
    EXPECT_EQ(o.error, "FILE OCCUPATO");
    EXPECT_TRUE(freeElsewhere("Q_MOVMAG"));
    other.release();
    table::closeAll();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    EXPECT_TRUE(unloads().empty());
}

TEST_F(UnloadTest, AFolderThatTakesNoRecordAbortsTheUnload) {
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill(".TXT");
    const kesmo::repair::UnloadOutcome o = kesmo::repair::unloadToCancelled("26PA00000001", "RESO");
    table::setFileSystem(nullptr);
    EXPECT_EQ(o.log, " ABORTITO");
    EXPECT_EQ(o.error, "CARTELLA DEI DATI NON SCRIVIBILE");
    EXPECT_TRUE(freeElsewhere("KS_R_BAR"));
    table::closeAll();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ASS");
    EXPECT_TRUE(unloads().empty());
}

TEST_F(UnloadTest, AnUnloadKilledAtAnyWriteLeavesStatusAndStockAgreeing) {
    int carried = 0;
    const int killed = killedAtEachWrite([] { kesmo::repair::unloadToCancelled("26PA00000001", "RESO"); },
                                         [this, &carried] {
                                             const bool cancelled =
                                                 garmentRow("S26", "26PA00000001").at("X_STATUS") == "ANN";
                                             carried += cancelled;
                                             EXPECT_EQ(unloads().size(), cancelled ? 1u : 0u);
                                             EXPECT_EQ(booksFindings(), std::vector<std::string>{});
                                         },
                                         [this] { tables(); });
    EXPECT_GT(carried, 0);
    EXPECT_GT(killed - carried, 0);
}

// An unload killed at each of its writes, then the same garment unloaded at
// another workstation (a fresh process): its look under the garment's lock
// settles the killed one first, or (the garment no longer as an unload
// finds it) it refuses and the next start does; either way the garment is
// unloaded once, its stock and status agreeing.
TEST_F(UnloadTest, TheSameUnloadAtAnotherWorkstationAfterAKillLeavesItUnloadedOnce) {
    const int killed = killedAtEachWrite([] { kesmo::repair::unloadToCancelled("26PA00000001", "RESO"); },
                                         [this] {
                                             EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
                                             EXPECT_EQ(unloads().size(), 1u);
                                             EXPECT_EQ(booksFindings(), std::vector<std::string>{});
                                         },
                                         [this] { tables(); },
                                         [this] {
                                             EXPECT_EQ(testsupport::runWorkstations(1,
                                                                                    [this](int) {
                                                                                        for (int i = 0; i < 4; ++i)
                                                                                            hl.answer(window::Answer::Ok);
                                                                                        kesmo::repair::unloadToCancelled("26PA00000001", "RESO");
                                                                                        table::closeAll();
                                                                                        return true;
                                                                                    }),
                                                       std::vector<bool>{true});
                                         });
    EXPECT_GT(killed, 3);
}

// An unload killed where its record stands (its movement numbered and
// blank; written, the status not yet; the status written, the stock not
// summed), then the next start killed at each of its writes, then a third
// start: the garment stands unloaded with its one movement, or assigned with
// none and no blank row; unloaded again, it stands unloaded once.
TEST_F(UnloadTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheUnloadWhole) {
    const auto status = [this] { return garmentRow("S26", "26PA00000001").at("X_STATUS"); };
    const auto left = [this] { return shell::intentLeft("fix_barcode"); };
    const auto blankRow = [this] {
        for (const Row& r : rowsOf("Q_MOVMAG", {"COD_ART"}))
            if (base::Trim(r.at("COD_ART").text()).empty()) return true;
        return false;
    };
    struct Shape {
        const char* what;
        std::function<bool()> recorded;
        bool whole;
    };
    const Shape shapes[] = {
        {"the movement numbered, blank", [&] { return left() && blankRow(); }, false},
        {"the movement written, the status not", [&] { return left() && unloads().size() == 1 && status() == "ASS"; },
         true},
        {"the status written", [&] { return left() && status() == "ANN"; }, true},
    };
    const std::filesystem::path folder = std::filesystem::current_path();
    for (const Shape& shape : shapes) {
        tables();
        testsupport::startKilledAfterTheAction(
            shape.what, folder, [] { kesmo::repair::unloadToCancelled("26PA00000001", "RESO"); }, shape.recorded,
            [&] {
                EXPECT_FALSE(blankRow());
                EXPECT_EQ(status(), shape.whole ? "ANN" : "ASS");
                EXPECT_EQ(unloads().size(), shape.whole ? 1u : 0u);
                kesmo::repair::unloadToCancelled("26PA00000001", "RESO");
                table::closeAll();
                testsupport::expectBooksAgreeAfter("the unload done again after the third start");
                EXPECT_EQ(status(), "ANN");
                EXPECT_EQ(unloads().size(), 1u);
            },
            4);
    }
}

// Two workstations unloading the same garment at once, each having judged
// its stock before either holds it: it is unloaded once.
TEST_F(UnloadTest, TheSameUnloadAtTwoWorkstationsAtOnceUnloadsOnce) {
    const std::vector<bool> ended = testsupport::sameActionAtOnce("KS_R_BAR", [this](int) {
        hl.setTimedWaitsScripted(false);
        for (int i = 0; i < 4; ++i) hl.answer(window::Answer::Ok);
        kesmo::repair::unloadToCancelled("26PA00000001", "RESO");
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ended, std::vector<bool>(2, true));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    EXPECT_EQ(unloads().size(), 1u);
    EXPECT_EQ(booksFindings(), std::vector<std::string>{});
}

// An unload killed with its movement written and its record left (its
// status written or not yet), then the garment posted at another workstation
// (back to assigned, or on from it): the next start leaves the status that
// posting wrote and names the garment and that posting's movement.
TEST_F(UnloadTest, AnUnloadCutShortLeavesAGarmentMovedSinceAsItIsAndNamesIt) {
    struct Case {
        const char* killedAt;
        const char* from, * to;
    };
    for (const Case& c : {Case{"ANN", "ANN", "ASS"}, Case{"ASS", "ASS", "SPE"}}) {
        SCOPED_TRACE(std::string("killed at ") + c.killedAt + ", then " + c.from + " -> " + c.to);
        tables();
        const std::string told = cutThenMovedElsewhere(
            "fix_barcode",
            [] { kesmo::repair::unloadToCancelled("26PA00000001", "RESO"); }, "26PA00000001", c.killedAt, c.from,
            c.to);
        EXPECT_EQ(unloads().size(), 1u);
        EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), c.to);
        EXPECT_NE(told.find("KS_R_BAR record 1"), std::string::npos) << told;
        EXPECT_NE(told.find("Q_MOVMAG record 11"), std::string::npos) << told;
        EXPECT_EQ(booksFindings(), std::vector<std::string>{});
    }
}

} // namespace
