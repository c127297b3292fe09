// The ledger's screens driven by keys: the list behind its password, a new
// card typed and saved with its totals, an existing card, the deletion, and
// what a read-only user may do.
#include <gtest/gtest.h>

#include "hours_fixture.hpp"
#include "support/value_print.hpp"
#include "support/workstations.hpp"
#include "masters/new_code.hpp"
#include "support/books_check.hpp"
#include "shell/intent_record.hpp"
#include "shell/help.hpp"
#include "shell/settings_store.hpp"
#include "ui/memo_rows.hpp"
#include "ui/table_access.hpp"

using base::Value;
using namespace event;
using window::Answer;

class HoursScreenTest : public HoursTest {
protected:
    void SetUp() override {
        HoursTest::SetUp();
        settings("2026", " 1.0000");
        hours::setPassword("segreta");
        table::closeAll();
    }
    bool run() {
        const bool ok = macro::callFunction("cont_dip_lista").logical();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
};

TEST_F(HoursScreenTest, AWrongPasswordIsToldAndEscLeavesSilently) {
    access("gelsomarti");
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(run());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Password errata.");
    hl.script(K_ESC);
    EXPECT_FALSE(run());
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(logFileRows(), 1u);   // only the wrong password is logged
}

TEST_F(HoursScreenTest, ANewCardIsTypedAndSavedWithItsTotals) {
    access("segreta");
    hl.script(K_CTRL_INS);
    hl.type("b1");            // taken already
    hl.script(K_PGDN);
    hl.answer(Answer::Ok);
    hl.type("c9");
    hl.script(K_PGDN);
    hl.type("neri paola");
    hl.script(K_ENTER);
    hl.type("operaia");
    hl.script(K_ENTER);
    hl.type("6");
    hl.script(K_ENTER);
    hl.type("160");
    hl.script(K_ENTER);
    hl.script(K_PGDN);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Nuova Scheda: Codice gia' esistente."});
    const std::vector<Row> all = cards({"COD_DIP", "DIPENDENTE", "CONTRATTO", "ORE_MAT", "TOT_ORE", "ACV1_NOT"});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3], (Row{{"COD_DIP", pad("C9", 8)}, {"DIPENDENTE", pad("NERI PAOLA", 30)},
                           {"CONTRATTO", pad("OPERAIA", 30)}, {"ORE_MAT", 80.0}, {"TOT_ORE", 80.0},
                           {"ACV1_NOT", std::string(15, ' ')}}));
    EXPECT_EQ(logLines().front(), "Ins. scheda_dip C9      ");
}

// Two workstations typing one new code at once, each having looked for it
// before either can store it (a third holds the table until both wait for
// its lock): it is stored once, and the second is told and types again.
TEST_F(HoursScreenTest, TwoWorkstationsTypingOneNewCardStoreItOnceAndTheSecondIsTold) {
    hl.setTimedWaitsScripted(false);
    testsupport::LockHeldUntilWaited holder("CONT_DIP", 2);
    ASSERT_TRUE(holder.locked());
    const std::vector<bool> told = testsupport::runWorkstations(2, [&](int) {
        testsupport::TellingWaitClock clock(holder.toldFd());
        event::setClock(&clock);
        bool wasTold = false;
        for (int i = 0; i < 4; ++i) hl.answer(Answer::Ok);
        access("segreta");
        hl.script(K_CTRL_INS);
        hl.type("d4");
        hl.script(K_PGDN);
        // Told: the new card's code is asked again, Esc leaves it; otherwise
        // the card is kept.
        const int next = E_FIRST + 0x7300;
        event::boundEvents().bind(next, [&](const Value&, const Value&, EventTarget*) {
            for (const auto& b : hl.messageBoxes())
                wasTold = wasTold || b.text.find("creato da un'altra postazione") != std::string::npos;
            hl.script(wasTold ? K_ESC : K_PGDN);
            hl.script(K_ESC);
            return Value();
        });
        hl.script(next);
        bool ended = true;
        try {
            macro::callFunction("cont_dip_lista");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the workstation ended on an error: %s\n", e.what());
            ended = false;
        }
        table::closeAll();
        event::setClock(nullptr);
        return ended && wasTold;
    });
    EXPECT_EQ(told[0] + told[1], 1);
    int d4 = 0;
    for (const Row& r : cards({"COD_DIP"})) d4 += r.at("COD_DIP").text() == pad("D4", 8);
    EXPECT_EQ(d4, 1);
}

TEST_F(HoursScreenTest, MonthsOfTwelveAboveTwelveAreRefused) {
    access("segreta");
    hl.script(K_PGDN);        // the card of A1
    hl.script(K_ENTER);       // name
    hl.script(K_ENTER);       // contract
    hl.type("16");            // sixteen months of twelve
    hl.script(K_ENTER);       // a full whole number waits for its Return
    hl.answer(Answer::Ok);
    hl.type("6");
    hl.script(K_ENTER);
    hl.script(K_PGDN);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Scheda Contabilita' Dipendente: I mesi maturati vanno da 0 a 12."});
    EXPECT_EQ(cards({"FERIE_MAT"})[1], (Row{{"FERIE_MAT", 6.0}}));
}

