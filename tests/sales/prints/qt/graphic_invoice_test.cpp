// The graphic invoice layout "G" as a clerk meets it: the print dialog of the
// menu writes the PDF files (rendered back with poppler's tools and checked at
// key pixels and by their text), mails them through a stand-in mail client
// that records its argument vector, and prints on a queue of the private
// print service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "images.hpp"
#include "pdf_pages.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/macro/variables.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/prints_fixture.hpp"
#include "support/private_cups_main.hpp"
#include "support/required_tool.hpp"
#include "ui/mail_client.hpp"

namespace {

namespace fs = std::filesystem;
using pdftest::havePoppler;
using pdftest::pageText;
using pdftest::pages;

// Waits until `path` exists and holds something.
std::string waitFor(const fs::path& path) {
    for (int i = 0; i < 200; ++i) {
        std::error_code ec;
        if (fs::file_size(path, ec) > 0 && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testsupport::readFile(path);
}

// Page `page` of `pdf` rendered at 300 dots an inch, read at print cells of 14 x 32 units.
imagetest::Page rendered(const fs::path& pdf, int page, const fs::path& stem) {
    const std::string n = std::to_string(page);
    commandOutput("pdftoppm -r 300 -png -f " + n + " -l " + n + " -singlefile '" + pdf.string() + "' '" + stem.string() + "'");
    return imagetest::Page(stem.string() + ".png", 14, 32, 300);
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

} // namespace

class GraphicInvoiceTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        qtui::installPdfWriter();
        // The fixture's firm with a logo, the privacy lines and a mail text.
        fixture({{"STLOGO", "S"}, {"PRIVACY", "S"}, {"PRI1", "Informativa privacy"}, {"E_TEXT1", "Gentile cliente,"},
                 {"E_TEXT2", "in allegato la fattura."}});
        makeTable("Q_AGENTE", {{{"COD_AGE", "A01"}, {"DES_AGE", "Mario Agente"}}});
        appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "BIANCHI"}, {"RAG_SOC", "Bianchi Luigi"},
                                 {"INDIRIZ", "Via Po 9"}, {"LOCALIT", "Lodi"}, {"PROVINC", "LO"},
                                 {"COD_FIS", "55566677788"}, {"COD_IVA", "22"}, {"HTTP", "bianchi@example.it"}}});
        // Invoice 4 of two rows, invoice 5 of 120 rows, both of BIANCHI.
        appendRows("Q_FATTUR", {header("2026", "000004", {{"DAT_FAT", day(21, 3)}, {"CODICE", "BIANCHI"}, {"COD_PAG", "RIM"}}),
                                header("2026", "000005", {{"DAT_FAT", day(22, 3)}, {"CODICE", "BIANCHI"}, {"COD_PAG", "RIM"}})});
        std::vector<Row> rows{line("2026", "000004", 1, {{"COD_ART", "A1"}, {"DESCRIZ", "Chiave"}, {"QUANTIT", 1}, {"PREZZO", 5}, {"COD_IVA", "22"}}),
                              line("2026", "000004", 2, {{"COD_ART", "A2"}, {"DESCRIZ", "Pinza"}, {"QUANTIT", 0.5}, {"PREZZO", 7}, {"COD_IVA", "22"}})};
        for (int i = 1; i <= 120; ++i)
            rows.push_back(line("2026", "000005", i, {{"COD_ART", "L" + base::StrZero(i, 3)}, {"DESCRIZ", "Listello " + base::StrZero(i, 3)},
                                                      {"QUANTIT", 1}, {"PREZZO", 1}, {"COD_IVA", "22"}}));
        appendRows("Q_RIFATT", rows);
        settleBooks();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        ui::setMailClient({"xdg-email"});
        InvoicePrintTest::TearDown();
    }

    // The dialog of the menu on 2026 from..to in layout "G" with the Email box ticked.
    void mailInvoices(const std::string& from, const std::string& to, int boxes) {
        for (int i = 0; i < boxes; ++i) hl.answer(window::Answer::Ok);
        keys({event::K_ENTER});
        type(from);
        keys({event::K_ENTER});
        type(to);
        keys({event::K_ENTER});
        type("G");
        type("X");
        keys({event::K_PGDN, event::K_ESC});
        ASSERT_TRUE(macro::findFunction("pr43xe_menu"));
        macro::callFunction("pr43xe_menu");
    }
};

