#include "dictionary/z_menu.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "shell/programs.hpp"
#include "shell/startup.hpp"
#include "shell_fixture.hpp"

TEST_F(ShellTest, StructureWriterRunsByNameWithItsMessage) {
    shell::registerEveryProgram({});
    makeTable("Z_INI");
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(macro::callFunction("CHECKDBF_CREA"), base::Value(true));
    const std::string listing = testsupport::readFile(dir_ / "ZZZ.txt");
    EXPECT_NE(listing.find("Z_INI"), std::string::npos);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Quivo");  // no internal name
    EXPECT_EQ(hl.messageBoxes()[0].text, "Struttura salvata in ZZZ.TXT!");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Information);

    // Every program the menu calls runs something: a program not built yet
    // says so in the message box.
    for (const std::string& name : dict::menuProgramNames(dict::sys_zMenu()))
        EXPECT_TRUE(macro::functionExists(name)) << name;
    const std::string standIn = "pr12";  // the VAT codes, not built yet
    hl.answer(window::Answer::Ok);
    macro::callFunction(standIn);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].text, "In costruzione\r\n\r\nQuesta voce non e' ancora disponibile.");
}

// The menu's entries "* ..." run cacca("In costruzione"): that text alone, in
// an information box.
TEST_F(ShellTest, ServiceEntriesNotBuiltShowTheirText) {
    shell::registerEveryProgram({});
    hl.answer(window::Answer::Ok);
    macro::CompileResult action = macro::compile("cacca(\"In costruzione\")");
    ASSERT_TRUE(action);
    EXPECT_EQ(action.expression().eval(), base::Value(true));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "In costruzione");
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Information);
}
