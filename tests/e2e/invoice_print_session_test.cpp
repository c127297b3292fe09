// A session of the real program under a virtual X display through the
// invoice print: two invoices put in the tables first, then Vendite > Stampa
// Documenti > Stampa Fatture, a range typed, the plain-paper layout into the
// user's print file, the file handed to the desktop's opener. The opener is
// a script on the program's PATH that notes what it was given, in a desktop
// session (elsewhere prints show in the program's own viewer). The graphic
// layout from the same entry, written as a PDF and mailed.
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"
#include "support/books_check.hpp"

using namespace e2e;
using base::Value;

namespace {

// A new data folder: the firm with `company`'s fields, VAT 22 and the customer ROSSI
// (with `customer`'s fields too); stand-in programs on the program's PATH.
class InvoicePrintSession : public SessionTest {
protected:
    void firm(const Fields& company, const Fields& customer) {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([&] {
            Fields c{{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}};
            c.insert(c.end(), company.begin(), company.end());
            appendRow("Q_TABE01", c, true);
            appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
            Fields r{{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}};
            r.insert(r.end(), customer.begin(), customer.end());
            appendRow("Q_CLIENT", r);
        });
    }
    // An invoice of ROSSI with `rows` rows of `article`, `qty` at `price`, its
    // amounts and due rows made from them.
    void invoice(const char* num, int rows, const std::string& article, const std::string& what, double qty,
                 double price) {
        inData([&] {
            appendRow("Q_FATTUR", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(num)}, {"TIPO", Value("C")},
                                   {"CODICE", Value("ROSSI")}, {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 2))}});
            for (int i = 1; i <= rows; ++i) {
                const std::string n = rows > 1 ? " " + base::StrZero(i, 3) : std::string();
                appendRow("Q_RIFATT", {{"ANNOFAT", Value("2026")}, {"NUM_FAT", Value(num)}, {"ITEM", Value(i)},
                                       {"TIPOREG", Value("A")}, {"COD_ART", Value(article + base::Trim(n))},
                                       {"DESCRIZ", Value(what + n)}, {"QUANTIT", Value(qty)}, {"PREZZO", Value(price)},
                                       {"COD_IVA", Value("22")}});
            }
            indexTables();
            testsupport::settleDocuments();  // its amounts and due rows, as its save makes them
        });
    }
    // A program `name` on the program's PATH running `script`, where $out
    // names the file it may write; that file's path.
    std::string standIn(const std::string& name, const std::string& script) {
        const std::string out = (bin_ / (name + ".out")).string();
        testsupport::writeFile(bin_ / name, "#!/bin/sh\nout='" + out + "'\n" + script + "\n");
        fs::permissions(bin_ / name, fs::perms::owner_all);
        return out;
    }
    void startWithStandIns(const std::string& log, std::vector<std::string> env = {}) {
        const char* path = std::getenv("PATH");
        env.push_back("PATH=" + bin_.str() + ":" + (path ? path : "/usr/bin:/bin"));
        start(log, env);
        ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    }
    // Vendite > Stampa Documenti > Stampa Fatture by their letters; the year
    // as proposed, the range typed, the letter typed (it fills its field and
    // moves on to the Email box).
    void printDialog(const std::string& from, const std::string& to, const std::string& letter) {
        keys({"alt+v", "s", "f"});
        ASSERT_TRUE(window("Stampa fatture")) << "invoice print not shown: " << titles();
        keys({"Return"});
        type(from);
        keys({"Return"});
        type(to);
        keys({"Return"});
        type(letter);
    }
    // Back on the dialog after its run: Esc closes it, then the program ends.
    void leaveDialog() {
        ASSERT_TRUE(window("Stampa fatture")) << titles();
        keys({"Escape"});
        ASSERT_TRUE(gone("Stampa fatture")) << titles();
        ASSERT_NO_FATAL_FAILURE(quit());
    }
    // Waits for `file` to be there.
    static bool arrives(const std::string& file) {
        return eventually([&] { return fs::exists(file); });
    }

    testsupport::TempDir bin_;
};

} // namespace

