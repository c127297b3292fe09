// The test menu: the whole access code and full rights open the tools, one
// tool per run; the tools without a menu entry are reached by name from the
// program's code and never from a text the dictionary compiles.
#include <gtest/gtest.h>

#include <filesystem>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/repair/ks_test.hpp"
#include "customers/kesmo/repair/programs.hpp"
#include "platform/base/error.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "repair_fixture.hpp"
#include "shell/settings_store.hpp"
#include "support/station_ini.hpp"
#include "ui/form_stack.hpp"

namespace {

class TestMenuTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        ASSERT_TRUE(shell::SaveIni("SYSTEM", "ks_test", "K"));
    }
    // The form of a new code filled with `code` twice and confirmed.
    void chooseCode(const std::string& code) {
        type(code);
        keys({K_ENTER});
        type(code);
        keys({K_PGDN});
    }
    // The form filled: the code, then the choice typed over the first caption.
    void fill(const std::string& code, const std::string& choice = {}) {
        type(code);
        keys({K_ENTER});
        if (!choice.empty()) type(choice);
    }
};

TEST_F(TestMenuTest, TheWholeCodeInEitherCaseOpensTheTools) {
    struct Case {
        const char* entry;
        bool accepted;
    };
    for (const Case& c : {Case{"K", true}, Case{"k", true}, Case{"k       ", true}, Case{"", false},
                          Case{"KX", false}, Case{"kesmo", false}, Case{"X", false}})
        EXPECT_EQ(kesmo::repair::testCodeAccepted(c.entry), c.accepted) << "[" << c.entry << "]";
    // With no code set at the installation nothing opens them.
    ASSERT_TRUE(shell::SaveIni("SYSTEM", "ks_test", ""));
    EXPECT_FALSE(kesmo::repair::testCodeAccepted(""));
    EXPECT_FALSE(kesmo::repair::testCodeAccepted(" "));
}