TEST_F(GraphicInvoiceTest, AMailedInvoiceIsAPdfWithItsFrameLogoRowsAndTotals) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    ASSERT_TRUE(imagetest::writeJpeg(dir_ / "logo.jpg", 400, 200, {200, 0, 0}));

    mailInvoices("1", "1", 1);
    const fs::path pdf = dir_ / "PDF" / "Fattura_2026_000001.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Five VAT codes: four in the summary box, the fifth on the summary page.
    EXPECT_EQ(pages(pdf), 2);
    // ROSSI has no address: told, not mailed.
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_TRUE(has(hl.messageBoxes().back().text, "Il cliente ROSSI non ha un indirizzo e-mail"));
    EXPECT_TRUE(launcher.calls.empty());

    const std::string text = pageText(pdf, 1);
    for (const char* s : {"SPETT.LE", "Rossi Costruzioni Srl", "Bergamo BG", "Cod. Cliente: ROSSI", "Fattura N.",
                          "000001/2026", "15-03-2026", "A01 Mario Agente", "01/02", "Partita Iva 09876543210",
                          "Codice Fiscale RSSMRA80A01A794X", "Viti inox M6x40", "confezione da 100", "10,00+ 5,00",
                          "Riferimento Documento di Trasporto", "000101 02-03-2026 /", "Contributo ambientale assolto",
                          "Iva 22%", "Ri.Ba. 30/60 gg", "IT60X0542811101000000123456", "Scadenza",
                          "172,89 30-04-2026", "185,10 31-05-2026", "Informativa privacy", "Totale", "Euro",
                          "Riga d'ordine non evasa"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    // The logo takes the heading's place; the accompanying invoice's due date
    // is not printed (the order row without quantity is, as quantity 1).
    EXPECT_FALSE(has(text, "Ferramenta Bianchi"));
    EXPECT_FALSE(has(text, "999,99"));
    EXPECT_FALSE(has(text, "segue ->"));

    const imagetest::Page page = rendered(pdf, 1, dir_ / "fattura");
    if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) {
        // The page, and the tables of the fixture for a session of the program.
        fs::copy_file(dir_ / "fattura.png", std::string(dump) + ".png");
        fs::copy(dir_.path(), std::string(dump) + "_data", fs::copy_options::recursive);
    }
    ASSERT_TRUE(page.ok());
    const imagetest::Rgb red = page.at(7, 30);  // inside the logo's rectangle
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 80);
    EXPECT_EQ(page.at(31.6, 24), (imagetest::Rgb{204, 204, 204}));  // the row table's heading band
    EXPECT_TRUE(page.inkNear(45, 26));    // the column line between code and description
    EXPECT_TRUE(page.inkNear(20, 150 - 70));  // the customer box's left edge
    EXPECT_FALSE(page.inkNear(45, 22));  // an empty cell of the row table
}

