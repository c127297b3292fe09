// The graphic quote and order prints from their print dialogs: the PDF
// written under the job title, read back with poppler's tools (text and key
// pixels), the signed confirmation block, the pages of a long quote, the
// mail hand-off of the written PDF as an argument vector, and the customer
// and supplier orders on the PDF printer chosen in the print dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "documents/fulfilment.hpp"
#include "images.hpp"
#include "pdf_pages.hpp"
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

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class GraphicOrderPrintTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        qtui::installPdfWriter();
        fixture({{"E_TEXT1", "Gentile cliente,"}, {"E_TEXT2", "in allegato il preventivo."}});
        appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "BIANCHI"}, {"RAG_SOC", "Bianchi Luigi"},
                                 {"INDIRIZ", "Via Po 9"}, {"LOCALIT", "Lodi"}, {"PROVINC", "LO"},
                                 {"COD_FIS", "55566677788"}, {"DESTINA", "Cantiere Lodi Nord"},
                                 {"HTTP", "bianchi@example.it"}}});
        for (const char* t : {"Q_PREV", "Q_RIPRE"}) makeTable(t);
        const auto head = [](const char* number, const char* code) {
            return Row{{"ANNOPRE", "2026"}, {"NUM_PRE", number}, {"DAT_PRE", base::Date::fromYmd(2026, 3, 2)},
                       {"TIPO", "C"}, {"CODICE", code}, {"COD_PAG", "RB2"}, {"COD_AGE", "A01"},
                       {"OGGETTO1", "Fornitura minuteria"}, {"CONSEGNA", "Entro 30 giorni"},
                       {"GARANZIA", "12 mesi"}, {"VALIDITA", "60 giorni"}};
        };
        makeTable("Q_PREV", {head("000001", "BIANCHI"), head("000002", "ROSSI")});
        const auto row = [](const char* number, int item, Row r) {
            r["ANNOPRE"] = "2026";
            r["NUM_PRE"] = number;
            r["ITEM"] = item;
            r["TIPOREG"] = "A";
            return r;
        };
        std::vector<Row> rows{
            row("000001", 1, {{"COD_ART", "VITE-M6"}, {"DESCRIZ", "Viti inox M6x40"}, {"UNIMIS", "PZ"}, {"QUANTIT", 2},
                              {"PREZZO", 50}, {"SCONTO", 10}, {"SCONTO1", 5}, {"COD_IVA", "22"},
                              {"NOTE01", "confezione da 100"}}),
            row("000001", 2, {{"COD_ART", "SOPRAL"}, {"DESCRIZ", "Sopralluogo"}, {"PREZZO", 120}, {"COD_IVA", "10"}}),
            row("000001", 3, {{"COD_ART", "BOLLO"}, {"DESCRIZ", "Imposta di bollo"}, {"QUANTIT", 1}, {"PREZZO", 2},
                              {"COD_IVA", "E15"}}),
        };
        // Five codes with a rate and one without: more than the four lines of the summary.
        int item = 0;
        for (const char* code : {"22", "10", "04", "20", "N1"})
            rows.push_back(row("000002", ++item, {{"COD_ART", "A" + std::string(code)}, {"DESCRIZ", "Aliquota"},
                                                  {"QUANTIT", 1}, {"PREZZO", 100}, {"COD_IVA", code}}));
        for (int i = 1; i <= 95; ++i)
            rows.push_back(row("000002", ++item, {{"COD_ART", "L" + base::StrZero(i, 3)},
                                                  {"DESCRIZ", "Listello " + base::StrZero(i, 3)}, {"QUANTIT", 1},
                                                  {"PREZZO", 1}, {"COD_IVA", "22"}}));
        makeTable("Q_RIPRE", rows);
        makeTable("Q_ORDINI", {{{"ANNOORD", "2026"}, {"ORDINE", "000001"}, {"DAT_ORD", base::Date::fromYmd(2026, 3, 10)},
                                {"TIPO", "C"}, {"CODICE", "BIANCHI"}, {"COD_PAG", "RB2"}, {"TRASPOR", "Vendita"},
                                {"BANAPPO", "Banca di Lodi"}, {"NOTE", "Consegna entro aprile"}}});
        std::vector<Row> orderRows;
        for (int i = 0; i < 3; ++i) {
            Row r = rows[static_cast<std::size_t>(i)];
            for (const char* k : {"ANNOPRE", "NUM_PRE", "NOTE01"}) r.erase(k);
            r["ANNOORD"] = "2026";
            r["ORDINE"] = "000001";
            if (i == 0) r["SCA_ORD"] = base::Date::fromYmd(2026, 4, 30);
            // Nothing delivered yet: the whole quantity left, the state it gives.
            const double quantit = r.count("QUANTIT") ? r["QUANTIT"].number() : 0;
            r["QTAORD"] = quantit;
            r["STATUS"] = documents::orderRowState(quantit, quantit);
            orderRows.push_back(r);
        }
        makeTable("Q_RIORD", orderRows);
        for (const char* t : {"ORDFOR", "ORDRIG"}) makeTable(t);
        table::closeAll();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        InvoicePrintTest::TearDown();
    }

    // pr62 on quote `number` in the graphic form, confirmed and signed with
    // `text` when given, mailed.
    void printQuote(const std::string& number, const std::string& text) {
        hl.answer(window::Answer::Ok);  // "Documento PDF"
        keys({event::K_ENTER});
        type(number);
        keys({event::K_ENTER});
        type("G");
        keys({event::K_ENTER});  // typed at once: stays in the field reached
        keys({event::K_ENTER});  // "PREVENTIVO"
        if (text.empty()) {
            keys({event::K_ENTER});
        } else {
            type("S");
            type(text);
            keys({event::K_ENTER, event::K_ENTER});
        }
        type("X");
        keys({event::K_PGDN, event::K_ESC});
        EXPECT_TRUE(macro::callFunction("pr62").logical());
        EXPECT_EQ(hl.scripted(), 0u);
    }
};