TEST_F(TestMenuTest, AChosenToolRunsOnceAndAWrongCodeRunsNone) {
    // The stock check, left at once: the form "BAR_GIAC_ERR" is the sign it ran.
    fill("k", "4) ERRORI BARCODE");
    keys({K_PGDN});
    keys({K_ESC});
    EXPECT_EQ(kesmo::repair::ks_test(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(hl.messageBoxes().empty());

    struct Case {
        const char* code;
        const char* choice;
        const char* box;   // "" none
    };
    for (const Case& c : {Case{"KX", "4) ERRORI BARCODE", "Test Oxa: Password non corretta"},
                          Case{"", "2) DEL BARCODE", "Test Oxa: Password non corretta"},
                          Case{"KESMO", "6) BARCODE ASS -> ANN.", "Test Oxa: Password non corretta"}}) {
        const std::size_t seen = hl.messageBoxes().size();
        fill(c.code, c.choice);
        keys({K_PGDN});
        if (*c.box) hl.answer(Answer::Ok);
        EXPECT_EQ(kesmo::repair::ks_test(), base::Value(true)) << c.code;
        EXPECT_EQ(hl.scripted(), 0u) << c.code << " " << c.choice;   // no tool's form waited for keys
        ASSERT_EQ(hl.messageBoxes().size(), seen + (*c.box ? 1 : 0)) << c.code;
        if (*c.box) {
            EXPECT_EQ(boxTexts().back(), c.box);
        }
    }
    // A choice that is no caption opens the pick list; Esc there keeps the
    // caption the field had, and Esc closes the form: no box, no tool.
    fill("K", "9) ALTRO");
    keys({K_PGDN, K_ESC, K_ESC});
    kesmo::repair::ks_test();
    EXPECT_EQ(hl.scripted(), 0u);
    // Esc closes the form: no box, no tool.
    const std::size_t seen = hl.messageBoxes().size();
    fill("K", "4) ERRORI BARCODE");
    keys({K_ESC});
    kesmo::repair::ks_test();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(hl.messageBoxes().size(), seen);
}

// The code is kept as a digest: the clear row an older release left opens
// once and becomes one. Once chosen, a row blanked since (a DBF tool, an
// older settings table) opens nothing and is refused before the form; the
// administrator is asked for a new code, as for the first one where none was
// ever set.
TEST_F(TestMenuTest, TheCodeIsADigestThatABlankedRowDoesNotUndo) {
    EXPECT_TRUE(kesmo::repair::testCodeAccepted("k"));
    const std::string stored = shell::ReadIni("SYSTEM", "ks_test");
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_TRUE(kesmo::repair::testCodeAccepted("K"));
    EXPECT_FALSE(kesmo::repair::testCodeAccepted("X"));

    ASSERT_TRUE(shell::SaveIni("SYSTEM", "ks_test", ""));
    EXPECT_FALSE(kesmo::repair::testCodeAccepted(""));
    ASSERT_TRUE(shell::SaveIni("SYSTEM", "ks_test", "K"));  // in clear again: no longer taken
    EXPECT_FALSE(kesmo::repair::testCodeAccepted("K"));
    setPublic("sys_utnr", "001");
    hl.answer(Answer::Ok);
    EXPECT_EQ(kesmo::repair::ks_test(), base::Value(true));
    EXPECT_EQ(boxTexts().back(), "Test Oxa: Il codice di accesso e' stato cancellato\r\ndall'archivio delle "
                                 "impostazioni.\r\n\r\nChiedere all'amministratore del programma.");
    EXPECT_EQ(ui::formStackDepth(), 0u);

    // The administrator chooses another, which then opens the tools.
    setPublic("sys_utnr", "000");
    chooseCode("Z");
    EXPECT_EQ(kesmo::repair::ks_test(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(kesmo::repair::testCodeAccepted("z"));
    EXPECT_FALSE(kesmo::repair::testCodeAccepted("K"));

    // Where no code was ever set, the administrator is asked for the first.
    table::closeAll();
    makeTable("Z_INI");
    std::filesystem::remove(dir_ / "PASSWORD.LST");
    testsupport::StationIni fresh;
    chooseCode("Q");
    EXPECT_EQ(kesmo::repair::ks_test(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(kesmo::repair::testCodeAccepted("q"));
}

TEST_F(TestMenuTest, BelowFullRightsTheFormDoesNotOpen) {
    setPublic("sys_liv", 3);
    hl.answer(Answer::Ok);
    EXPECT_EQ(kesmo::repair::ks_test(), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(boxTexts().back(), "Test Oxa: Utente Non Abilitato.");
}

TEST_F(TestMenuTest, TheToolsAreReachedByNameFromCodeOnly) {
    // The menu's key reaches the test menu; none of its tools stands in the
    // registry a menu entry, a key binding or a dictionary text calls.
    EXPECT_TRUE(macro::functionExists("ks_test"));
    std::vector<std::string> names = kesmo::repair::toolNames();
    EXPECT_EQ(names, (std::vector<std::string>{"FIX_RIL", "FIXCOSTI", "ks_test_zap", "ord_for_st"}));
    for (const char* tool : {"DelBarCode", "fix_barcode", "bar_giac_err", "undupl_piazz", "FIX_DESCRIZ",
                             "checkbrowse"})
        names.emplace_back(tool);
    for (const std::string& name : names) {
        EXPECT_FALSE(macro::functionExists(name)) << name;
        const macro::CompileResult r = macro::compile(name + "()");
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_THROW(r.expression().eval(), base::RuntimeError) << name;
    }
    // By name from code: the cost repair asks first, and No changes nothing.
    hl.answer(Answer::No);
    EXPECT_EQ(kesmo::repair::runTool("fixcosti"), base::Value(true));
    EXPECT_EQ(hl.messageBoxes().back().title, "Costi");
    EXPECT_FALSE(kesmo::repair::runTool("DelBarCode").has_value());
}

} // namespace
