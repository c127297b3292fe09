// Sessions of the haberdashery screens: categories made, left and deleted
// (refused while a model uses one of their components), components made at
// the level the screen allows and saved with their model rows' notes, and
// models cloned and left again; each with its keys typed as a clerk does.
#include <csignal>

#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "masters/new_code.hpp"
#include "platform/event/key_bindings.hpp"
#include "shell/intent_record.hpp"
#include "support/workstations.hpp"
#include "platform/event/codes.hpp"
#include "haberdashery_fixture.hpp"

using namespace event;
using window::Answer;

class ScreensTest : public HaberdasheryTest {};

TEST_F(ScreensTest, ANewCategoryGetsTheFreeColumnAndEscTakesItAwayAgain) {
    type("TES");
    keys({K_PGDN});
    type("TESS");
    keys({K_PGDN});           // saved
    type("NEW");
    keys({K_PGDN, K_ESC});    // a new one left with Esc
    keys({K_ESC});
    runProgram("Categ_comp");
    EXPECT_EQ(seasonRows("KS_CAT_C", "S26", {"COD", "NOME", "SUP", "TAB_COL_C"}),
              (std::vector<std::string>{"BOT|BOTT|A|C01", "ZIP|ZIP|A|C02", "TES|TESS|A|C03"}));
    EXPECT_EQ(recordCount("KS_CAT_C"), 6u);   // the one left is there, marked deleted
}

TEST_F(ScreensTest, ACategoryIsDeletedWithItsComponentsAndColumnUnlessAModelUsesThem) {
    appendRows("KS_CAT_C", {cat("S26", "FOD", "FODER", "C03")});
    appendRows("KS_COMP", {comp("S26", "FOD", "F1", "Fodera seta")});
    type("ZIP");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);    // "Confermi cancellazione Record?"
    hl.answer(Answer::Ok);    // the refusal
    type("FOD");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("Categ_comp");
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[1].find("la categoria ZIP e' usato nel modello ABITO (componente Z20)"), std::string::npos)
        << boxes[1];
    EXPECT_EQ(seasonRows("KS_CAT_C", "S26", {"COD"}), (std::vector<std::string>{"BOT", "ZIP"}));
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD"}), (std::vector<std::string>{"B10", "Z20", "B12"}));
    EXPECT_EQ(seasonRows("KS_TAB_C", "S26", {"C02", "C03"}), (std::vector<std::string>{"ROSSO|", "ROSSO|"}));
    EXPECT_EQ(seasonRows("KS_TAB_C", "W25", {"C03"}), (std::vector<std::string>{"BLU"}));
}

TEST_F(ScreensTest, AViewerOpensCategoriesReadOnlyAndCreatesNone) {
    setPublic("sys_liv", 3);
    type("NEW");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    type("BOT");
    keys({K_PGDN, K_ESC, K_ESC});
    runProgram("Categ_comp");
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("Inserimento non abilitato."), std::string::npos);
    EXPECT_EQ(seasonRows("KS_CAT_C", "S26", {"COD"}), (std::vector<std::string>{"BOT", "ZIP"}));
}

TEST_F(ScreensTest, ANewComponentIsKindACAndASaveRewritesTheNotesOfItsModelRows) {
    type("NEWC");
    keys({K_PGDN, K_PGDN});
    type("B10");
    keys({K_PGDN, K_PGDN});
    keys({K_ESC});
    runProgram("comp_ins");
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD", "CMP_TIPO", "CAT_COD"}).back(), "NEWC|AC|");
    EXPECT_EQ(seasonRows("KS_MOD_R", "S26", {"COMP_COD", "NOTE"})[0], "B10|BOT |BOTT  |Bottone 10 mm");
    EXPECT_EQ(seasonRows("KS_MOD_R", "W25", {"NOTE"}), (std::vector<std::string>{"nota B10"}));
}

TEST_F(ScreensTest, TheRightsRowOfComponentsDoesNotLetAViewerCreate) {
    setPublic("sys_liv", 3);
    makeTable("Z_GRUPPI", {{{"VALORE", "COMPONENTI"}, {"G2", 1}}});
    type("NEWC");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("comp_ins");
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD"}).size(), 3u);
    EXPECT_EQ(ui::sysLiv(), 3);
}

TEST_F(ScreensTest, AComponentThatAModelUsesIsNotDeleted) {
    type("B10");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    type("B12");
    keys({K_PGDN, K_F3});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    runProgram("comp_ins");
    ASSERT_EQ(boxTexts().size(), 3u);
    EXPECT_NE(boxTexts()[1].find("il componente B10 e' usato nel modello GIACCA."), std::string::npos);
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD"}), (std::vector<std::string>{"B10", "Z20"}));
}