TEST_F(GraphicOrderPrintTest, TheQuoteIsAPdfWithItsBoxesTotalsAndConfirmationAndIsMailed) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    printQuote("1", "Accetto le condizioni");
    const fs::path pdf = dir_ / "PDF" / "Preventivo 2026_000001.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pages(pdf), 1);
    const std::string text = pageText(pdf, 1);
    for (const char* s : {"Ferramenta Bianchi", "Spett.le", "Bianchi Luigi", "Lodi LO", "55566677788",
                          "Destinazione", "Cantiere Lodi Nord", "Preventivo N.", "000001", "02-03-2026", "Agente",
                          "01/01", "Fornitura minuteria", "Entro 30 giorni", "Viti inox M6x40", "confezione da 100",
                          "10,00+ 5,00", "Sopralluogo", "120,00", "Dettagli", "12 mesi", "Ri.Ba. 30/60 gg",
                          "60 giorni", "Iva 22%", "Iva 10%", "Esente art.15", "Totale Preventivo",
                          "Firma di conferma d'ordine", "Data di conferma d'ordine", "Accetto le condizioni"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    // 85,50 at 22% and 120 at 10%, the stamp duty 2: 104,31 + 132 + 2.
    EXPECT_TRUE(has(text, "238,31")) << text;
    EXPECT_FALSE(has(text, "segue ->"));
    // The filled bands in pale yellow, the column lines drawn, an empty cell blank.
    commandOutput("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + (dir_ / "quote").string() + "'");
    const imagetest::Page page((dir_ / "quote.png").string(), 14, 32, 300);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page.at(31.6, 24), (imagetest::Rgb{242, 242, 164}));
    EXPECT_TRUE(page.inkNear(45, 26));
    EXPECT_FALSE(page.inkNear(45, 22));

    ASSERT_EQ(launcher.calls.size(), 1u);
    const std::vector<std::string>& argv = launcher.calls[0].argv;
    const std::vector<std::string> tail{"--subject", "Invio Preventivo 2026_000001"};
    EXPECT_NE(std::search(argv.begin(), argv.end(), tail.begin(), tail.end()), argv.end());
    EXPECT_EQ(argv.back(), "bianchi@example.it");
    EXPECT_NE(std::find(argv.begin(), argv.end(), testsupport::handedFile(pdf.filename().string()).string()), argv.end());
}

TEST_F(GraphicOrderPrintTest, ALongQuoteRunsOnPagesAndListsEveryCode) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    printQuote("2", "");
    const fs::path pdf = dir_ / "PDF" / "Preventivo 2026_000002.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const int n = pages(pdf);
    ASSERT_GE(n, 2);
    EXPECT_TRUE(has(pageText(pdf, 1), "segue ->"));
    const std::string last = pageText(pdf, n);
    EXPECT_FALSE(has(last, "segue ->"));
    // Five codes, the fifth below the box rather than over the totals.
    for (const char* s : {"Iva 22%", "Iva 10%", "Iva 4%", "Iva 20%", "Non imponibile art.8", "Tot.Fattura"})
        EXPECT_TRUE(has(last, s)) << s << "\n" << last;
    EXPECT_FALSE(has(last, "Firma di conferma d'ordine"));
    // ROSSI has no address: told, not mailed.
    EXPECT_TRUE(launcher.calls.empty());
    bool told = false;
    for (const auto& box : hl.messageBoxes()) told = told || has(box.text, "non ha un indirizzo e-mail");
    EXPECT_TRUE(told);
}

