// The recoding screen and its session, the reader played on a
// pseudo-terminal: pairs written with their reassignment movements, the
// refusals that start a pair again, the locks let go, and two workstations
// recoding at once on one folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <map>
#include <set>

#include "customers/kesmo/readers/bar_ricod.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "readers_fixture.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"

using base::Value;
using namespace event;

namespace {

const std::string kRecode = "2) RICODIFICA CAPO   ";

std::string memoNow() {
    const Value* v = macro::findVariable("cMemo");
    return v && v->isText() ? v->text() : std::string();
}

} // namespace

class RecodingTest : public ReadersTest {
protected:
    void SetUp() override {
        ReadersTest::SetUp();
        if (IsSkipped()) return;
        get::setReadSetting(get::ReadSet::Confirm, true);
    }
    // The recode action chosen on the screen, then a session.
    void recodeSession(ReaderPlayer& p) {
        p.type(kRecode);
        p.keys({K_PGDN});
    }
    void runScreen() { run([] { kesmo::readers::bar_ricod(); }, ""); }
    // The recoding screen at workstation w's own reader (port 1 for the
    // first, port 3 for the second), its session as `script` plays it on
    // that reader: whether it ended with every step played.
    bool recodeAtOwnReader(int w, const std::function<void(ReaderPlayer&, testsupport::ReaderPty&)>& script) {
        testsupport::ReaderPty own;
        testsupport::StationIni ownStation;  // each workstation's own settings
        ownStation.set("percorsi", w == 0 ? "com1" : "com3", own.path());
        if (!own.ready() || !shell::SaveIni("SYSTEM", w == 0 ? "com1" : "com3", own.path())) return false;
        table::closeAll();
        ReaderPlayer p(hl, own);
        script(p, own);
        try {
            macro::PrivateScope privates;
            privates.declare("nComPen", Value(w == 0 ? 2.0 : 3.0));
            const kesmo::ModuleModes modes;
            kesmo::readers::bar_ricod();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "workstation %d: %s\n", w, e.what());
            return false;
        }
        table::closeAll();
        return p.left() == 0;
    }
    static Row sized(Row r, const char* size) {
        r["TAGLIA"] = std::string(size);
        return r;
    }
};

TEST_F(RecodingTest, APairCancelsTheOldBarcodeAssignsTheNewAndLetsBothGo) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
                           sized(garment("S26", "26PA00000003", "GIACCA TES1BL", "   ", "C0000000"), "44"),
                           garment("W26", "26PB00000009", "ABITO  TES2RS", "   ", "C0000000", 99, 30, "PB00000007"),
                           garment("S26", "26PA00000004", "GIACCA TES1BL", "APP", "C0001234")});
    makeTable("Q_ARTICO", {article("GIACCA TES1BL"), article("ABITO  TES2RS")});
    table::closeAll();
    recodeSession(player);
    player.scan("26PA00000001\r");                  // the old garment
    player.scan("26PA00000003\r");                  // size 44 against 46: the pair starts again
    player.then([&] {
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000001"));
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000003"));
    });
    player.scan("26PA00000001#");
    player.then([&] { EXPECT_FALSE(lockableElsewhere("S26", "26PA00000001")); });   // held for its pair
    player.scan("26PB0000");                        // the new one, in two pieces
    player.scan("0009\r");
    player.then([&] {
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000001"));
        EXPECT_TRUE(lockableElsewhere("W26", "26PB00000009"));
        EXPECT_EQ(memoNow(), "(  1) 26PA00000001 -> 26PB00000009\r\n" + kesmo::readers::memoStart());
    });
    player.scan("26PA00000004\r");                  // an old garment set aside, then Esc
    player.keys({K_ESC});
    player.then([&] { EXPECT_TRUE(lockableElsewhere("S26", "26PA00000004")); });
    player.keys({K_ESC});
    runScreen();

    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    EXPECT_EQ(garmentRow("W26", "26PB00000009").at("X_STATUS"), "ASS");
    EXPECT_EQ(garmentRow("W26", "26PB00000009").at("CODICE"), "C0000000");
    EXPECT_EQ(garmentRow("S26", "26PA00000003").at("X_STATUS"), "   ");
    EXPECT_EQ(garmentRow("S26", "26PA00000004").at("X_STATUS"), "APP");
    EXPECT_EQ(movements(), (std::vector<std::string>{"SR -1.0000 26PA00000001 RI- W26-26PB00000009",
                                                     "CR 1.0000 26PB00000009 RI+ S26-26PA00000001"}));
    const auto moved = rows("Q_MOVMAG");
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].at("STAG") + moved[0].at("CODICE") + moved[1].at("STAG") + moved[1].at("CODICE"),
              "S26C0001234W26C0000000");
    const std::string action = kRecode.substr(0, 16);
    EXPECT_EQ(pty.shown(), displayOk(action, "26PA00000001", " BARCODE 1") +
                               displayError(action, "26PA00000003", "Err. Taglia ", "46 <> 44") +
                               displayOk(action, "26PA00000001", " BARCODE 1") +
                               displayOk(action, "26PB00000009", " RICOD. OK") +
                               displayOk(action, "26PA00000004", " BARCODE 1"));
    // Both articles summed when the screen was left.
    std::map<std::string, std::string> stock;
    for (const Fields& a : rows("Q_ARTICO")) stock[base::Trim(a.at("COD_ART"))] = a.at("GIACENZ");
    EXPECT_EQ(stock["GIACCA TES1BL"] + " " + stock["ABITO  TES2RS"], "-1.0000 1.0000");
}

