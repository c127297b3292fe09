// The invoice print dialog as a clerk uses it: its defaults, printing twice,
// leaving at once, the graphic and HTML letters by name, and the call from
// invoice entry.
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "print/print_vars.hpp"
#include "prints_fixture.hpp"
#include "sales/prints/pr43xe.hpp"
#include "ui/toolkit_settings.hpp"

using namespace printtest;

TEST_F(InvoicePrintTest, TheDefaultRangeIsTheHighestInvoiceOfTheLatestYearInTheSeries) {
    struct Case {
        const char* serieft;
        const char* number;
    };
    for (const Case& k : {Case{"0", "000120"}, Case{" ", "100045"}, Case{"7", ""}}) {
        SCOPED_TRACE(k.serieft);
        company({{"SERIEFT", k.serieft}, {"MODSTA", "L"}});
        // The invoices of the folder: 900 of 2025, 120 and 100045 of 2026, a row each.
        std::vector<Row> heads, rows;
        for (const auto& [y, n] : {std::pair{2025, "000900"}, {2026, "000120"}, {2026, "100045"}}) {
            const std::string year = base::StrZero(y, 4);
            heads.push_back(header(year, n, {{"DAT_FAT", day(1, 3, y)}, {"CODICE", "ROSSI"}}));
            rows.push_back(line(year, n, 1, {{"DESCRIZ", "Riga"}, {"QUANTIT", 1}, {"PREZZO", 10}, {"COD_IVA", "22"}}));
        }
        makeTable("Q_FATTUR", heads);
        for (const char* t : {"Q_FATBOL", "Q_SCARIG"}) makeTable(t);
        makeTable("Q_RIFATT", rows);
        settleBooks();
        std::string seen;
        probe([&] {
            seen = print::text("annofat") + "/" + print::text("num_fat") + "-" + print::text("num_faz") + " " +
                   print::text("modulo") + print::text("xemail") + "|";
        });
        keys({event::K_ESC});
        sales::prints::pr43xe_menu();
        // No invoice of the series in the latest year: the range starts blank.
        const std::string year = *k.number ? "2026" : "    ";
        const std::string number = *k.number ? k.number : "      ";
        EXPECT_EQ(seen, year + "/" + number + "-" + number + " L |");
    }
    // Esc on the first pass prints nothing and leaves the invoices on their first tag.
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
    EXPECT_EQ(table::area("Q_FATTUR")->order(), 1);
}

TEST_F(InvoicePrintTest, ConfirmingAgainPrintsFromWhereTheRunEnded) {
    std::string after;
    keys({event::K_ENTER});
    type("1");
    keys({event::K_ENTER});
    type("3");
    keys({event::K_ENTER});
    type("C");
    keys({event::K_PGDN});
    probe([&] { after = print::text("num_fat") + "-" + print::text("num_faz"); });
    keys({event::K_PGDN, event::K_ESC});
    sales::prints::pr43xe_menu();
    // After the whole range the form shows its last number in both fields,
    // and the second run printed invoice 3 alone.
    EXPECT_EQ(after, "000003-000003");
    ASSERT_EQ(launcher.calls.size(), 2u);
    const std::string out = file("FILE007.TXT");
    EXPECT_EQ(out.find("FATTURA N.:000001"), std::string::npos);
    EXPECT_NE(out.find("FATTURA N.:000003/2026  DEL 20-03-2026  PAGINA : 01"), std::string::npos);
}

TEST_F(InvoicePrintTest, GraphicAndHtmlLettersRunTheirProgramsByName) {
    // "G" with the Email box: the graphic program gets the PDF printer and
    // reads the selection; then the page handle is none again.
    std::vector<std::string> calls;
    macro::registerFunction("pr43xxe", [&](std::span<const base::Value> args) {
        calls.push_back((args.empty() ? std::string("-") : args[0].text()) + " " + print::text("annofat") +
                        print::text("num_fat") + print::text("num_faz") + print::text("xemail"));
        return base::Value(true);
    });
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("G");
    type(" ");  // the Email box ticked
    keys({event::K_PGDN});
    // "W" asks for the printer: cancelled, nothing is printed and nothing
    // said. (The form shows again from its first field.)
    keys({event::K_ENTER, event::K_ENTER, event::K_ENTER});
    type("W");
    hl.answerPrinter(std::nullopt);
    keys({event::K_PGDN, event::K_ESC});
    sales::prints::pr43xe_menu();
    EXPECT_EQ(calls, (std::vector<std::string>{"QuivoPDF 2026000003000003X"}));
    EXPECT_EQ(ui::sysOPS(), nullptr);
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_TRUE(hl.prints().jobs().empty());
    EXPECT_EQ(hl.prints().dialogs().size(), 1u);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(InvoicePrintTest, FromInvoiceEntryTheCallersYearAndNumberStayAndTheDialogDoesNotRunTwice) {
    macro::PrivateScope entry;
    entry.declare("sfflg", true);
    entry.declare("annofat", std::string("2025"));
    entry.declare("num_fat", std::string("000042"));
    bool again = false;
    // Its own print key inside the dialog: a second dialog does not open.
    probe([&] {
        sales::prints::pr43xe();
        again = true;
    });
    keys({event::K_ESC});
    sales::prints::pr43xe();
    EXPECT_TRUE(again);
    EXPECT_EQ(print::text("annofat"), "2025");
    EXPECT_EQ(print::text("num_fat"), "000042");
}
