// A retail job row printed to a PDF file by the program's own Qt print
// path: its cover and two label copies read back by poppler and rendered to
// pictures (QUIVO_KEEP_LABELS names a folder to keep them in for a look);
// a job of three rows on the PDF target, all in the one file the clerk is
// told of.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../retail_fixture.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "support/required_tool.hpp"

namespace fs = std::filesystem;

// Runs the retail fixture with the Qt print service in place, so that GStampa writes a real PDF
// file which poppler can read back.
class RetailPdfTest : public RetailTest {
protected:
    void SetUp() override {
        RetailTest::SetUp();
        // setPrintService returns the service it replaces. The base is set up first, so the
        // service found at that point is the one kept for TearDown.
        before_ = prn::setPrintService(&qt_);
    }
    void TearDown() override {
        // The Qt service is a member of the fixture and dies with it, so the earlier service must
        // be back before then, or the print layer would keep a pointer to a destroyed object.
        prn::setPrintService(before_);
        RetailTest::TearDown();
    }
    qtui::QtPrintService qt_;
    prn::PrintService* before_ = nullptr;
};

TEST_F(RetailPdfTest, ACoverAndTwoLabelsReadBackAndRendered) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    writePictures();
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 2)});
    // The "X" is the xStHead value and asks for the cover page. With QTA 2 the file has 1 + 2 = 3
    // pages, the labels on pages 2 and 3.
    declareJob(" ", "X");
    // Set after SetUp, which blanks it. With a name given here the file goes to that name and no
    // box tells the clerk of it.
    setPublic("prn_pdf", "retail.pdf");
    kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
    ui::GSelect("NV_ETI_R");
    labels::nv_etich_r_calc();
    print::GStampa("nv_etich_stampa", 1, 2, 1, 1, 5);
    table::closeAll();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(hl.messageBoxes().empty()) << hl.messageBoxes().front().text;
    const fs::path pdf = dir_.path() / "retail.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdftest::pages(pdf), 3);
    const std::string cover = pdftest::pageText(pdf, 1);
    for (const char* t : {"GIACCA C1", "Tg. 38", "N.   2 etichette"})
        EXPECT_NE(cover.find(t), std::string::npos) << t << "\n" << cover;
    for (int p : {2, 3}) {
        const std::string label = pdftest::pageText(pdf, p);
        // 80% and 20% are the shares of composition C1 in S26, and 100% is that of lining F01. The
        // C1 of W26 holds 50% instead, so a wrong season would show up here.
        for (const char* t : {"NUVELA", "Made in Italy", "IT", "D-CH", "USA", "38", "Solo lavaggio a secco",
                              "Dry Clean ONLY", "KEEP AWAY FROM FIRE", "tenir", "80%", "20%", "100%",
                              "Contiene parti non tessili di origine animale"})
            EXPECT_NE(label.find(t), std::string::npos) << p << ": " << t << "\n" << label;
    }
    const fs::path pngs = dir_.path() / "png";
    fs::create_directories(pngs);
    commandOutput("pdftoppm -r 60 -png '" + pdf.string() + "' '" + (pngs / "retail").string() + "'");
    int rendered = 0;
    // The comparison counts as 0 or 1, so this adds up the PNG files, one for each page.
    for (const auto& e : fs::directory_iterator(pngs)) rendered += e.path().extension() == ".png";
    EXPECT_EQ(rendered, 3);
    // getenv gives null when the variable is unset, and nothing is copied then. overwrite_existing
    // lets a later run use the same folder, where copy_file would otherwise throw.
    if (const char* keep = std::getenv("QUIVO_KEEP_LABELS")) {
        fs::create_directories(keep);
        for (const auto& e : fs::directory_iterator(pngs))
            fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
        fs::copy_file(pdf, fs::path(keep) / "retail.pdf", fs::copy_options::overwrite_existing);
    }
}

TEST_F(RetailPdfTest, EveryRowOfTheJobInTheFileTheClerkIsTold) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    // The box and the file name checked below belong to the PDF target, so any other default
    // printer ends the test here.
    ASSERT_EQ(qt_.defaultPrinter(), prn::kPdfPrinter) << "no print queue: the default is the PDF target";
    writePictures();
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "TU", "TU", 2), jobRow("GONNA", "C2", "---", "TU", "TU", 1),
                           jobRow("PANTA", "C1", "F01", "TU", "TU", 2)});
    // A blank xStHead means no cover: the quantities 2, 1 and 2 give exactly five pages.
    declareJob();
    hl.answer(window::Answer::Ok);
    kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
    ui::GSelect("NV_ETI_R");
    labels::nv_etich_r_calc();
    print::GStampa("nv_etich_stampa", 1, 2, 1, 1, 5);
    table::closeAll();
    const fs::path pdf = print::pdfTargetFile("Stampa Etichette");
    // Asserted, not just expected, because the next line reads the first box.
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Etichette salvate nel file\r\n" + pdf.string());
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pdftest::pages(pdf), 5);
    // The row expected on each page, in job order and repeated by its quantity. Pages count from 1
    // and the array from 0, so page 3 is rows[2], GONNA.
    const char* rows[] = {"GIACCA", "GIACCA", "GONNA", "PANTA", "PANTA"};
    for (int p = 1; p <= 5; ++p) {
        const std::string text = pdftest::pageText(pdf, p);
        EXPECT_NE(text.find(rows[p - 1]), std::string::npos) << p << "\n" << text;
        EXPECT_NE(text.find("KEEP AWAY FROM FIRE"), std::string::npos) << p << "\n" << text;
    }
}
