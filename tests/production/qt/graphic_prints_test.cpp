// The graphic prints of production written as PDF files and read back with
// poppler's tools: the materials tree over two pages, and the test line.
#include "platform/qt/qt_print.hpp"
#include "print/print_job.hpp"
#include "production/production_fixture.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "support/required_tool.hpp"

using namespace production;

class GraphicProductionTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        qtui::installPdfWriter();
    }
    void TearDown() override {
        setPublic("prn_pdf", "");
        prn::setPdfWriterFactory({});
        ProductionTest::TearDown();
    }
    std::filesystem::path pdf(const std::string& name) { return std::filesystem::current_path() / name; }
};

TEST_F(GraphicProductionTest, TheTreeGoesOnToASecondPageWithItsBranchesDrawn) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i) rows.push_back(bom("L", "P" + std::to_string(100 + i), 1, "E"));
    rows.push_back(bom("L", "B", 2, "C"));  // B comes first, so P199 is the last line
    appendRows("Q_DIBASE", rows);
    appendRows("Q_ARTICO", {art("L", "Lungo", "S", 0)});
    setPublic("prn_pdf", "albero.pdf");
    macro::PrivateScope scope;
    scope.declare("cMemo", treeText("L"));
    print::GStampa("pr97_st", 1, 1, 1, 1, 3);
    ASSERT_EQ(pdftest::pages(pdf("albero.pdf")), 2);
    const std::string one = pdftest::pageText(pdf("albero.pdf"), 1), two = pdftest::pageText(pdf("albero.pdf"), 2);
    EXPECT_NE(one.find("DESCRIZIONE"), std::string::npos) << one;
    EXPECT_NE(one.find("\u251c\u2500B"), std::string::npos) << one;          // the first branch
    EXPECT_NE(one.find("\u2502 \u251c\u2500C"), std::string::npos) << one;   // B's own, one level down
    EXPECT_NE(two.find("\u2514\u2500P199"), std::string::npos) << two;       // the last line, not lost
}

TEST_F(GraphicProductionTest, TheTestLineStandsAtTheTopOfThePage) {
    QUIVO_REQUIRE_TOOL(pdftest::havePoppler(), "poppler's tools are not installed");
    setPublic("prn_pdf", "mrp.pdf");
    EXPECT_TRUE(pr993());
    ASSERT_EQ(pdftest::pages(pdf("mrp.pdf")), 1);
    const std::vector<pdftest::WordBox> at = pdftest::wordBoxes(pdf("mrp.pdf"), 1, "Hello");
    ASSERT_EQ(at.size(), 1u);
    EXPECT_LT(at[0].yMax, 40.0);  // within the first centimetre or so of the sheet
}
