// The transport-document print dialog: its defaults and Esc, the graphic
// letter with the Email box getting the PDF printer, and the entry screen's
// document key left as the dialog chose it.
#include "ddt_fixture.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/transport_prints.hpp"
#include "ui/toolkit_settings.hpp"

using namespace printtest;

TEST_F(DdtPrintTest, DialogProposesTheLastDocumentAndEscPrintsNothing) {
    std::string seen;
    probe([&] {
        seen = print::text("annobol") + "/" + print::text("num_bol") + " " + print::text("modulo") + "[" +
               print::text("xemail") + "] " + macro::variable("datax").date().dtos() + " " +
               std::to_string(print::text("orax").size());
    });
    keys({event::K_ESC});
    sales::prints::pr44xe();
    EXPECT_EQ(seen, "2026/000102 C[ ] 20260305 5");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
    ASSERT_NE(table::current(), nullptr);
    EXPECT_EQ(table::current()->order(), 1);
}

TEST_F(DdtPrintTest, GraphicLetterWithTheEmailBoxGetsThePdfPrinter) {
    std::vector<std::string> calls;
    macro::registerFunction("pr44xxe", [&](std::span<const base::Value> args) {
        calls.push_back((args.empty() ? std::string("-") : args[0].text()) + " " + print::text("annobol") +
                        print::text("num_bol") + print::text("xemail"));
        return base::Value(true);
    });
    keys({event::K_ENTER});
    type("101");
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("G");
    type("X");
    keys({event::K_PGDN});
    // "W" without the box: the print dialog asks, cancelled, nothing printed.
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("W");
    hl.answerPrinter(std::nullopt);
    keys({event::K_PGDN, event::K_ESC});
    sales::prints::pr44xe();
    EXPECT_EQ(calls, (std::vector<std::string>{"QuivoPDF 2026000101X"}));
    EXPECT_EQ(ui::sysOPS(), nullptr);
    EXPECT_TRUE(hl.prints().jobs().empty());
    EXPECT_EQ(hl.prints().dialogs().size(), 1u);
}

TEST_F(DdtPrintTest, FromTheEntryScreenItsKeyKeepsTheDialogsChoice) {
    macro::PrivateScope entry;
    entry.declare("annobol", std::string("2025"));
    entry.declare("num_bol", std::string("000042"));
    keys({event::K_ENTER});
    type("12");
    keys({event::K_ENTER, event::K_ESC});
    sales::prints::pr44xe();
    // Numero filled to six digits; the screen's variables hold the dialog's values.
    EXPECT_EQ(print::text("annobol"), "2026");
    EXPECT_EQ(print::text("num_bol"), "000012");
    EXPECT_FALSE(macro::variableExists("przddt"));
}