TEST_F(InvoicePrintSession, InvoicePrintFromTheMenuIntoTheUsersFile) {
    ASSERT_NO_FATAL_FAILURE(firm({{"MODSTA", Value("C")}}, {}));
    for (const char* num : {"000001", "000002"}) invoice(num, 1, "TRAPANO", "Trapano a percussione", 2, 89.9);
    const std::string opened = standIn("xdg-open", "echo \"$@\" >> \"$out\"");
    // A desktop session, whose opener the program hands its prints to.
    ASSERT_NO_FATAL_FAILURE(startWithStandIns("e2e_invoice_print.log", {"XDG_CURRENT_DESKTOP=GNOME"}));

    // The range 1 to 2 in the plain-paper layout; PgDn prints.
    ASSERT_NO_FATAL_FAILURE(printDialog("1", "2", "C"));
    screenshot("e2e_invoice_print.png");
    keys({"Next"});
    ASSERT_TRUE(arrives(opened)) << "the print file was not opened: " << titles();
    ASSERT_NO_FATAL_FAILURE(leaveDialog());

    const std::string file = testsupport::readFile(data_.path() / "FILE000.TXT");
    EXPECT_NE(file.find("FATTURA N.:000001/2026  DEL 02-03-2026  PAGINA : 01"), std::string::npos) << file;
    EXPECT_NE(file.find("FATTURA N.:000002/2026"), std::string::npos);
    EXPECT_NE(file.find("T.Fattura:      219,36"), std::string::npos);
    // The opener gets the clerk's own copy of the print file.
    EXPECT_EQ(strip(testsupport::readFile(opened)), testsupport::handedFile("FILE000.TXT").string());
}

// Invoices as two workstations leave them: invoice 1's rows 2 and 3 added
// after invoice 2 was stored, an invoice of 2025 saved last. The dialog
// proposes 2026 (the last invoice in key order, not the last record) and
// invoice 1 prints all its rows and their total.
TEST_F(InvoicePrintSession, AnInvoiceWithRowsAddedLaterPrintsThemAll) {
    ASSERT_NO_FATAL_FAILURE(firm({{"MODSTA", Value("C")}}, {}));
    inData([] {
        const auto head = [](const char* year, const char* num) {
            appendRow("Q_FATTUR", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value(num)}, {"TIPO", Value("C")},
                                   {"CODICE", Value("ROSSI")}, {"DAT_FAT", Value(base::Date::fromYmd(2026, 3, 2))}});
        };
        const auto row = [](const char* year, const char* num, int item, const char* what, double qty, double price) {
            appendRow("Q_RIFATT", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value(num)}, {"ITEM", Value(item)},
                                   {"TIPOREG", Value("A")}, {"COD_ART", Value("ART" + std::to_string(item))},
                                   {"DESCRIZ", Value(what)}, {"QUANTIT", Value(qty)}, {"PREZZO", Value(price)},
                                   {"COD_IVA", Value("22")}});
        };
        head("2026", "000001");
        row("2026", "000001", 1, "Tassello", 1, 10);
        head("2026", "000002");
        row("2026", "000002", 1, "Trapano a percussione", 2, 89.9);
        row("2026", "000001", 2, "Vite", 2, 15);
        row("2026", "000001", 3, "Rondella", 1, 20);
        head("2025", "000007");
        row("2025", "000007", 1, "Martello", 1, 5);
        indexTables();
        testsupport::settleDocuments();
    });
    const std::string opened = standIn("xdg-open", "echo \"$@\" >> \"$out\"");
    ASSERT_NO_FATAL_FAILURE(startWithStandIns("e2e_invoice_later_rows.log", {"XDG_CURRENT_DESKTOP=GNOME"}));

    ASSERT_NO_FATAL_FAILURE(printDialog("1", "2", "C"));
    screenshot("e2e_invoice_later_rows.png");
    keys({"Next"});
    ASSERT_TRUE(arrives(opened)) << "the print file was not opened: " << titles();
    ASSERT_NO_FATAL_FAILURE(leaveDialog());

    const std::string file = testsupport::readFile(data_.path() / "FILE000.TXT");
    const std::size_t first = file.find("FATTURA N.:000001/2026"), second = file.find("FATTURA N.:000002/2026");
    ASSERT_NE(first, std::string::npos) << file;
    ASSERT_NE(second, std::string::npos) << file;
    ASSERT_LT(first, second);
    const std::string one = file.substr(first, second - first);
    for (const char* what : {"Tassello", "Vite", "Rondella"}) EXPECT_NE(one.find(what), std::string::npos) << what;
    EXPECT_LT(one.find("Tassello"), one.find("Vite"));
    EXPECT_LT(one.find("Vite"), one.find("Rondella"));
    EXPECT_NE(one.find("T.Fattura:       73,20"), std::string::npos) << one;
    EXPECT_EQ(one.find("Trapano"), std::string::npos);
    EXPECT_EQ(file.find("Martello"), std::string::npos);
}