TEST_F(GraphicInvoiceTest, ASummaryPastItsBoxGoesOnASummaryPageCountedInThePages) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    // Invoice 6 of ROSSI: a row at each of the six VAT codes (the stamp at
    // its duty) and the eight instalments of its terms (month ends from 30
    // to 150 days, the sixth on falling due with the fifth), the last what
    // the others leave of 558,00, its rows stored among invoice 1's.
    appendRows("Q_TABE02", {{{"COD_PAG", "RB8"}, {"DES_PAG", "Ri.Ba. 8 rate"}, {"TIPOP", "R"}, {"NRIM", 8},
                             {"GG1", 30}, {"GG2", 60}, {"GG3", 90}, {"GG4", 120}, {"GG5", 150}}});
    appendRows("Q_FATTUR", {header("2026", "000006", {{"DAT_FAT", day(23, 3)}, {"CODICE", "ROSSI"}, {"COD_PAG", "RB8"}})});
    const char* codes[] = {"22", "10", "04", "E15", "N1", "20"};
    std::vector<Row> rows, dues;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(line("2026", "000006", i + 1, {{"COD_ART", "C" + std::to_string(i)}, {"DESCRIZ", "Voce " + std::to_string(i)},
                                                      {"QUANTIT", 1}, {"PREZZO", i == 3 ? 2 : 100}, {"COD_IVA", codes[i]}}));
        rows.push_back(line("2026", "000001", 20 + i, {{"TIPOREG", "C"}, {"DESCRIZ", "Nota"}}));
    }
    const base::Date scad[] = {day(30, 4), day(31, 5), day(30, 6), day(31, 7), day(31, 8)};
    for (int i = 1; i <= 8; ++i) dues.push_back(due("000006", i, "FT", scad[std::min(i, 5) - 1], 10.0 * i));
    appendRows("Q_RIFATT", rows);
    appendRows("Q_SCARIG", dues);
    settleBooks();

    mailInvoices("6", "6", 1);
    const fs::path pdf = dir_ / "PDF" / "Fattura_2026_000006.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pages(pdf), 2);
    if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) fs::copy_file(pdf, std::string(dump) + "_summary.pdf");
    const std::string first = pageText(pdf, 1), second = pageText(pdf, 2);
    // The box holds four codes in code order; the payment row five due dates.
    for (const char* s : {"01/02", "Iva 4%", "Iva 10%", "Iva 20%", "Iva 22%", "Tot.Imponibile", "10,00 30-04-2026",
                          "50,00 31-08-2026"})
        EXPECT_TRUE(has(first, s)) << s << "\n" << first;
    for (const char* s : {"Esente art.15", "Non imponibile art.8", "60,00 31-08-2026", "Riepilogo Iva"})
        EXPECT_FALSE(has(first, s)) << s << "\n" << first;
    for (const char* s : {"Fattura N. 000006/2026 - Riepilogo Iva", "02/02", "Esente art.15", "Non imponibile art.8",
                          "60,00 31-08-2026", "70,00 31-08-2026", "278,00 31-08-2026"})
        EXPECT_TRUE(has(second, s)) << s << "\n" << second;
    EXPECT_FALSE(has(second, "50,00 31-08-2026"));
}

// An invoice of charges alone: its one page has the heading and the
// customer's blocks over the empty table, and its totals.
TEST_F(GraphicInvoiceTest, AnInvoiceWithoutRowsHasItsPageHeading) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    appendRows("Q_FATTUR", {header("2026", "000006", {{"DAT_FAT", day(23, 3)}, {"CODICE", "ROSSI"}, {"COD_PAG", "RIM"},
                                                      {"SPESETR", 13}})});
    testsupport::leavesBrokenBooks("an invoice of charges alone, as no save leaves one, for its page over an empty table",
                                   "fattura 2026000006: numerata senza righe");
    settleBooks();
    mailInvoices("6", "6", 1);
    const fs::path pdf = dir_ / "PDF" / "Fattura_2026_000006.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pages(pdf), 1);
    const std::string text = pageText(pdf, 1);
    for (const char* s : {"SPETT.LE", "Rossi Costruzioni Srl", "Fattura N.", "000006/2026", "23-03-2026", "01/01",
                          "Partita Iva 09876543210", "Trasporto", "13,00", "Tot.Fattura"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
}

TEST_F(GraphicInvoiceTest, EachCustomerIsMailedItsOwnInvoicesOnce) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    // A stand-in mail client: it writes its arguments, one a line.
    const fs::path client = dir_ / "mailclient.sh", argv = dir_ / "argv.txt";
    testsupport::writeFile(client, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > '" +
                                       argv.string() + "'\n");
    fs::permissions(client, fs::perms::owner_all);
    ui::setMailClient({client.string()});
    devices::ProcessLauncher* recording = devices::setProcessLauncher(nullptr);  // the real programs

    mailInvoices("3", "5", 2);
    devices::setProcessLauncher(recording);
    // VERDI has no address; BIANCHI gets invoices 4 and 5 in one PDF.
    const fs::path verdi = dir_ / "PDF" / "Fattura_2026_000003_VERDI.pdf";
    const fs::path bianchi = dir_ / "PDF" / "Fatture_2026_000004-000005_BIANCHI.pdf";
    ASSERT_TRUE(fs::exists(verdi));
    ASSERT_TRUE(fs::exists(bianchi));
    EXPECT_EQ(pages(verdi), 1);
    EXPECT_FALSE(has(pageText(verdi, 1), "Bianchi Luigi"));
    // Invoice 4 on one page; invoice 5 of 120 rows on 56 + 56 + 8.
    ASSERT_EQ(pages(bianchi), 4);
    EXPECT_TRUE(has(pageText(bianchi, 1), "000004/2026"));
    EXPECT_FALSE(has(pageText(bianchi, 1), "Verdi Mario"));
    const std::string p2 = pageText(bianchi, 2), p3 = pageText(bianchi, 3), p4 = pageText(bianchi, 4);
    EXPECT_TRUE(has(p2, "01/03") && has(p2, "segue ->") && has(p2, "Listello 056") && !has(p2, "Listello 057")) << p2;
    EXPECT_TRUE(has(p3, "02/03") && has(p3, "segue ->") && has(p3, "Listello 112")) << p3;
    EXPECT_TRUE(has(p4, "03/03") && !has(p4, "segue ->") && has(p4, "Listello 120") && has(p4, "Tot.Fattura")) << p4;

    const std::string recorded = waitFor(argv);
    std::string expectedBody = base::Padr("Gentile cliente,", 103) + "\n" + base::Padr("in allegato la fattura.", 103);
    for (int i = 3; i <= 9; ++i) expectedBody += "\n" + std::string(103, ' ');
    std::string expected;
    for (const std::string& a : {client.string(), std::string("--utf8"), std::string("--subject"),
                                 std::string("Invio Fatture_2026_000004-000005_BIANCHI"), std::string("--body"),
                                 expectedBody, std::string("--attach"), testsupport::handedFile(bianchi.filename().string()).string(),
                                 std::string("bianchi@example.it")})
        expected += a + "\n--\n";
    EXPECT_EQ(recorded, expected);
    // Told: the path of each PDF, and the customer without address.
    int told = 0;
    for (const auto& box : hl.messageBoxes())
        if (box.title == "Documento PDF") ++told;
    EXPECT_EQ(told, 2);
}