TEST_F(RecodingTest, StatusErrorsStartThePairAgainAndTheViewActionWritesNothing) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
                           garment("S26", "26PA00000002", "GIACCA TES1BL", "SPE", "C0001234"),
                           sized(garment("S26", "26PA00000005", "GIACCA TES1BL", "   ", "C0000000"), "50")});
    table::closeAll();
    recodeSession(player);
    player.scan("26PA00000002\r");                  // shipped: not an old garment
    player.scan("26PA00000001\r");
    player.scan("26PA00000001\r");                  // itself again: not missing
    player.scan("26PA0000000\r");                   // eleven characters: passed over
    player.keys({K_ENTER, K_ENTER});                // an empty code from the keyboard
    player.keys({K_ESC});
    // Size check off: any two sizes pair.
    player.keys({K_TAB, K_SPACE, K_PGDN});
    player.scan("26PA00000001\r");
    player.scan("26PA00000005\r");
    player.keys({K_ESC});
    // The view action: each garment shown, nothing written.
    player.type("1) VISUALIZZA SCHEDA ");
    player.keys({K_PGDN});
    player.scan("26PA00000002\r");
    player.then([&] {
        EXPECT_EQ(memoNow(), "      26PA00000002 == SPEDITO  \r\n(  1) 26PA00000001 -> 26PA00000005\r\n" +
                                 kesmo::readers::memoStart());
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000002"));
    });
    player.keys({K_ESC, K_ESC});
    runScreen();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    EXPECT_EQ(garmentRow("S26", "26PA00000005").at("X_STATUS"), "ASS");
    EXPECT_EQ(garmentRow("S26", "26PA00000002").at("X_STATUS"), "SPE");
    EXPECT_EQ(movements().size(), 2u);
    const std::string recode = kRecode.substr(0, 16), view = std::string("1) VISUALIZZA SCHEDA ").substr(0, 16);
    EXPECT_EQ(pty.shown(), displayError(recode, "26PA00000002", "Status Error", "SPEDITO  ") +
                               displayOk(recode, "26PA00000001", " BARCODE 1") +
                               displayError(recode, "26PA00000001", "Status Error", "ASSEGNATO") +
                               displayOk(recode, "26PA00000001", " BARCODE 1") +
                               displayOk(recode, "26PA00000005", " RICOD. OK") +
                               displayOk(view, "26PA00000002", "      OK!"));
}

