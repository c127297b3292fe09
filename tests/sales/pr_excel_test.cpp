// The spreadsheet export of rows into a template: the workbook written is
// read back by an independent reader (the Debian openpyxl module), which
// also writes the template, with formats, a merged footer and a placeholder
// row, as a spreadsheet program would.
#include <cstdio>
#include <filesystem>

#include "documents/documents_fixture.hpp"
#include "platform/macro/functions.hpp"
#include "sales/pr_excel.hpp"
#include "platform/event/queue.hpp"
#include "shell/gauge.hpp"
#include "ui/form_stack.hpp"
#include "support/required_tool.hpp"

namespace fs = std::filesystem;
using base::Value;

namespace {

bool haveOpenpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }

class PrExcelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        QUIVO_REQUIRE_TOOL(haveOpenpyxl(), "python3-openpyxl missing");
        fs::create_directories(dir_.path() / "XLS");
        // Headings in rows 1 and 2, row 3 bold with a money format in C, a
        // placeholder in row 4, a merged total line in row 5.
        python(R"(
import openpyxl, sys
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Statistica'
ws['A1'] = 'Statistica vendite'
ws['A2'] = 'Codice'; ws['B2'] = 'Descrizione'; ws['C2'] = 'Importo'
for c in ('A3', 'B3', 'C3'):
    ws[c].font = Font(bold=True)
ws['C3'].number_format = '#,##0.00'
ws['A4'] = 'segnaposto'
ws['A5'] = 'Fine elenco'
ws.merge_cells('A5:B5')
wb.save(sys.argv[1] + '/XLS/PR48.xlsx')
)");
    }

    std::string python(const std::string& script) {
        int status = 0;
        const std::string text = testsupport::runPython(dir_.path() / "script.py", script, dir_.path().string(), status);
        EXPECT_EQ(status, 0) << text;
        return text;
    }
    // The user's workbook as the reader sees it: each used row with its
    // cells (value and type, "*" when bold, its format when not General),
    // then the merged ranges.
    std::string readBack() {
        return python(R"(
import openpyxl, sys
wb = openpyxl.load_workbook(sys.argv[1] + '/FILE007.xlsx')
ws = wb.worksheets[0]
print(ws.title)
for row in ws.iter_rows(min_row=1, max_row=ws.max_row):
    cells = []
    for c in row:
        if c.value is None and not c.font.b:
            continue
        v = c.value.strftime('%d/%m/%Y') if hasattr(c.value, 'strftime') else repr(c.value)
        fmt = '' if c.number_format == 'General' else ' [' + c.number_format + ']'
        cells.append(c.coordinate + '=' + v + ('*' if c.font.b else '') + fmt)
    if cells:
        print(' '.join(cells))
print('merged ' + ' '.join(sorted(str(r) for r in ws.merged_cells.ranges)))
)");
    }

    static std::vector<Value> row(const std::string& code, const std::string& descr, double amount) {
        return {Value(code), Value(descr), Value(amount)};
    }
};

TEST_F(PrExcelTest, OneRowFillsRowThreeAndTakesThePlaceholderAway) {
    ASSERT_TRUE(sales::pr_excel("PR48", {row("A1", "Vite \x85 testa", 12.5)}));  // "à" in the table code page
    EXPECT_EQ(readBack(), "Statistica\n"
                          "A1='Statistica vendite'\n"
                          "A2='Codice' B2='Descrizione' C2='Importo'\n"
                          "A3='A1'* B3='Vite \xC3\xA0 testa'* C3=12.5* [#,##0.00]\n"
                          "A4='Fine elenco'\n"
                          "merged A4:B4\n");
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv.back(), testsupport::handedFile("FILE007.xlsx").string());
}

TEST_F(PrExcelTest, RowsAreInsertedBelowTheFirstAndKeepItsFormat) {
    // Rows of different lengths and kinds; called by name as the statistics do.
    base::Array rows;
    for (const auto& r : {row("A1", "Vite", 1), row("A2", "Dado", 2.25)}) rows.push_back(Value(base::Array(r)));
    rows.push_back(Value(base::Array{Value("A3"), Value("Rondella"), Value(3.0), Value(base::Date::fromYmd(2026, 12, 19)),
                                     Value(true)}));
    const Value args[] = {Value("PR48"), Value(rows)};
    EXPECT_TRUE(macro::callFunction("pr_excel", args).logical());
    EXPECT_EQ(readBack(), "Statistica\n"
                          "A1='Statistica vendite'\n"
                          "A2='Codice' B2='Descrizione' C2='Importo'\n"
                          "A3='A1'* B3='Vite'* C3=1* [#,##0.00]\n"
                          "A4='A2'* B4='Dado'* C4=2.25* [#,##0.00]\n"
                          "A5='A3'* B5='Rondella'* C5=3* [#,##0.00] D5=19/12/2026 [mm-dd-yy] E5=True\n"
                          "A6='Fine elenco'\n"
                          "merged A6:B6\n");
}

TEST_F(PrExcelTest, ProgressEveryTenRowsAndTheUsersOwnFile) {
    // The gauge's log lines, watched while it waits before closing.
    setPublic("DEF_FONTHEIGHT", 16);
    std::string log;
    const int timer = event::SetTimer(0.1, [&] {
        window::Form* f = ui::topForm();
        if (!f || f->title() != "Esportazione Excel") return;
        log.clear();
        for (int r = 3; r <= 19; ++r) log += base::Alltrim(f->cellRow(r)) + "\n";
    });
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= 25; ++i) rows.push_back(row("C" + std::to_string(i), "Riga", i));
    ASSERT_TRUE(sales::pr_excel("pr48", rows));  // the template found in any letter case
    event::KillTimer(timer);
    EXPECT_NE(log.find("RIGA    10"), std::string::npos) << log;
    EXPECT_NE(log.find("RIGA    20"), std::string::npos);
    EXPECT_EQ(log.find("RIGA    30"), std::string::npos);
    EXPECT_NE(log.find("Salvataggio..."), std::string::npos);
    const std::string back = readBack();
    EXPECT_NE(back.find("A27='C25'* B27='Riga'* C27=25* [#,##0.00]\nA28='Fine elenco'\nmerged A28:B28"),
              std::string::npos)
        << back;
    // A second export overwrites the first; nothing else is left in the folder.
    ASSERT_TRUE(sales::pr_excel("PR48", {row("B1", "Bullone", 4)}));
    EXPECT_NE(readBack().find("A3='B1'*"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.path() / "FILE007.xlsx.tmp"));
}

TEST_F(PrExcelTest, MissingTemplateOrProgramWritesNothing) {
    answerOk(2);
    EXPECT_FALSE(sales::pr_excel("PR49", {row("A1", "Vite", 1)}));
    EXPECT_EQ(hl.messageBoxes().back().title, "Esportazione Excel");
    EXPECT_EQ(hl.messageBoxes().back().text, "Manca il modulo PR49.xlsx");
    testsupport::ScopedEnv noDesktop("XDG_CURRENT_DESKTOP", nullptr);
    testsupport::ScopedEnv noSession("DESKTOP_SESSION", nullptr);
    EXPECT_FALSE(sales::pr_excel("PR48", {row("A1", "Vite", 1)}));
    EXPECT_EQ(hl.messageBoxes().back().text, "Excel non e' istallato.");
    EXPECT_FALSE(fs::exists(dir_.path() / "FILE007.xlsx"));
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(shell::gaugeOpen());
}

} // namespace