TEST_F(GraphicInvoiceTest, APrintOnAQueueOfThePrintServiceArrivesAsAJob) {
    QUIVO_REQUIRE_TOOL(privateCups().ok(), "no private print service: " << privateCups().why());
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    qtui::QtPrintService cups;
    prn::PrintService* recorder = prn::setPrintService(&cups);
    const fs::path out = dir_ / "fatture.out";
    ASSERT_TRUE(privateCups().addQueue("Fatture", out.string()));
    {
        macro::PrivateScope scope;
        scope.declare("annofat", std::string("2026"));
        scope.declare("num_fat", std::string("000003"));
        scope.declare("num_faz", std::string("000003"));
        scope.declare("stlogo", std::string(" "));
        scope.declare("xemail", std::string(" "));
        const std::vector<base::Value> args{base::Value("Fatture")};
        EXPECT_TRUE(macro::callFunction("pr43xxe", args).logical());
    }
    prn::setPrintService(recorder);
    const std::string job = waitFor(out);
    ASSERT_EQ(job.substr(0, 5), "%PDF-");
    testsupport::writeFile(dir_ / "job.pdf", job);
    const std::string text = pageText(dir_ / "job.pdf", 1);
    EXPECT_TRUE(has(text, "Verdi Mario")) << text;
    EXPECT_TRUE(has(text, "Ferramenta Bianchi"));  // no logo: the company heading
    EXPECT_TRUE(privateCups().idle());
}

// The layouts chosen in the dialog print on the printer the print dialog
// gives: the PDF file target, or a printer of the recorder.
class DialogLayoutTest : public GraphicInvoiceTest {
protected:
    // The dialog of the menu on 2026 from..to in layout `letter`, printed on `printer`.
    void printInvoices(const std::string& letter, const std::string& from, const std::string& to,
                       const std::string& printer) {
        hl.answerPrinter(window::PrinterChoice{printer, 1});
        keys({event::K_ENTER});
        type(from);
        keys({event::K_ENTER});
        type(to);
        keys({event::K_ENTER});
        type(letter);
        keys({event::K_PGDN, event::K_ESC});
        macro::callFunction("pr43xe_menu");
    }
    // The same on the PDF file target of the print dialog: the file written.
    fs::path printToPdf(const std::string& letter, const std::string& from, const std::string& to) {
        hl.prints().addPrinter(prn::kPdfPrinter, prn::a4Sheet(prn::Orientation::Portrait));
        printInvoices(letter, from, to, prn::kPdfPrinter);
        return dir_ / "PDF" / "Fatture.pdf";
    }
    // The texts of page `page` of the last recorded job, in the order drawn,
    // each with its print row (from the top, in rows of 32 units).
    std::vector<std::pair<double, std::string>> texts(std::size_t page) {
        std::vector<std::pair<double, std::string>> out;
        const auto& job = *hl.prints().jobs().back();
        if (page >= job.pages.size()) return out;
        const double h = job.surface->pageSize().h;
        for (const auto& c : job.pages[page])
            if (c.op == headless::Op::Text) out.emplace_back((h - c.points[0].y) / 32, base::Alltrim(c.text));
        return out;
    }
    // The row of the first text `what` on page `page`; -1 when none.
    double rowOf(std::size_t page, const std::string& what) {
        for (const auto& [row, t] : texts(page))
            if (t == what) return row;
        return -1;
    }
};