TEST_F(HoursScreenTest, AnOverflowOnTheCardKeepsTheCursorAndZeroesTheField) {
    ASSERT_TRUE(ui::GSelect("CONT_DIP"));
    table::WorkArea& w = *table::current();
    w.goTo(2);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("FERANZ_ORE", Value(9000.0));
    w.commit();
    table::closeAll();
    access("segreta");
    hl.script(K_PGDN);        // the card of A1, the first in code order
    hl.script(K_ENTER);       // name
    hl.script(K_ENTER);       // contract
    hl.type("12");
    hl.script(K_ENTER);       // a full whole number waits for its Return
    hl.type("999");           // 7 + 9000 + 999 hours do not fit ORE_MAT
    hl.script(K_ENTER);
    hl.answer(Answer::Ok);
    hl.type("99");            // the cursor is still on the yearly hours
    hl.script(K_ENTER);
    hl.script(K_PGDN);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "OVERFLOW!");
    EXPECT_NE(hl.messageBoxes()[0].text.find("ORE_MAT"), std::string::npos);
    const std::vector<Row> all = cards({"COD_DIP", "FERIE_VAL", "ORE_MAT", "TOT_ORE"});
    EXPECT_EQ(all[1], (Row{{"COD_DIP", pad("A1", 8)}, {"FERIE_VAL", 99.0}, {"ORE_MAT", 9106.0}, {"TOT_ORE", 9106.0}}));
}

TEST_F(HoursScreenTest, DeletingTheLastCardAsksFirst) {
    access("segreta");
    hl.script(K_ENTER);         // by code, as the list starts
    hl.script(K_ENTER);         // no search: on the list
    hl.script(K_PGDN + kCtrl);  // its last card: B20
    hl.script(K_CTRL_DEL);
    hl.answer(Answer::No);
    hl.script(K_CTRL_DEL);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Cancellazione Scheda: Vuoi cancellare la scheda del dipendente " + pad("B20", 8) + "?");
    EXPECT_EQ(texts[2], "Cancellazione Scheda: Scheda cancellata");
    std::vector<std::string> left;
    for (const Row& r : cards({"COD_DIP"})) left.push_back(base::Trim(r.at("COD_DIP").text()));
    EXPECT_EQ(left, (std::vector<std::string>{"A1", "B1"}));
}

TEST_F(HoursScreenTest, AReadOnlyUserOpensCardsButChangesNothing) {
    setPublic("sys_liv", 3);
    access("segreta");
    hl.script(K_CTRL_INS);
    hl.script(K_CTRL_DEL);
    hl.script(altLetter('A'));
    hl.script(K_PGDN);
    hl.type("X");
    hl.script(K_ESC);
    hl.script(K_ESC);
    const std::vector<Row> before = cards({"COD_DIP", "DIPENDENTE"});
    EXPECT_TRUE(run());
    EXPECT_EQ(cards({"COD_DIP", "DIPENDENTE"}), before);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(HoursScreenTest, TheYearChangeAsksFirstAndRefusesAYearOutOfRange) {
    access("segreta");
    hl.script(altLetter('A'));
    hl.answer(Answer::No);              // the opening question declined
    hl.script(altLetter('A'));
    hl.answer(Answer::Yes);
    hl.type("1999");
    hl.script(K_PGDN);
    hl.answer(Answer::Ok);              // "Anno fuori range"
    hl.type("2027");                    // a full field moves on by itself
    hl.type("1.5");
    hl.script(K_ENTER);
    hl.type("Patrono");
    hl.script(K_PGDN);
    hl.script(K_SPACE);                 // the progress window's closing pause
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[0].find("Se l'anno inserito e' il 2027, verranno\r\n riportate le ore residue"), std::string::npos)
        << texts[0];
    EXPECT_EQ(texts[2], "Errore: Anno fuori range");
    EXPECT_EQ(texts[3], "Cambio Anno: Schede Aggiornate all'anno 2027");
    const std::vector<Row> all = cards({"COD_DIP", "RES_PR_ORE", "ACV1_NOT"});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], (Row{{"COD_DIP", pad("B20", 8)}, {"RES_PR_ORE", -12.5}, {"ACV1_NOT", "        Patrono"}}));
    EXPECT_EQ(shell::ReadIni("CONT_DIP", "lordizz"), " 1.5000");
}

