// Sessions of the three screens with their keys typed as a clerk does: the
// cycle table with its sub-cycle list, the model cycles with cloning and
// their numbered rows, and the carts of a run with their total; each also at
// the view-only level, which changes and creates nothing.
#include "customers/kesmo/production/cicli_cod.hpp"
#include "customers/kesmo/production/cicli_prod.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"
#include "production_fixture.hpp"

using namespace event;
using window::Answer;

class ScreensTest : public ProductionTest {
protected:
    // A press of a bottom button, which posts its key to the form.
    void button(int key) { during([key] { PostAppEvent(key); }); }
    void ok() { button(K_PGDN); }
    std::vector<std::string> cycles() { return rows("Q_CICLI", {"COD_CICLO", "DESCRIZ", "CTM", "X_COMPOSIT"}); }
    std::vector<std::string> subRows() { return rows("Q_DCICLI", {"COD_CICLO", "COD_CICLO1", "DESCRIZ", "CTM"}); }
    // From the first field of a cycle's edit screen to its sub-cycle list.
    void toSubCycles() { keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER}); }
};

TEST_F(ScreensTest, ANewCycleIsTypedAndSavedAndItsSubCyclesMakeItComposite) {
    type("NEW1");
    keys({K_PGDN});
    type("Nuovo ciclo");
    keys({K_ENTER, K_ENTER, K_ENTER});   // description, category, lock
    type("15");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER});   // the time, the four notes: the list
    keys({K_CTRL_INS});
    type("A");
    keys({K_ENTER});     // a row of A: its time 12, and the cycle composite
    type("Fissare");
    keys({K_ENTER});     // the row's own description; A has a note: the notes box
    hl.answer(Answer::Ok);
    keys({K_CTRL_INS});
    type("NEW1");
    keys({K_ENTER});     // its own code: composite since its first row, refused; the row emptied, but kept
    hl.answer(Answer::Ok);
    ok();
    type("NEW2");        // a new one left with Esc goes, with its row
    keys({K_PGDN});
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_CTRL_INS});
    type("B");
    keys({K_ENTER});
    button(K_ESC);
    hl.answer(Answer::No);   // "Salvo i dati modificati?"
    keys({K_ESC});
    runProgram("cicli_cod");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "cod. A       : Fissare\r\n\r\nnota A\r\n\r\n\r\n",
                              "Sottociclo: Non puoi inserire un ciclo composito in un sottociclo!",
                              "Uscita Editing: Salvo i dati modificati?"}));
    EXPECT_EQ(cycles().back(), "NEW1|Nuovo ciclo|12|X");
    EXPECT_EQ(subRows().size(), 6u);
    EXPECT_EQ(subRows()[4], "NEW1|A|Fissare|12");
    EXPECT_EQ(subRows()[5], "NEW1|||0");
    EXPECT_NE(screenLog().find("Nuovo COD_CICLO : NEW1"), std::string::npos);
}