TEST_F(DialogLayoutTest, SequentialInvoiceBreaksAfterRow66AndEndsWithItsTotals) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    const fs::path pdf = printToPdf("W", "1", "5");
    ASSERT_TRUE(fs::exists(pdf));
    // Invoices 1, 3 and 4 on a page each, invoice 5 of 120 rows on four
    // (33 rows a page, from row 35 to 67).
    ASSERT_EQ(pages(pdf), 7);
    const std::string first = pageText(pdf, 1);
    for (const char* s : {"Ferramenta Bianchi", "SPETT.LE", "Rossi Costruzioni Srl", "P.IVA 09876543210",
                          "C.FIS RSSMRA80A01A794X", "Fattura N.000001", "del 15-03-2026", "Pagina : 01",
                          "Rif.Ddt :", "000101 02-03-2026/", "Codice Articolo", "Viti inox M6x40", "21,37",
                          "Scadenza:", "172,89 30-04-2026", "Imponibile Merce", "Iva 22%", "Tot.Fattura:", "357,99",
                          "Pagamento : Ri.Ba. 30/60 gg", "ABI:05034", "Contributo ambientale assolto",
                          "Informativa privacy", "Riga d'ordine non evasa"})
        EXPECT_TRUE(has(first, s)) << s << "\n" << first;
    const std::string p4 = pageText(pdf, 4), p7 = pageText(pdf, 7);
    EXPECT_TRUE(has(p4, "Fattura N.000005") && has(p4, "Pagina : 01") && has(p4, "Listello 033")) << p4;
    EXPECT_FALSE(has(p4, "Listello 034"));
    EXPECT_TRUE(has(p4, "Imponibile Merce")) << p4;  // the foot of a full page
    EXPECT_FALSE(has(p4, "Tot.Fattura:"));
    EXPECT_TRUE(has(p7, "Pagina : 04") && has(p7, "Listello 120") && has(p7, "Tot.Fattura:")) << p7;

    const imagetest::Page page = rendered(pdf, 4, dir_ / "w");
    ASSERT_TRUE(page.ok());
    EXPECT_TRUE(page.inkNear(50, 18.3));    // a vertical rule of the row table
    EXPECT_FALSE(page.inkNear(50, 10));     // the code column between rules
}

TEST_F(DialogLayoutTest, SequentialClosingBlocksThatDoNotFitGoToTheNextPage) {
    // A printable area 250 mm high: 78 rows. Invoice 3's thirty rows end on
    // row 64, where the closing blocks would run past the foot of the page.
    prn::PaperInfo small{{2100, 2600}, 50, 50, 2050, 2550};
    hl.prints().addPrinter("Piccola", small);
    printInvoices("W", "3", "3", "Piccola");
    ASSERT_FALSE(hl.prints().jobs().empty());
    const auto& job = *hl.prints().jobs().back();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(rowOf(0, "Articolo n. 30"), 64);
    EXPECT_EQ(rowOf(0, "Tot.Fattura:"), -1);
    EXPECT_EQ(rowOf(0, "Imponibile Merce      Imposta   Cod.iva  Descrizione Iva"), 70);  // the foot of page 1
    EXPECT_EQ(rowOf(1, "Pagina : 02"), 28);
    EXPECT_EQ(rowOf(1, "Codice Articolo"), 32);
    // The summary moves up so that the privacy notice still ends on the page.
    EXPECT_EQ(rowOf(1, "Imponibile Merce"), 61);
    EXPECT_EQ(rowOf(1, "Tot.Fattura:"), 68);
    EXPECT_EQ(rowOf(1, "Informativa privacy"), 75);
}

