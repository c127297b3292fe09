// A garment label written as a PDF file, rendered by poppler and read by an
// independent barcode reader: the Code 39 of the garment and the EAN-13 of
// its variant, both as the label carries them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "customers/kesmo/garments/bar_stampa.hpp"
#include "customers/kesmo/garments/garments_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/qt/qt_print.hpp"
#include "print/print_job.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "support/required_tool.hpp"
#include "ui/ean13.hpp"

namespace fs = std::filesystem;
using base::Value;

// Runs one label through the whole print path: a garment row is seeded and selected, the label is
// printed to a PDF, and external tools turn that page into text and an image to compare with the
// stored codes. The fixture sets the print settings to 0 and installs the PDF writer after the
// base setup. Teardown takes the writer out before the base teardown, because the factory is set
// through a free function and is not tied to the fixture object.
class LabelPdfTest : public GarmentsTest {
protected:
    void SetUp() override {
        GarmentsTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        qtui::installPdfWriter();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        GarmentsTest::TearDown();
    }
};

TEST_F(LabelPdfTest, TheLabelsBarsAreReadBackFromThePrintedPage) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    QUIVO_REQUIRE_TOOL(fs::exists("/usr/bin/zbarimg"), "zbarimg (zbar-tools) is not installed");
    makeTable("KS_TAG", {{{"NAZ", "IT"}, {"DROP", "6"}, {"T01", "46"}}});
    makeTable("KS_R_BAR", {garment("W26", "26PL0S000777", "GIACCA TES1BL", "ASS", "C0000000")});
    kesmo::setCurrentSeason("W26");
    kesmo::applySeasonScope("W26");
    setPublic("prn_pdf", "label.pdf");
    ui::GSelect(kesmo::kGarments);
    table::current()->setOrder(kesmo::kTagBarcode);
    // The key is the season followed by the barcode: "W26" + "26PL0S000777". A failed seek ends
    // the test before anything prints.
    ASSERT_TRUE(table::current()->seek(Value(std::string("W2626PL0S000777")), false));
    keys({event::K_PGDN});
    print::GStampa("st_barcode_s", 1, 1, 8, 1, 3);
    table::closeAll();
    const fs::path pdf = dir_ / "label.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdftest::pages(pdf), 1);
    const std::string text = pdftest::pageText(pdf, 1);
    // The asterisks are Code 39's start and stop characters. They appear in the printed text, but
    // the reader drops them, so the later check has none.
    EXPECT_NE(text.find("*26PL0S000777*"), std::string::npos) << text;
    const std::vector<Fields> pool = rows("Q_EAN13");
    // Must hold before pool[0] is read below.
    ASSERT_EQ(pool.size(), 1u);
    const std::string ean = base::Trim(pool[0].at("EAN13"));
    const fs::path png = dir_ / "label";
    // With -singlefile, pdftoppm adds only ".png" to the given prefix, so "label" becomes
    // label.png.
    commandOutput("pdftoppm -r 400 -gray -singlefile -png '" + pdf.string() + "' '" + png.string() + "'");
    const std::string read = commandOutput("zbarimg --quiet -Scode39.enable '" + png.string() + ".png'");
    EXPECT_NE(read.find("CODE-39:26PL0S000777"), std::string::npos) << read;
    // QUIVO_KEEP_LABEL names the destination file. EXPECT failures above don't stop the test, so a
    // label with unreadable bars is still copied.
    if (const char* keep = std::getenv("QUIVO_KEEP_LABEL")) fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
    // The pool's code lacks its check digit, so the digit is computed and appended to match what
    // the reader reports.
    EXPECT_NE(read.find("EAN-13:" + ean + std::to_string(ui::ean13CheckDigit(ean))), std::string::npos) << read;
}