// The rules of a sub-cycle row added to composite K (C 10, D 20, Z0 0): its
// code brings the cycle's description and time, a composite is refused and
// the row emptied, a locked cycle keeps its description and time, the notes
// show when the description is left; the cycle's time follows.
TEST_F(ScreensTest, SubCycleRowRules) {
    appendRows("Q_CICLI", {cycle("N", "Con note", 6, "", "prima"), locked("LCK2", "Taglio bloccato", 7)});
    const struct {
        const char* name;
        const char* code;
        const char* column;   // the cell edited after the code, "" none
        const char* typed;
        const char* row;      // COD_CICLO1|DESCRIZ|CTM of the new row
        const char* cycle;    // CTM|X_COMPOSIT of K
        std::vector<std::string> boxes;
    } cases[] = {
        {"a simple cycle", "A", "", "", "A|Attaccare bottoni|12", "42|X", {}},
        {"a composite", "M", "", "", "||0", "30|X",
         {"Sottociclo: Non puoi inserire un ciclo composito in un sottociclo!"}},
        {"the open cycle itself", "K", "", "", "||0", "30|X",
         {"Sottociclo: Non puoi inserire un ciclo composito in un sottociclo!"}},
        {"a locked cycle's time", "LCK", "CTM", "99", "LCK|Stiro bloccato|15", "45|X", {}},
        {"an open cycle's time", "B", "CTM", "99", "B|Bordare|99", "129|X", {}},
        {"a locked cycle's description", "LCK2", "DESCRIZ", "Altro", "LCK2|Taglio bloccato|7", "37|X", {}},
        {"a description with notes", "N", "DESCRIZ", "Altro", "N|Altro|6", "36|X",
         {"cod. N       : Altro\r\n\r\nprima\r\n\r\n\r\n"}},
        {"a description without notes", "D", "DESCRIZ", "Altro", "D|Altro|20", "50|X", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("Q_DCICLI", {sub("K", "C", "Cucire collo", 10), sub("M", "B", "Bordare", 8),
                               sub("K", "D", "Davanti", 20), sub("K", "Z0", "Senza tempo", 0)});
        const std::size_t before = hl.messageBoxes().size();
        type("K");
        keys({K_PGDN});
        toSubCycles();
        keys({K_CTRL_INS});
        type(c.code);
        keys({K_ENTER});
        if (!c.boxes.empty() && std::string(c.column).empty()) hl.answer(Answer::Ok);
        if (std::string(c.column) == "CTM") keys({K_RIGHT});
        if (*c.column) {
            type(c.typed);
            keys({K_ENTER});
            if (!c.boxes.empty()) hl.answer(Answer::Ok);
        }
        ok();
        keys({K_ESC});
        runProgram("cicli_cod");
        EXPECT_EQ(subRows().back(), std::string("K|") + c.row);
        EXPECT_EQ(rows("Q_CICLI", {"CTM", "X_COMPOSIT"})[2], c.cycle);
        const std::vector<std::string> all = boxTexts();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.boxes);
    }
}

TEST_F(ScreensTest, TheLastSubCycleRowDeletedMakesTheCycleSimpleAgain) {
    type("M");
    keys({K_PGDN});
    toSubCycles();
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);   // "Confermi la cancellazione della riga?"
    ok();
    keys({K_ESC});
    runProgram("cicli_cod");
    EXPECT_EQ(cycles()[6], "M|Composito manica|0|");
    EXPECT_EQ(subRows().size(), 3u);
}

TEST_F(ScreensTest, DeletingACycleFromItsScreenUpdatesTheCompositeThatUsedIt) {
    type("C");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);   // "Confermi cancellazione Record?"
    type("K");
    keys({K_PGDN});
    ok();                    // opening K again brings its time up to date
    keys({K_ESC});
    runProgram("cicli_cod");
    EXPECT_EQ(subRows(), (std::vector<std::string>{"M|B|Bordare|8", "K|D|Davanti|20", "K|Z0|Senza tempo|0"}));
    EXPECT_EQ(cycles()[2], "K|Composito giacca|20|X");
    EXPECT_EQ(cycles().size(), 10u);
}

// Level 3 and every level above it only look (the fields of a higher level
// are not open to typing either).
TEST_F(ScreensTest, AViewerOfTheCycleTableCreatesChangesAndDeletesNothing) {
    const std::vector<std::string> before = cycles();
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        setPublic("sys_liv", level);
        type("NEW3");
        keys({K_PGDN});
        hl.answer(Answer::Ok);
        type("K");
        keys({K_PGDN});
        type("xyz");
        keys({K_CTRL_DEL, K_F3});   // the delete key ends the view, told
        hl.answer(Answer::Ok);
        keys({K_ESC});
        runProgram("cicli_cod");
        const std::vector<std::string> told = boxTexts();
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told[told.size() - 2], "Tabella Cicli: Inserimento nuova voce:\r\nPrivilegi insufficienti.");
        EXPECT_EQ(told.back(), "Consultazione: Scheda non cancellata:\r\nl'utente ha solo diritti di consultazione.");
        EXPECT_EQ(cycles(), before);
        EXPECT_EQ(subRows().size(), 4u);
    }
    EXPECT_EQ(boxTexts().size(), 4u);
}