// The transport-document layouts, run by name with the selection the
// transport-document print dialog sets: document 000123 of 2026 for BIANCHI
// with `rows` one-line rows.
class GraphicDdtTest : public DialogLayoutTest {
protected:
    void document(int rows) {
        makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000123"}, {"DAT_BOL", day(5, 3)}, {"TIPO", "C"},
                               {"CODICE", "BIANCHI"}, {"CAUSALE", "Vendita"}, {"DESTINA", "Cantiere Nord"},
                               {"DESINDI", "Via Emilia 4"}, {"DESLOCA", "Lodi"}, {"DESPROV", "LO"},
                               {"TRASPOR", "V"}, {"VETTORE", "Corriere Veloce Spa"}, {"ASPETTO", "Scatole"},
                               {"NCOLLI", 5}, {"PESO", 12.5}, {"PESO2", 11}, {"RESA", "Franco"}}});
        std::vector<Row> lines;
        for (int i = 1; i <= rows; ++i)
            lines.push_back({{"ANNOBOL", "2026"}, {"NUM_BOL", "000123"}, {"ITEM", i}, {"TIPOREG", "A"},
                             {"COD_ART", "B" + base::StrZero(i, 3)}, {"DESCRIZ", "Bullone " + base::StrZero(i, 3)},
                             {"UNIMIS", "PZ"}, {"QUANTIT", 4}, {"PREZZO", 0.5}, {"COD_IVA", "22"}, {"SCONTO", 10}});
        makeTable("Q_RIBOLL", lines);
    }
    base::Value run(const char* program, const std::string& przddt, const std::string& xemail,
                    std::vector<base::Value> args = {}) {
        macro::PrivateScope scope;
        scope.declare("annobol", std::string("2026"));
        scope.declare("num_bol", std::string("000123"));
        scope.declare("przddt", przddt);
        scope.declare("stlogo", std::string(" "));
        scope.declare("datax", day(6, 3));
        scope.declare("orax", std::string("08/30"));
        scope.declare("xemail", xemail);
        return macro::callFunction(program, args);
    }
};

TEST_F(GraphicDdtTest, TableStyleDocumentIsMailedAsPdfWithTheTransportBlockOnItsLastPage) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    document(60);
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(run("pr44xxe", "S", "X", {base::Value(std::string("QuivoPDF"))}).logical());
    const fs::path pdf = dir_ / "PDF" / "DDT 2026_000123.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // 60 lines: 56 on the first page, 4 on the last, under the transport block.
    ASSERT_EQ(pages(pdf), 2);
    const std::string p1 = pageText(pdf, 1), p2 = pageText(pdf, 2);
    for (const char* t : {"Cessionario", "Bianchi Luigi", "Destinazione", "Cantiere Nord", "Doc.DDT Num.", "000123",
                          "05-03-2026", "Franco", "01/02", "segue ->", "Bullone 056", "0,50", "10,00", "4,000"})
        EXPECT_TRUE(has(p1, t)) << t << "\n" << p1;
    EXPECT_FALSE(has(p1, "Bullone 057"));
    EXPECT_FALSE(has(p1, "Incaricato del trasporto"));
    for (const char* t : {"02/02", "Bullone 060", "Incaricato del trasporto:", "Vettore", "Corriere Veloce Spa",
                          "Scatole", "005", "12.50", "11.00", "06-03-2026", "08/30", "Firma del conducente",
                          "Informativa privacy"})
        EXPECT_TRUE(has(p2, t)) << t << "\n" << p2;
    EXPECT_FALSE(has(p2, "segue ->"));
    const imagetest::Page last = rendered(pdf, 2, dir_ / "ddt");
    if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) fs::copy_file(dir_ / "ddt.png", std::string(dump) + "_ddt.png");
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.at(92 - 24 + 3, 150 - 70 + 0.3), (imagetest::Rgb{203, 204, 204}));  // the driver's signature frame
    EXPECT_EQ(last.at(92 - 24 + 3, 150 - 30), (imagetest::Rgb{255, 255, 255}));        // inside it
    EXPECT_TRUE(last.inkNear(92 - 24 + 5, 20));  // the line under the carrier lines
    // One mail to the party, the PDF attached.
    ASSERT_EQ(launcher.calls.size(), 1u);
    const std::vector<std::string>& argv = launcher.calls[0].argv;
    ASSERT_GE(argv.size(), 8u);
    EXPECT_EQ(argv[3], "Invio DDT 2026_000123");
    EXPECT_EQ(argv[argv.size() - 2], testsupport::handedFile(pdf.filename().string()).string());
    EXPECT_EQ(argv.back(), "bianchi@example.it");
}