// Layout "G" with the Email box from the same menu entry: the invoice of
// three pages written as a PDF in the data folder's PDF folder, the path told,
// and the mail handed to the desktop's mail client, a stand-in that notes its
// argument vector.
TEST_F(InvoicePrintSession, GraphicInvoiceFromTheMenuWrittenAsPdfAndMailed) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(firm({{"MODSTA", Value("G")}, {"E_TEXT1", Value("Gentile cliente,")},
                                  {"E_TEXT2", Value("in allegato la fattura.")}},
                                 {{"HTTP", Value("rossi@example.it")}}));
    invoice("000001", 120, "L", "Listello", 1, 1.5);
    // One argument a line, each followed by "--"; the file whole or not at all.
    const std::string argv = standIn("xdg-email", "for a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"$out.part\"\n"
                                                  "mv \"$out.part\" \"$out\"");
    ASSERT_NO_FATAL_FAILURE(startWithStandIns("e2e_invoice_mail.log"));

    ASSERT_NO_FATAL_FAILURE(printDialog("1", "1", "G"));
    type("X");  // the Email box
    screenshot("e2e_invoice_mail.png");
    keys({"Next"});
    // The PDF's path told in a box.
    ASSERT_TRUE(window("Documento PDF")) << titles();
    screenshot("e2e_invoice_mail_told.png");
    keys({"Return"});
    ASSERT_TRUE(arrives(argv)) << "the mail client was not started: " << titles();
    ASSERT_NO_FATAL_FAILURE(leaveDialog());
    const fs::path pdf = data_.path() / "PDF" / "Fattura_2026_000001.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << titles();
    std::string body = base::Padr("Gentile cliente,", 103) + "\n" + base::Padr("in allegato la fattura.", 103);
    for (int i = 3; i <= 9; ++i) body += "\n" + std::string(103, ' ');
    std::string expected;
    for (const std::string& a : {std::string("--utf8"), std::string("--subject"), std::string("Invio Fattura_2026_000001"),
                                 std::string("--body"), body, std::string("--attach"),
                                 testsupport::handedFile(pdf.filename().string()).string(),
                                 std::string("rossi@example.it")})
        expected += a + "\n--\n";
    EXPECT_EQ(testsupport::readFile(argv), expected);
    // Three pages of 56, 56 and 8 rows, "segue ->" after the first two, the totals on the last.
    const auto [rc, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(rc, 0);
    std::vector<std::string> pages{""};
    for (const char c : text) {
        if (c == '\f') pages.emplace_back();
        else pages.back() += c;
    }
    ASSERT_EQ(pages.size(), 4u) << text;  // three pages, each ended by a form feed
    const std::string &p1 = pages[0], &p2 = pages[1], &p3 = pages[2];
    EXPECT_TRUE(p1.find("Rossi Srl") != std::string::npos && p1.find("000001/2026") != std::string::npos &&
                p1.find("01/03") != std::string::npos && p1.find("segue ->") != std::string::npos)
        << p1;
    EXPECT_TRUE(p2.find("02/03") != std::string::npos && p2.find("Listello 112") != std::string::npos) << p2;
    EXPECT_TRUE(p3.find("03/03") != std::string::npos && p3.find("Listello 120") != std::string::npos &&
                p3.find("Tot.Fattura") != std::string::npos && p3.find("219,60") != std::string::npos)
        << p3;
}