TEST_F(ScreensTest, TheCycleTableIsNotEnteredTwice) {
    macro::RunningProgram running("cicli_cod");
    openTables();
    EXPECT_EQ(kesmo::production::cicli_cod(), base::Value(false));
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(ScreensTest, AModelCycleIsClonedKeptOrLeftAndItsRowsKeepTheTotals) {
    type("NUOVO");
    keys({K_TAB});
    type("GIACCA");
    keys({K_PGDN});
    ok();                    // the clone kept
    type("ALTRO");
    keys({K_TAB});
    type("ABITO");
    keys({K_PGDN, K_ESC});   // a clone left: it goes with its rows
    type("ABITO");
    keys({K_PGDN, K_ENTER, K_ENTER, K_CTRL_INS});
    type("A");
    keys({K_ENTER});         // row 3: A 12; the totals 30 and 3
    ok();
    keys({K_ESC});
    runProgram("cicli_mod");
    EXPECT_EQ(rows("KS_CICMT", {"COD", "DESCRIZ", "CAT_MCICLO", "CTM", "LAVORAZ"}),
              (std::vector<std::string>{"GIACCA|Giacca lino|GIACCHE|42|3", "ABITO|Abito estivo|GIACCHE|30|3",
                                        "NUOVO|Giacca lino|GIACCHE|42|3"}));
    EXPECT_EQ(rows("KS_CICMR", {"COD", "ITEM", "COD_CICLO", "CTM"}),
              (std::vector<std::string>{"GIACCA|1|A|12", "ABITO|1|B|8", "GIACCA|2|K|30", "ABITO|2|C|10",
                                        "GIACCA|3|SEPARA|0", "NUOVO|1|A|12", "NUOVO|2|K|30", "NUOVO|3|SEPARA|0",
                                        "ABITO|3|A|12"}));
    EXPECT_NE(screenLog().find("Canc. Scheda prod. n:ALTRO"), std::string::npos);
}

// The key field offers the model the header table stands on: the first at
// the start, the one just edited, after a deletion the next (the last when
// the deleted one was the last).
TEST_F(ScreensTest, TheKeyFieldOffersTheModelOfTheLastStep) {
    std::vector<std::string> offered;
    auto look = [&] { during([&] { offered.push_back(get::GETACTIVE()->varGet().text()); }); };
    look();
    type("GIACCA");
    keys({K_PGDN});
    ok();
    look();
    keys({K_PGDN, K_F3});    // GIACCA, the last in code order, deleted
    hl.answer(Answer::Ok);
    look();
    keys({K_ESC});
    runProgram("cicli_mod");
    EXPECT_EQ(offered, (std::vector<std::string>{"ABITO   ", "GIACCA  ", "ABITO   "}));
    EXPECT_EQ(rows("KS_CICMR", {"COD"}), (std::vector<std::string>{"ABITO", "ABITO"}));
}

// "Clona da:" opens for a code that is no model yet, all eight places of it
// compared: a new code that begins another one's is still new.
TEST_F(ScreensTest, TheCloneFieldOpensForANewCodeOfEightPlaces) {
    appendRows("KS_CICMT", {header("GIACCA12", "Giacca lunga", 5, 1)});
    type("GIACCA1");
    keys({K_TAB});
    type("GIACCA");
    keys({K_PGDN});
    ok();
    keys({K_ESC});
    runProgram("cicli_mod");
    EXPECT_EQ(rows("KS_CICMT", {"COD", "DESCRIZ", "CTM"}).back(), "GIACCA1|Giacca lino|42");
}

// The rules of a row added to model ABITO (B 8, C 10: 18 and 2): its
// operation brings description and time, a composite counts its timed
// sub-cycles, a locked operation keeps its description and time, the notes
// show when the description is left; the header's totals follow.
TEST_F(ScreensTest, ModelRowRules) {
    appendRows("Q_CICLI", {cycle("N", "Con note", 6, "", "prima"), locked("LCK2", "Taglio bloccato", 7)});
    const struct {
        const char* name;
        const char* code;
        const char* column;   // the cell edited after the code, "" none
        const char* typed;
        const char* row;      // COD_CICLO|DESCRIZ|CTM of the new row
        const char* totals;   // CTM|LAVORAZ of ABITO
        bool box;             // the notes box
    } cases[] = {
        {"a simple operation", "A", "", "", "A|Attaccare bottoni|12", "30|3", false},
        {"a composite", "K", "", "", "K|Composito giacca|30", "48|4", false},
        {"a locked operation's time", "LCK", "CTM", "99", "LCK|Stiro bloccato|15", "33|3", false},
        {"an open operation's time", "B", "CTM", "99", "B|Bordare|99", "117|3", false},
        {"a locked operation's description", "LCK2", "DESCRIZ", "Altro", "LCK2|Taglio bloccato|7", "25|3", false},
        {"a description with notes", "N", "DESCRIZ", "Altro", "N|Altro|6", "24|3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable("KS_CICMT", {header("GIACCA", "Giacca lino", 42, 3), header("ABITO", "Abito estivo", 18, 2)});
        makeTable("KS_CICMR", {step("GIACCA", 1, "A", "Attaccare bottoni", 12), step("ABITO", 1, "B", "Bordare", 8),
                               step("ABITO", 2, "C", "Cucire collo", 10)});
        const std::size_t before = hl.messageBoxes().size();
        type("ABITO");
        keys({K_PGDN, K_ENTER, K_ENTER, K_CTRL_INS});
        type(c.code);
        keys({K_ENTER});
        if (std::string(c.column) == "CTM") keys({K_RIGHT});
        if (*c.column) {
            type(c.typed);
            keys({K_ENTER});
            if (c.box) hl.answer(Answer::Ok);
        }
        ok();
        keys({K_ESC});
        runProgram("cicli_mod");
        EXPECT_EQ(rows("KS_CICMR", {"COD_CICLO", "DESCRIZ", "CTM"}).back(), c.row);
        EXPECT_EQ(rows("KS_CICMT", {"CTM", "LAVORAZ"})[1], c.totals);
        EXPECT_EQ(hl.messageBoxes().size() - before, c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxTexts().back(), "cod. N       : Altro\r\n\r\nprima\r\n\r\n\r\n");
        }
    }
}

TEST_F(ScreensTest, ModelRowsOfALockedOperationKeepItsTimeAndADeletionRecounts) {
    type("ABITO");
    keys({K_PGDN, K_ENTER, K_ENTER});
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);   // row 1, B, goes: 10 and 1 left
    keys({K_CTRL_INS});
    type("LCK");
    keys({K_ENTER, K_RIGHT});
    type("99");
    keys({K_ENTER});         // put back to 15: 25 and 2
    ok();
    keys({K_ESC});
    runProgram("cicli_mod");
    EXPECT_EQ(rows("KS_CICMT", {"COD", "CTM", "LAVORAZ"})[1], "ABITO|25|2");
    EXPECT_EQ(rows("KS_CICMR", {"COD", "ITEM", "COD_CICLO", "DESCRIZ", "CTM"}),
              (std::vector<std::string>{"GIACCA|1|A|Attaccare bottoni|12", "GIACCA|2|K|Composito giacca|30",
                                        "ABITO|1|C|Cucire collo|10", "GIACCA|3|SEPARA|Separatore|0",
                                        "ABITO|2|LCK|Stiro bloccato|15"}));
}