TEST_F(RecodingTest, TwoWorkstationsRecodeDifferentGarmentsAtOnce) {
    std::vector<Row> garments;
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 6; ++k) {
            const std::string n = std::to_string(w) + std::to_string(k);
            garments.push_back(garment("S26", "26PA000000" + n, "GIACCA TES1BL", "ASS", "C000123" + std::to_string(w)));
            garments.push_back(garment("S26", "26PB000000" + n, "GIACCA TES1BL", "   ", "C0000000"));
        }
    makeTable("KS_R_BAR", garments);
    table::closeAll();
    // Workstation 0 reads on port 1, workstation 1 on port 3: each its own reader.
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        return recodeAtOwnReader(w, [w](ReaderPlayer& p, testsupport::ReaderPty&) {
            p.type(kRecode);
            p.keys({K_PGDN});
            for (int k = 0; k < 6; ++k) {
                const std::string n = std::to_string(w) + std::to_string(k);
                p.scan("26PA000000" + n + "\r");
                p.scan("26PB000000" + n + "\r");
            }
            p.keys({K_ESC, K_ESC});
        });
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 6; ++k) {
            const std::string n = std::to_string(w) + std::to_string(k);
            EXPECT_EQ(garmentRow("S26", "26PA000000" + n).at("X_STATUS"), "ANN") << n;
            EXPECT_EQ(garmentRow("S26", "26PB000000" + n).at("X_STATUS"), "ASS") << n;
        }
    std::set<std::string> numbers;
    int sum = 0;
    for (const Fields& m : rows("Q_MOVMAG")) {
        numbers.insert(m.at("NUM_MAG"));
        sum += static_cast<int>(base::Val(m.at("QUANTIT")));
    }
    EXPECT_EQ(numbers.size(), 24u);
    EXPECT_EQ(sum, 0);
}

// Two workstations recoding the same pair at once, each with its own reader,
// each having looked at the garments before either holds the old one: the
// pair is recoded once, with its two movements; the second finds the old
// garment cancelled under its lock and is told so on its reader.
TEST_F(RecodingTest, TheSamePairRecodedAtTwoWorkstationsAtOnceIsRecodedOnce) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
                           garment("S26", "26PA00000003", "GIACCA TES1BL", "   ", "C0000000")});
    makeTable("Q_MOVMAG");
    table::closeAll();
    const std::vector<bool> ok = testsupport::sameActionAtOnce(kesmo::kGarments, [&](int w) {
        return recodeAtOwnReader(w, [this](ReaderPlayer& p, testsupport::ReaderPty& own) {
            hl.answerEveryBox(window::Answer::Ok);
            // Each garment answered on the reader before the next step: a
            // step played while the garment's lock is waited for would end
            // the wait.
            auto shown = std::make_shared<std::string>();
            const auto answered = [shown, &own](const std::string& code) {
                return [shown, &own, code] {
                    *shown += own.shown();
                    return shown->find(code) != std::string::npos;
                };
            };
            p.type(kRecode);
            p.keys({K_PGDN});
            p.scan("26PA00000001\r");
            p.until(answered("26PA00000001"));
            p.scan("26PA00000003\r");
            p.until(answered("26PA00000003"));
            p.keys({K_ESC, K_ESC});
        });
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "ANN");
    EXPECT_EQ(garmentRow("S26", "26PA00000003").at("X_STATUS"), "ASS");
    EXPECT_EQ(rows("Q_MOVMAG").size(), 2u);
    testsupport::expectBooksAgreeAfter("both");
}

TEST_F(RecodingTest, APairWhoseMovementIsGivenUpIsRefusedAndLeavesBothGarments) {
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "FAL", "C0001234"),
                           garment("S26", "26PA00000005", "GIACCA TES1BL", "   ", "C0000000")});
    makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000041"}, {"COD_ART", "ABITO  TES2RS"}}});
    table::closeAll();
    testsupport::LockHolder held("Q_MOVMAG", 0);   // another workstation holds the movements
    ASSERT_TRUE(held.locked());
    recodeSession(player);
    player.scan("26PA00000001\r");
    player.scan("26PA00000005\r");
    player.keys({K_ESC});                 // the retries given up
    hl.answer(window::Answer::Ok);        // "interrotta"
    hl.answer(window::Answer::Ok);        // "ERRORE BAR_MOVMAG"
    player.then([&] {
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000001"));
        EXPECT_EQ(memoNow(), kesmo::readers::memoStart());
    });
    player.keys({K_ESC, K_ESC});
    runScreen();
    held.release();
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "FAL");
    EXPECT_EQ(garmentRow("S26", "26PA00000005").at("X_STATUS"), "   ");
    EXPECT_EQ(rows("Q_MOVMAG").size(), 1u);
    const std::string action = kRecode.substr(0, 16);
    EXPECT_EQ(pty.shown(), displayOk(action, "26PA00000001", " BARCODE 1") +
                               displayError(action, "26PA00000005", "Movimento NON", "registrato"));
}
