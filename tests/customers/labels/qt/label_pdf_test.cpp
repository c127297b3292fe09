// A job of three labels of each type printed to a PDF file by the program's
// own Qt print path, whose fonts measure the material names: the file read
// back by poppler page by page (texts, the names kept left of column 93),
// and every page rendered to a picture (QUIVO_KEEP_LABELS names a folder to
// keep them in for a look).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../production_fixture.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "support/required_tool.hpp"

namespace fs = std::filesystem;

class LabelPdfTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        before_ = prn::setPrintService(&qt_);
    }
    void TearDown() override {
        prn::setPrintService(before_);
        ProductionTest::TearDown();
    }
    qtui::QtPrintService qt_;
    prn::PrintService* before_ = nullptr;
};

TEST_F(LabelPdfTest, ThreeLabelsOfEachTypeReadBackAndRendered) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    threeOfEachType();
    // The first label's fabric with a long-named material, so its names wrap.
    appendRows("KS_ETI_C", {composition("C2", "T200", "M 1 3", {{70, "POLIAMMIDE"}, {30, "LANA"}})});
    table::closeAll();
    ASSERT_EQ(table::use("KS_ETI_R", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->goTo(1);
    table::current()->fieldPut("ETI_C", base::Value(std::string("C2")));
    table::closeAll();
    writePictures();
    declareJob("Lotto 7", "consegna marzo");
    setPublic("prn_pdf", "etichette.pdf");
    kesmo::applySeasonScope("S26");
    ui::GSelect("KS_ETI_R");
    macro::callFunction("etich_r_calc");
    print::GStampa("etich_stampa", 1, 2, 1, 1, 4);
    table::closeAll();
    EXPECT_TRUE(hl.messageBoxes().empty()) << hl.messageBoxes().front().text;
    const fs::path pdf = dir_.path() / "etichette.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdftest::pages(pdf), 21);
    const std::string main9 = pdftest::pageText(pdf, 1);
    // Each name is drawn from the first whole column after the one before.
    for (const char* t : {"MADE IN ITALY", "ETC1 F001 Nr. 9 Art. T100", "1/CAPPOT /D123-26/RN 4455", "Keep away from",
                          "DO NOT Dry Clean", "Tessuto", "Lana /Wool /Wolle", "Lotto 7 consegna marzo"})
        EXPECT_NE(main9.find(t), std::string::npos) << t << "\n" << main9;
    EXPECT_NE(pdftest::pageText(pdf, 2).find("Fur trimmings:"), std::string::npos);
    EXPECT_NE(pdftest::pageText(pdf, 4).find("English line 13"), std::string::npos);
    EXPECT_NE(pdftest::pageText(pdf, 13).find("Lana /Wool /Lana /La"), std::string::npos) << pdftest::pageText(pdf, 13);
    // Label 1: the names of the long material wrap before column 93
    // (93 cells of 1.7 mm from the left edge), each row within it.
    const std::string label1 = pdftest::pageText(pdf, 21);
    EXPECT_NE(label1.find("HAND Wash"), std::string::npos) << label1;
    const double limit = 93 * 1.7 / 25.4 * 72;
    for (const char* w : {"Poliammide/Polyamide", "/Polyamidfiber", "Polyamidfiber/Polyamidikuitu", "Polyamidikuitu"})
        for (const pdftest::WordBox& b : pdftest::wordBoxes(pdf, 21, w)) EXPECT_LE(b.xMax, limit + 1) << w;
    EXPECT_FALSE(pdftest::wordBoxes(pdf, 21, "Poliammide/Polyamide").empty()) << label1;

    const fs::path pngs = dir_.path() / "png";
    fs::create_directories(pngs);
    commandOutput("pdftoppm -r 60 -png '" + pdf.string() + "' '" + (pngs / "page").string() + "'");
    int rendered = 0;
    for (const auto& e : fs::directory_iterator(pngs)) rendered += e.path().extension() == ".png";
    EXPECT_EQ(rendered, 21);
    if (const char* keep = std::getenv("QUIVO_KEEP_LABELS")) {
        fs::create_directories(keep);
        for (const auto& e : fs::directory_iterator(pngs))
            fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
        fs::copy_file(pdf, fs::path(keep) / "etichette.pdf", fs::copy_options::overwrite_existing);
    }
}
