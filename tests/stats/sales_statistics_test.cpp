// The sales statistics of invoices: the standard list over every kind, the
// detailed list under an article filter, the spreadsheet export read back by
// an independent reader, and the form's session.
#include <cstdio>

#include "stats/pr48.hpp"
#include "stats/report.hpp"
#include "stats_fixture.hpp"
#include "support/required_tool.hpp"

using namespace event;

namespace {

bool haveOpenpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }

class SalesStatisticsTest : public StatsTest {
protected:
    std::string printed(const stats::SalesFilter& f) {
        EXPECT_TRUE(stats::choosePrinter());
        stats::printSales(f);
        table::closeAll();
        return printFile();
    }
    static stats::SalesFilter today() {
        stats::SalesFilter f;
        f.datada = f.dataal = day();
        return f;
    }
    std::string python(const std::string& script) {
        int status = 0;
        const std::string text = testsupport::runPython(dir_.path() / "script.py", script, dir_.path().string(), status);
        EXPECT_EQ(status, 0) << text;
        return text;
    }
};

// Every kind of the working day: the document of the year before dated in
// the period, the discount cascade and the stamp row, the credit note with
// its withholding and a negative commission, the invoice whose rows begin at
// item 2, the receipt's and the till receipts' prices holding the VAT.
TEST_F(SalesStatisticsTest, TheStandardListOfTheWorkingDay) {
    EXPECT_EQ(printed(today()), expectedPrint("pr48_standard.txt"));
}

// Under an article filter only that article's rows count, each printed under
// its document; an accompanying invoice without counted rows leaves its blank
// line; till receipts whose last rows fail the filter close on their own.
TEST_F(SalesStatisticsTest, TheDetailedListOfOneArticle) {
    stats::SalesFilter f = today();
    f.output = stats::SalesFilter::Output::Detail;
    f.cod_art = "VITE";
    EXPECT_EQ(printed(f), expectedPrint("pr48_detail.txt"));
}

TEST_F(SalesStatisticsTest, CategoryCustomerAndKindFilters) {
    stats::SalesFilter f = today();
    f.categor = "CHI";
    f.codice1 = f.codice2 = "CLI2";
    f.receipts = f.till = false;
    const std::string out = printed(f);
    // The credit note holds no row of the category: no line at all.
    EXPECT_NE(out.find("FT VE 2025 000040"), std::string::npos);
    EXPECT_NE(out.find("FA VE 2026 000005"), std::string::npos);
    EXPECT_EQ(out.find("000002"), std::string::npos);
    EXPECT_EQ(out.find("CLI1"), std::string::npos);
    EXPECT_NE(out.find("Imponibile :        160,00    Iva :         35,20    Fatturato :        195,20"),
              std::string::npos);

    // No kind ticked: the heading and zero totals.
    f.invoices = f.accompanying = false;
    EXPECT_NE(printed(f).find("Imponibile :          0,00    Iva :          0,00    Fatturato :          0,00"),
              std::string::npos);
}

TEST_F(SalesStatisticsTest, TheExportWritesOneRowPerDocumentIntoTheTemplatesCopy) {
    QUIVO_REQUIRE_TOOL(haveOpenpyxl(), "python3-openpyxl missing");
    std::filesystem::create_directories(dir_.path() / "XLS");
    python(R"(
import openpyxl, sys
wb = openpyxl.Workbook()
ws = wb.active
ws['A1'] = 'Statistica Venduto'
ws['A2'] = 'Doc.'
wb.save(sys.argv[1] + '/XLS/PR48.xlsx')
)");
    stats::SalesFilter f = today();
    f.output = stats::SalesFilter::Output::Export;
    f.codice1 = f.codice2 = "CLI2";
    const std::string list = printed(f);
    EXPECT_NE(list.find("FT NC 2026 000002"), std::string::npos);  // the list is printed in full
    EXPECT_EQ(python(R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1] + '/FILE007.xlsx').worksheets[0]
for row in ws.iter_rows(min_row=3, values_only=True):
    print(' | '.join(repr(v.rstrip() if isinstance(v, str) else v) for v in row if v is not None))
)"),
              "'FT VE' | '2025' | '000040' | '19-12-2026' | 'C' | 'CLI2' | 'Bianchi Srl' | "
              "'Via Verdi 3' | '40100 Bologna' | '01234567892' | 'RSSMRA70A01A9442' | 100 | 22 | 22 | 122 | 10\n"
              "'FT NC' | '2026' | '000002' | '19-12-2026' | 'C' | 'CLI2' | 'Bianchi Srl' | 'Via Verdi 3' | "
              "'40100 Bologna' | '01234567892' | 'RSSMRA70A01A9442' | -100 | 22 | -22 | -102 | -5\n"
              "'FA VE' | '2026' | '000005' | '19-12-2026' | 'C' | 'CLI2' | 'Bianchi Srl' | 'Via Verdi 3' | "
              "'40100 Bologna' | '01234567892' | 'RSSMRA70A01A9442' | 60 | 22 | 13.2 | 73.2\n");
    // The list goes to the viewer, then the workbook to its program.
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[1].argv.back(), testsupport::handedFile("FILE007.xlsx").string());
}

TEST_F(SalesStatisticsTest, TheFormPrintsWithItsDefaultsAndEscLeaves) {
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr48");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_EQ(printFile(), expectedPrint("pr48_standard.txt"));
}

} // namespace

namespace {

// Esc waiting when the print starts stops the invoices' scan only: the other
// kinds are still listed and the totals printed.
TEST_F(SalesStatisticsTest, EscStopsTheScanOfOneKind) {
    EXPECT_TRUE(stats::choosePrinter());
    event::PostAppEvent(K_ESC);  // typed ahead of the scan
    stats::printSales(today());
    table::closeAll();
    const std::string out = printFile();
    EXPECT_EQ(out.find("FT "), std::string::npos);
    EXPECT_NE(out.find("FA VE 2026 000005"), std::string::npos);
    EXPECT_NE(out.find("SC VE 2026 000011"), std::string::npos);
    EXPECT_NE(out.find("Fatturato :        411,20"), std::string::npos) << out;
}

} // namespace