TEST_F(HoursScreenTest, ContinuousEditingGoesOnToTheNextEmployeeOnTheSameField) {
    access("segreta");
    hl.script(K_PGDN);                  // A1
    hl.script(K_CTRL_END);              // to the last field: the check box
    hl.script(K_SPACE);
    hl.script(K_UP);                    // back to the last note, the field before it
    hl.type("uno");
    hl.script(K_PGDN);                  // saved: B1 opens on the same field
    hl.script(K_SPACE);                 // ends the pause between cards
    hl.type("due");
    hl.script(K_PGDN);                  // saved: B20
    hl.script(K_SPACE);
    hl.type("tre");
    hl.script(K_PGDN);                  // the last: back to A1, the card closes
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    const std::vector<Row> all = cards({"COD_DIP", "NOTE5"});
    EXPECT_EQ(all[0], (Row{{"COD_DIP", pad("B20", 8)}, {"NOTE5", pad("tre", 50)}}));
    EXPECT_EQ(all[1], (Row{{"COD_DIP", pad("A1", 8)}, {"NOTE5", pad("uno", 50)}}));
    EXPECT_EQ(all[2], (Row{{"COD_DIP", pad("B1", 8)}, {"NOTE5", pad("due", 50)}}));
    const std::vector<std::string> log = logLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Edit scheda_dip B20     ");
    EXPECT_EQ(log[2], "Edit scheda_dip A1      ");
}

// F1 on the card reads its chapter from the help table: written at the first
// opening of the list, left alone once the site has rewritten it.
TEST_F(HoursScreenTest, TheCardsHelpChapterIsWrittenOnceIntoTheHelpTable) {
    makeTable("Z_HELP");
    table::closeAll();
    access("segreta");
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    std::string shown;
    EXPECT_EQ(shell::helpText(hours::kCardHelpKey, &shown), hours::cardHelpText());
    EXPECT_EQ(shown, "CONT_DIP\\S");
    table::closeAll();
    ASSERT_NE(shell::selectHelp(), nullptr);
    shell::scopeHelp(*table::current(), shown);
    ASSERT_TRUE(ui::Memo2Dbf(shell::helpTableName(), "Scheda\r\nLe nostre istruzioni."));
    table::closeAll();
    access("segreta");
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(shell::helpText(hours::kCardHelpKey), "Scheda\r\nLe nostre istruzioni.");
}

// The sort field puts the chosen tag in control and empties the search; the
// search seeks in the order in control. Each is proved by the card opened
// after it: by code "B2" is B20's (by name it would stand on BIANCHI); by
// name "R" is ROSSI's (by code it would end on the last code, B20).
TEST_F(HoursScreenTest, TheListSortsByTheChosenTagAndSearchesInIt) {
    access("segreta");
    hl.script(K_ENTER);       // by code, as the list starts
    hl.type("B2");
    hl.script(K_ENTER);
    hl.script(K_ENTER);       // on the list: the card under the cursor, left as it is
    hl.script(K_ESC);
    hl.type("DIPENDENTE");    // fills the field: on to the search
    hl.type("R");
    hl.script(K_ENTER);
    hl.script(K_ENTER);
    hl.script(K_ESC);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    const std::vector<std::string> log = logLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "Edit scheda_dip B20     ");
    EXPECT_EQ(log[0], "Edit scheda_dip A1      ");
}

// A workstation killed with the card of a new code open leaves its card and
// the code's record; a clerk who opens that card before the next start
// either is told it was left half made and finds it gone, or keeps it: what
// the clerk keeps is never taken back by the next start, and no record is
// left.
TEST_F(HoursScreenTest, ACardLeftHalfMadeByAKilledWorkstationIsTakenBackOrKeptAsTheClerkSavesIt) {
    masters::registerNewCodeRecovery();
    const std::vector<bool> ended = testsupport::runWorkstations(1, [&](int) {
        access("segreta");
        hl.script(K_CTRL_INS);
        hl.type("d4");
        hl.script(K_PGDN);
        const int kill = E_FIRST + 0x7300;
        event::boundEvents().bind(kill, [](const Value&, const Value&, EventTarget*) -> Value { _exit(5); });
        hl.script(kill);
        macro::callFunction("cont_dip_lista");
        return true;
    });
    EXPECT_EQ(ended, std::vector<bool>{false});
    ASSERT_EQ(cards({"COD_DIP"}).size(), 4u);  // the blank card of D4 left
    access("segreta");
    hl.script(K_ENTER);
    hl.script(K_ENTER);
    hl.script(K_PGDN + kCtrl);  // the last card: D4
    hl.script(K_PGDN);          // opened
    bool told = false;
    const int next = E_FIRST + 0x7301;
    event::boundEvents().bind(next, [&](const Value&, const Value&, EventTarget*) {
        for (const auto& b : hl.messageBoxes()) told = told || b.text.find("lasciata a meta'") != std::string::npos;
        if (!told) hl.script(K_PGDN);  // kept as it stands
        hl.script(K_ESC);
        return Value();
    });
    hl.answer(Answer::Ok);
    hl.script(next);
    EXPECT_TRUE(run());
    shell::recoverIntents({}, {}, false);
    table::closeAll();
    int d4 = 0;
    for (const Row& r : cards({"COD_DIP"})) d4 += base::Trim(r.at("COD_DIP").text()) == "D4";
    EXPECT_EQ(d4, told ? 0 : 1);
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}
