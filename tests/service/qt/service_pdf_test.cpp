// The graphic prints of the service reports written as PDF files and read
// back with poppler's tools: a list over pages with its page numbers and
// "segue ->", the amounts on the last page, and the sheet of one report
// twice on one page.
#include <filesystem>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/qt/qt_print.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "service/service_fixture.hpp"
#include "support/required_tool.hpp"

using namespace event;
using namespace pdftest;
namespace fs = std::filesystem;

namespace {

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

} // namespace

class ServicePdfTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        graphicPrinter();
        qtui::installPdfWriter();
    }
    void TearDown() override {
        prn::setPdfWriterFactory({});
        ServiceTest::TearDown();
    }
    void filter(const char* code) {
        keys({K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB});
        type("C");
        type(code);
        keys({K_ENTER, K_CTRL_END});
    }
};

TEST_F(ServicePdfTest, AListOverPagesCarriesOnAndEndsWithTheAmounts) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    // 70 more reports of VERDI through the year, one with articles every tenth.
    std::vector<Row> more;
    for (int i = 0; i < 70; ++i)
        more.push_back(report("C", "VERDI", day(1, 4) + i, "09:00", 1, 0.5, 10, 2, 1, " ", "002",
                              i % 10 == 0 ? "Materiale di consumo" : ""));
    appendRows("RAPPO", more);
    filter("VERDI");
    setPublic("prn_pdf", "lista.pdf");   // the PDF file in place of the printer and its dialog
    keys({K_F9, K_ESC});
    runProgram("tovq_cli");
    const fs::path pdf = dir_ / "lista.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const int n = pages(pdf);
    ASSERT_GE(n, 2);
    const std::string first = pageText(pdf, 1), last = pageText(pdf, n);
    EXPECT_NE(first.find("Lista Rapporti di intervento dal"), std::string::npos) << first;
    EXPECT_NE(first.find("Verdi Snc"), std::string::npos);
    EXPECT_NE(first.find("01/" + base::StrZero(n, 2)), std::string::npos) << first;
    EXPECT_EQ(count(first, "segue ->"), 1);
    EXPECT_EQ(first.find("Importi e spese"), std::string::npos);
    EXPECT_NE(last.find(base::StrZero(n, 2) + "/" + base::StrZero(n, 2)), std::string::npos) << last;
    EXPECT_EQ(last.find("segue ->"), std::string::npos);
    // 72 reports: 75.5 hours (4 + 1.5 + 70), 35.5 of travel at 30 an hour,
    // 710 km at no rate, 210 of expenses.
    EXPECT_NE(last.find("Importi e spese"), std::string::npos) << last;
    EXPECT_NE(last.find("Totale Fattura Euro"), std::string::npos);
    EXPECT_NE(last.find("2,265.00"), std::string::npos) << last;   // 75.5 x 30
    EXPECT_NE(last.find("3,540.00"), std::string::npos) << last;   // (75.5 + 35.5) x 30 + 210
    std::string all;
    for (int p = 1; p <= n; ++p) all += pageText(pdf, p);
    EXPECT_EQ(count(all, "Materiale di consumo"), 7);
}

TEST_F(ServicePdfTest, TheSheetOfOneReportIsOnePageWithTwoCopies) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    filter("ROSSI");
    setPublic("prn_pdf", "scheda.pdf");
    keys({K_CTRL_ENTER, K_F9, K_ESC, K_ESC});
    runProgram("tovq_cli");
    const fs::path pdf = dir_ / "scheda.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(pages(pdf), 1);
    const std::string page = pageText(pdf, 1);
    for (const char* s : {"Studio Tecnico Srl", "Rapporto N.", "Rossi Impianti Srl", "Intervento del", "Il Programmatore",
                          "Il Cliente", "Descrizione Intervento:", "Spese varie", "10.00"})
        EXPECT_EQ(count(page, s), 2) << s << "\n" << page;
}