// The customer order on the PDF printer of the print dialog: boxes, rows
// with their due date, notes, VAT summary, totals, payment and bank.
TEST_F(GraphicOrderPrintTest, TheCustomerOrderIsDrawnOnThePrinterOfTheDialog) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    hl.prints().addPrinter(prn::kPdfPrinter, prn::a4Sheet(prn::Orientation::Portrait));
    hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
    keys({event::K_ENTER});
    type("1");
    keys({event::K_ENTER});
    type("G");
    type("S");
    keys({event::K_PGDN, event::K_ESC});
    macro::callFunction("pr64");
    EXPECT_EQ(hl.scripted(), 0u);
    const fs::path pdf = dir_ / "PDF" / "Ord_Cliente 2026_000001.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pages(pdf), 1);
    const std::string text = pageText(pdf, 1);
    for (const char* s : {"Ferramenta Bianchi", "Spett.le", "Bianchi Luigi", "Cantiere Lodi Nord", "Conferma Ordine n.",
                          "000001", "10-03-2026", "Causale", "Vendita", "01/01", "Scadenza", "30-04-2026",
                          "10,00+ 5,00", "Note", "Consegna entro aprile", "Iva 22%", "Iva 10%", "Totale Ordine",
                          "238,31", "Ri.Ba. 30/60 gg", "Banca di Lodi"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    commandOutput("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + (dir_ / "order").string() + "'");
    const imagetest::Page page((dir_ / "order.png").string(), 14, 32, 300);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page.at(31.6, 24), (imagetest::Rgb{203, 204, 204}));
    EXPECT_TRUE(page.inkNear(45, 127));  // the line before the due dates
}

// The page-framed quote, run by its name: rows drawn as read, a new page
// after the 34th row of page 1 and the 33rd of each later page, the closing
// block on the page of the last row, the confirmation lines.
TEST_F(GraphicOrderPrintTest, ThePageFramedQuoteRunsByName) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    hl.prints().addPrinter(prn::kPdfPrinter, prn::a4Sheet(prn::Orientation::Portrait));
    for (const char* number : {"000001", "000002"}) {
        hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
        macro::PrivateScope scope;
        for (const auto& [name, value] : std::vector<std::pair<const char*, std::string>>{
                 {"annopre", "2026"}, {"num_pre", number}, {"cTipoDoc", "Preventivo"}, {"stlogo", " "},
                 {"conferma", "S"}, {"testo1", "Accetto le condizioni"}, {"testo2", ""}})
            scope.declare(name, value);
        EXPECT_TRUE(macro::callFunction("pr62w").logical());
    }
    const fs::path one = dir_ / "PDF" / "Preventivo 2026_000001.pdf";
    ASSERT_TRUE(fs::exists(one));
    EXPECT_EQ(pages(one), 1);
    const std::string text = pageText(one, 1);
    for (const char* s : {"Ferramenta Bianchi", "SPETT.LE", "Lodi LO", "Destinazione", "Cantiere Lodi Nord",
                          "Preventivo Numero 000001", "del 02-03-2026", "Fornitura minuteria", "Ri.Ba. 30/60 gg",
                          "Viti inox M6x40", "confezione da 100", "85,50", "120,00", "Iva 22%", "Esente art.15",
                          "Tot.Preventivo:", "238,31", "Firma di conferma d'ordine", "Accetto le condizioni"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    const fs::path two = dir_ / "PDF" / "Preventivo 2026_000002.pdf";
    ASSERT_TRUE(fs::exists(two));
    // 100 rows: 34 + 33 + 33, the last on row 73 of page 3, so the closing block on page 4.
    ASSERT_EQ(pages(two), 4);
    EXPECT_TRUE(has(pageText(two, 1), "Listello 029") && !has(pageText(two, 1), "Listello 030"));
    EXPECT_TRUE(has(pageText(two, 2), "Ragione Sociale") && has(pageText(two, 2), "Rossi Costruzioni Srl"));
    EXPECT_FALSE(has(text, "Elaborazione in corso"));
    const std::string last = pageText(two, 4);
    EXPECT_FALSE(has(last, "Listello"));
    EXPECT_TRUE(has(last, "Tot.Preventivo:")) << last;
}

// A supplier order that is not there: told, and no print job.
TEST_F(GraphicOrderPrintTest, AMissingSupplierOrderIsTold) {
    hl.answer(window::Answer::Ok);
    keys({event::K_ENTER});
    type("9");
    keys({event::K_ENTER});
    type("G");
    type("S");
    keys({event::K_PGDN, event::K_ESC});
    macro::callFunction("pr95");
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "ordine fornitore non trovato");
    EXPECT_FALSE(fs::exists(dir_ / "PDF"));
}

} // namespace