TEST_F(ScreensTest, AViewerOfTheModelCyclesCreatesNothing) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        setPublic("sys_liv", level);
        type("NUOVO");
        keys({K_PGDN});
        hl.answer(Answer::Ok);
        type("GIACCA");
        keys({K_PGDN});
        type("abc");
        keys({K_F3});                // the delete key ends the view, told
        hl.answer(Answer::Ok);
        keys({K_ESC});
        runProgram("cicli_mod");
        const std::vector<std::string> told = boxTexts();
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told[told.size() - 2], "Scheda Cicli Modello: Inserimento nuova voce:\r\nPrivilegi insufficienti.");
        EXPECT_EQ(told.back(), "Consultazione: Scheda non cancellata:\r\nl'utente ha solo diritti di consultazione.");
        EXPECT_EQ(rows("KS_CICMT", {"COD", "DESCRIZ"}),
                  (std::vector<std::string>{"GIACCA|Giacca lino", "ABITO|Abito estivo"}));
        EXPECT_EQ(rows("KS_CICMR", {"COD"}).size(), 5u);
    }
    EXPECT_EQ(boxTexts().size(), 4u);
}

TEST_F(ScreensTest, TheCartsListWithItsTotalEmptiedOnlyWhenConfirmed) {
    std::vector<std::vector<std::string>> shown;
    auto look = [&] { during([&] { shown.push_back(labelsShown()); }); };
    keys({K_ENTER, K_ENTER, K_CTRL_INS});
    type("3");
    keys({K_ENTER});
    type("10");
    keys({K_ENTER});         // a full whole number waits for its Return
    keys({K_CTRL_INS});
    type("2");
    keys({K_ENTER});
    look();                  // a new row counts nothing until its garments are typed
    type("15");
    keys({K_ENTER});
    look();
    keys({K_CTRL_DEL});
    hl.answer(Answer::Ok);   // "Confermi la cancellazione della riga?"
    look();
    keys({K_F3});
    hl.answer(Answer::No);   // "Confermi cancellazione?"
    keys({K_ENTER, K_ENTER, K_F3});
    hl.answer(Answer::Yes);
    look();
    keys({K_ESC});
    EXPECT_EQ(runProgram("cicli_prod"), base::Value(true));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"Tot. Capi:   30"}));
    EXPECT_EQ(shown[1], (std::vector<std::string>{"Tot. Capi:   60"}));
    EXPECT_EQ(shown[2], (std::vector<std::string>{"Tot. Capi:   30"}));
    EXPECT_EQ(shown[3], (std::vector<std::string>{"Tot. Capi:    0"}));
    EXPECT_EQ(recordCount("KS_CIC_R"), 0u);
    EXPECT_EQ(kesmo::production::totalCaption(10000), "Tot. Capi: ****");
    // Its keys end no other read once it is left.
    for (int k : {327747, 327757, static_cast<int>(K_PGUP)}) EXPECT_FALSE(boundEvents().bound(k)) << k;
}

