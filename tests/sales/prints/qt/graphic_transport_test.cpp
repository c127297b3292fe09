// The graphic prints of accompanying invoices and receipts as a clerk runs
// them from their dialogs: the accompanying invoice "G" mailed as a PDF
// (text extracted, the page rendered and checked at key cells), its VAT
// codes beyond the summary box on a page of their own; the receipts "G" as
// an invoice, two copies a sheet, through the print dialog's PDF target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "images.hpp"
#include "platform/macro/variables.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/accompanying_fixture.hpp"
#include "sales/prints/receipt_fixture.hpp"
#include "print/print_vars.hpp"
#include "support/private_cups_main.hpp"
#include "support/required_tool.hpp"

namespace {

namespace fs = std::filesystem;

bool havePoppler() {
    return fs::exists("/usr/bin/pdftoppm") && fs::exists("/usr/bin/pdftotext") && fs::exists("/usr/bin/pdfinfo");
}

int pages(const fs::path& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const std::size_t p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

std::string pageText(const fs::path& pdf, int page) {
    const std::string n = std::to_string(page);
    return commandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' -");
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class GraphicAccompanyingTest : public AccompanyingPrintTest {
protected:
    void SetUp() override {
        AccompanyingPrintTest::SetUp();
        qtui::installPdfWriter();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        AccompanyingPrintTest::TearDown();
    }
};

class GraphicReceiptTest : public ReceiptPrintTest {
protected:
    void SetUp() override {
        ReceiptPrintTest::SetUp();
        qtui::installPdfWriter();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        ReceiptPrintTest::TearDown();
    }
};

} // namespace

TEST_F(GraphicAccompanyingTest, MailedAsAPdfWithTransportTotalsAndTheVatCodesTheBoxCannotHold) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    hl.answer(window::Answer::Ok);
    keys({event::K_ENTER});
    type("1");
    keys({event::K_ENTER, event::K_ENTER});
    type("0830");
    type("G");
    type("X");
    keys({event::K_PGDN, event::K_ESC});
    macro::callFunction("pr47xe_menu");
    const fs::path pdf = dir_ / "PDF" / "Fatt_accompagn 2026_000001.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_TRUE(has(hl.messageBoxes().back().text, "ROSSI")) << hl.messageBoxes().back().text;
    // Five VAT codes: four in the summary box, the fifth on a page after it.
    ASSERT_EQ(pages(pdf), 2);
    const std::string text = pageText(pdf, 1);
    for (const char* s : {"SPETT.LE", "Rossi Costruzioni Srl", "P.IVA 09876543210", "C_FIS. RSSMRA80A01A794X",
                          "Destinazione", "Cantiere Rossi", "Treviglio BG", "Fatt.Acc. N.", "000001/2026",
                          "15-03-2026", "01/02", "Viti inox M6x40", "confezione da 100", "10,00+ 5,00",
                          "Incaricato del trasporto:", "Vettore", "Corriere Veloce Spa", "Scatole", "003",
                          "Data e ora del ritiro", "05-03-2026", "08/30", "Iva 4%", "Iva 22%", "Esente art.15",
                          "Tot.Imponibile", "254,42", "51,57", "Totale Fattura", "357,99", "Ri.Ba. 30/60 gg",
                          "IT60X0542811101000000123456", "Scadenza", "357,99 30-04-2026", "Firma Conducente",
                          "Firma Destinatario", "Contributo ambientale assolto", "Ferramenta Bianchi",
                          "Riga d'ordine non evasa"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
    // The invoice's own due dates and the fifth VAT code are not on the first
    // page (the order row without quantity is, as quantity 1).
    for (const char* s : {"172,89", "Non imponibile art.8", "segue ->"})
        EXPECT_FALSE(has(text, s)) << s;
    const std::string more = pageText(pdf, 2);
    EXPECT_TRUE(has(more, "Riepilogo Iva") && has(more, "Non imponibile art.8") && has(more, "50,00") &&
                has(more, "02/02"))
        << more;
    EXPECT_FALSE(has(more, "Iva 22%"));

    commandOutput("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + (dir_ / "acc").string() + "'");
    if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) fs::copy_file(pdf, std::string(dump) + "_acc.pdf");
    const imagetest::Page page((dir_ / "acc.png").string(), 14, 32, 300);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page.at(31.6, 24), (imagetest::Rgb{203, 204, 204}));  // the row table's heading band
    EXPECT_TRUE(page.inkNear(21, 2));     // the destination box's left edge
    EXPECT_TRUE(page.inkNear(21, 70));    // and its right edge
    EXPECT_TRUE(page.inkNear(45, 26));    // the column line between code and description
    EXPECT_FALSE(page.inkNear(45, 22));   // an empty cell of the row table
}

TEST_F(GraphicReceiptTest, NoPrinterFromTheDialogIsToldAndNothingIsPrinted) {
    hl.answerPrinter(std::nullopt);
    hl.answer(window::Answer::Ok);
    keys({event::K_ENTER});
    type("5");
    keys({event::K_ENTER});
    type("7");
    keys({event::K_ENTER});
    type("G");
    keys({event::K_PGDN, event::K_ESC});
    macro::callFunction("pr491xe");
    EXPECT_FALSE(fs::exists(dir_ / "PDF" / "Ricevuta.pdf"));
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text, "Non ci sono stampanti configurate");
}

TEST_F(GraphicReceiptTest, AsAnInvoiceNotPaidTwoCopiesASheet) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    hl.prints().addPrinter(prn::kPdfPrinter, prn::a4Sheet(prn::Orientation::Portrait));
    hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
    keys({event::K_ENTER});
    type("5");
    keys({event::K_ENTER});
    type("7");
    keys({event::K_ENTER});
    type("G");
    type("F");
    type("22");
    keys({event::K_ENTER});
    type("N");
    std::string after;
    double rate = -1;
    keys({event::K_PGDN});
    probe([&] {
        after = print::text("num_ric");
        rate = macro::variable("ali_ivat").number();
    });
    keys({event::K_ESC});
    macro::callFunction("pr491xe");
    const fs::path pdf = dir_ / "PDF" / "Ricevuta.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Receipt 5 and receipt 7 on a sheet each; 6 is missing.
    ASSERT_EQ(pages(pdf), 2);
    if (const char* dump = std::getenv("QUIVO_PRINT_DUMP")) fs::copy_file(pdf, std::string(dump) + "_receipt.pdf");
    const std::string one = pageText(pdf, 1), two = pageText(pdf, 2);
    for (const char* s : {"Ferramenta Bianchi", "000005", "10-03-2026", "SPETT.LE", "Rossi Costruzioni Srl",
                          "Trapano a percussione", "85,50", "90,00", "C.Fis. RSSMRA80A01A794X"})
        EXPECT_EQ(count(one, s), 2) << s << "\n" << one;
    // 225,50 in the not-paid box and on the totals row, in both copies; the
    // taxable amount and the VAT it holds at 22%.
    EXPECT_EQ(count(one, "225,50"), 4) << one;
    EXPECT_EQ(count(one, "184,84"), 2);
    EXPECT_EQ(count(one, "40,66"), 2);
    EXPECT_FALSE(has(one, "con valigetta"));
    EXPECT_EQ(count(two, "Articolo n. 24"), 2) << two;
    EXPECT_EQ(count(two, "240,00"), 4);
    EXPECT_EQ(after, "000007");
    EXPECT_EQ(rate, 22);
}