TEST_F(GraphicDdtTest, SequentialDocumentBreaksAfterRow66AndEndsWithTheCarrierFooter) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    document(31);
    hl.prints().addPrinter(prn::kPdfPrinter, prn::a4Sheet(prn::Orientation::Portrait));
    hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
    run("pr44wxe", "N", " ");
    const fs::path pdf = dir_ / "PDF" / "DDT 2026_000123.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pages(pdf), 2);  // 31 rows fill rows 37 to 67: the footer on a second page
    const std::string p1 = pageText(pdf, 1), p2 = pageText(pdf, 2);
    for (const char* t : {"Ferramenta Bianchi", "Destinazione", "Cessionario", "Bianchi Luigi",
                          "Doc. DDT Num.000123", "Pagina : 01", "Porto : Franco", "Bullone 031", "4,000"})
        EXPECT_TRUE(has(p1, t)) << t << "\n" << p1;
    EXPECT_FALSE(has(p1, "0,50"));  // no prices
    EXPECT_FALSE(has(p1, "Incaricato del trasporto"));
    for (const char* t : {"Documento N. 000123", "Pagina : 02", "Incaricato del trasporto: Vettore",
                          "N.colli : 005", "12.50", "06-03-2026", "08/30", "Firma del cessionario",
                          "Informativa privacy"})
        EXPECT_TRUE(has(p2, t)) << t << "\n" << p2;
    EXPECT_FALSE(has(p2, "Bullone"));
}

TEST_F(DialogLayoutTest, TwoCopiesOfTheInvoiceOnEachLandscapeSheet) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    const fs::path pdf = printToPdf("2", "4", "5");
    ASSERT_TRUE(fs::exists(pdf));
    // Landscape A4: 65 rows, 35 lines a page (20 on the last): invoice 4 on
    // one sheet, invoice 5 of 120 lines on 35 + 35 + 35 + 15.
    ASSERT_EQ(pages(pdf), 5);
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    };
    const std::string p1 = pageText(pdf, 1), p2 = pageText(pdf, 2), p5 = pageText(pdf, 5);
    for (const char* t : {"Bianchi Luigi", "0/00004/2026", "01/01", "Chiave", "Totale Fattura", "Ferramenta Bianchi"})
        EXPECT_EQ(count(p1, t), 2) << t << "\n" << p1;
    // Half a piece for 3,50: the unit cost is the amount over the quantity.
    EXPECT_EQ(count(p1, "7,00"), 2) << p1;
    EXPECT_EQ(count(p2, "segue ->"), 2) << p2;
    EXPECT_EQ(count(p2, "01/04"), 2);
    EXPECT_EQ(count(p5, "04/04"), 2) << p5;
    EXPECT_EQ(count(p5, "segue ->"), 0);
    EXPECT_EQ(count(p5, "Listello 120"), 2);

    // The company heading of ten lines stays in the rows above the heading
    // area, clear of the document block ("Fattura N." on row 10).
    const std::vector<pdftest::WordBox> last = pdftest::wordBoxes(pdf, 1, "MI-123456"),
                                        doc = pdftest::wordBoxes(pdf, 1, "N.");
    ASSERT_EQ(last.size(), 2u);
    ASSERT_FALSE(doc.empty());
    for (const pdftest::WordBox& h : last)
        for (const pdftest::WordBox& d : doc) EXPECT_LT(h.yMax, d.yMin);

    commandOutput("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + (dir_ / "due").string() + "'");
    const imagetest::Page page((dir_ / "due.png").string(), 16, 32, 300);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page.at(21.5, 3), (imagetest::Rgb{231, 192, 155}));          // the heading bar of the left copy
    EXPECT_EQ(page.at(21.5, 185 * 0.5 + 5), (imagetest::Rgb{231, 192, 155}));  // and of the right one
}