TEST_F(ScreensTest, AViewerOfTheCartsOpensTheOtherScreensButEmptiesNothing) {
    makeTable("KS_CIC_R", {carts(3, 10)});
    setPublic("sys_liv", 3);
    std::vector<std::string> titles;
    auto title = [&] { during([&] { titles.push_back(ui::topForm()->title()); }); };
    keys({K_F3});
    button(327747);          // "~Cicli"
    title();
    keys({K_ESC});
    button(327757);          // "~Modelli"
    title();
    keys({K_ESC});
    title();
    keys({K_ESC});
    EXPECT_EQ(runProgram("cicli_prod"), base::Value(true));
    EXPECT_EQ(titles, (std::vector<std::string>{"Tabella Cicli", "Scheda Cicli Modello", "Cicli Produzione"}));
    EXPECT_EQ(recordCount("KS_CIC_R"), 1u);
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(ScreensTest, TheCartsAreOneWorkstationsAtATime) {
    table::closeAll();
    ASSERT_EQ(table::use("KS_CIC_R"), table::OpenResult::Ok);
    const std::string path = table::current()->path();
    table::closeAll();
    const auto other = table::fileSystem().open(path, false);
    ASSERT_TRUE(other && table::locks::lockOpen(*other, false));
    keys({K_ESC});           // the wait given up
    hl.answer(Answer::Ok);
    EXPECT_EQ(runProgram("cicli_prod"), base::Value(false));
    EXPECT_EQ(boxTexts().size(), 1u);
}