TEST_F(ScreensTest, ACloneTakesTheSourcesFieldsAndRowsAndEscTakesThemAwayAgain) {
    type("NUOVO");
    keys({K_TAB});
    type("GIACCA");
    keys({K_PGDN, K_PGDN});   // the clone kept
    type("ALTRO");
    keys({K_TAB});
    type("ABITO");
    keys({K_PGDN, K_ESC});    // a clone left
    keys({K_ESC});
    runProgram("Modelli");
    EXPECT_EQ(seasonRows("KS_MOD", "S26", {"COD", "DESCRIZ", "F_CHECK1"}),
              (std::vector<std::string>{"GIACCA|Giacca lino|X", "ABITO|Abito estivo|X", "NUOVO|Giacca lino|X"}));
    EXPECT_EQ(seasonRows("KS_MOD_R", "S26", {"MOD_COD", "COMP_COD", "QTA"}),
              (std::vector<std::string>{"GIACCA|B10|6", "ABITO|Z20|1", "GIACCA|Z20|1", "NUOVO|B10|6", "NUOVO|Z20|1"}));
    EXPECT_EQ(seasonRows("KS_MOD_R", "W25", {"MOD_COD"}).size(), 1u);
}

// The accounting details of a component or an article: the homogeneous
// category goes to the record's own field (CONTROVEN of a component, CODICEP
// of an article) on confirmation only; the answer is false when a value is
// left out or the form is left (the record put back as it was); a viewer
// changes nothing.
TEST_F(ScreensTest, AccountingDetailsWriteTheCategoryOnConfirmationOnly) {
    makeTable("KS_CTRV", {{{"CONTROVEN", "MAGL"}, {"DESCRIZ", "Maglieria"}}});
    makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Articolo uno"}, {"CODICEP", "OLD"}}});
    const struct {
        const char* alias;
        const char* field;    // where the category goes
        int level;
        bool weightToo;       // the weight typed as well
        int last;             // the key that ends the form
        bool answer;
        const char* category; // the field afterwards
        double weight;
    } cases[] = {
        {"KS_COMP", "CONTROVEN", 1, true, K_PGDN, true, "MAGL", 2},
        {"KS_COMP", "CONTROVEN", 1, true, K_ESC, false, "", 0},   // "Salvo i dati modificati?" No: put back
        {"Q_ARTICO", "CODICEP", 1, false, K_PGDN, false, "MAGL", 0},
        {"Q_ARTICO", "CODICEP", 3, false, K_ENTER, false, "OLD", 0},   // typing does nothing, Enter leaves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " level " + std::to_string(c.level) + " key " + std::to_string(c.last));
        setPublic("sys_liv", c.level);
        makeTable("KS_COMP", {comp("S26", "BOT", "B10", "Bottone 10 mm")});
        makeTable("Q_ARTICO", {{{"COD_ART", "ART1"}, {"DESCRIZ", "Articolo uno"}, {"CODICEP", "OLD"}}});
        type("MAGL");
        if (c.level == 1) {
            keys({K_ENTER});
            if (c.weightToo) type("2");
            keys({K_ENTER});
            type("3");
            keys({K_ENTER});
            type("4");
        }
        keys({c.last});
        if (c.last == K_ESC && c.level == 1) hl.answer(Answer::No);
        ASSERT_TRUE(ui::GSelect(c.alias));
        table::WorkArea& w = *table::current();
        w.goTop();
        ASSERT_TRUE(w.rlock());
        const bool answer = kesmo::haberdashery::comp_dett("Componente", "B10       ");
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(base::Trim(w.fieldGet(c.field).text()), c.category);
        EXPECT_EQ(w.fieldGet("PESO").number(), c.weight);
        w.unlock();
        table::closeAll();
    }
}

// A component a model row already names, made and left with Esc: taken back
// (a model written first names components not on file yet); made and then
// the workstation killed on its screen: the next start takes the blank
// component back.
TEST_F(ScreensTest, ANewComponentAModelNamesIsTakenBackByEscOrAfterAKill) {
    masters::registerNewCodeRecovery();
    appendRows("KS_MOD_R", {row("S26", "ABITO", "N30", 2)});
    type("N30");
    keys({K_PGDN, K_ESC, K_ESC});
    runProgram("comp_ins");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD"}), (std::vector<std::string>{"B10", "Z20", "B12"}));

    table::closeAll();
    ASSERT_TRUE(testsupport::runUntilKilled([&](testsupport::KillingFileSystem&) {
        event::hotKeys().bind(K_F12, [](const base::Value&, const base::Value&, event::EventTarget*) -> base::Value {
            std::raise(SIGKILL);
            return {};
        });
        type("N30");
        keys({K_PGDN, K_F12});
        runProgram("comp_ins");
    }));
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD"}).size(), 4u);
    shell::recoverIntents({}, {}, false);
    table::closeAll();
    EXPECT_EQ(seasonRows("KS_COMP", "S26", {"COD"}), (std::vector<std::string>{"B10", "Z20", "B12"}));
}
