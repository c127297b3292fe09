// The spreadsheet exports of the chart screens: the user's workbook read back
// by an independent reader (the Debian openpyxl module, which also writes the
// templates with a formula and formats, as a spreadsheet program would), the
// spreadsheet program started as an argument vector, and each failure told
// with the earlier workbook left as it was.
#include <cstdio>
#include <filesystem>

#include "charts_fixture.hpp"
#include "shell/settings_store.hpp"
#include "stats/charts/excel_export.hpp"
#include "support/required_tool.hpp"
#include "support/station_ini.hpp"

namespace fs = std::filesystem;

namespace {

bool haveOpenpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }

class ChartExportTest : public ChartsTest {
protected:
    void SetUp() override {
        ChartsTest::SetUp();
        QUIVO_REQUIRE_TOOL(haveOpenpyxl(), "python3-openpyxl missing");
        makeTable("Z_INI");
        fs::create_directories(dir_.path() / "XLS");
        // A title in A1, a money format on row 3, a formula under the months.
        python(R"(
import openpyxl, sys
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Grafico'
ws['A1'] = 'Vendite per mese'
ws['B3'].number_format = '#,##0.00'
ws['B16'] = '=SUM(B3:B14)'
wb.save(sys.argv[1] + '/XLS/PR497.xlsx')
wb.save(sys.argv[1] + '/XLS/PR497b.xlsx')
ws['A2'] = 'Cliente'; ws['B2'] = 'Fatturato'; ws['C2'] = '%'
wb.save(sys.argv[1] + '/XLS/PR497c.xlsx')
)");
    }
    std::string python(const std::string& script) {
        int status = 0;
        const std::string text = testsupport::runPython(dir_.path() / "script.py", script, dir_.path().string(), status);
        EXPECT_EQ(status, 0) << text;
        return text;
    }
    // The cells of the user's workbook that hold something, with their type
    // and their format when it is not General.
    std::string readBack() {
        return python(R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1] + '/FILE007.xlsx').worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        fmt = '' if c.number_format == 'General' else ' [' + c.number_format + ']'
        print(c.coordinate + '=' + repr(c.value) + fmt)
)");
    }
    fs::path workbook() const { return dir_.path() / "FILE007.xlsx"; }
    static charts::ChartData bank() {
        std::vector<double> zeros(12, 0);
        charts::ChartData d{{{"Attivi", zeros}, {"Passivi", zeros}, {"Totali", zeros}}, {"Mesi"}};
        const char* months[] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
        for (const char* m : months) d.heading.push_back(m);
        d.rows[0].values[0] = 1500;
        d.rows[1].values[0] = 200.5;
        d.rows[2].values[11] = 1299.5;
        return d;
    }
};

TEST_F(ChartExportTest, TheColumnFormFillsTheTemplateWhereItsFormulaLooksAndTheProgramOpensIt) {
    EXPECT_TRUE(charts::pr497_b_excel(bank()));
    EXPECT_TRUE(hl.messageBoxes().empty());
    const std::string cells = readBack();
    // Row 1 as the template has it; the labels in row 2; each month a row.
    EXPECT_NE(cells.find("A1='Vendite per mese'\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("A2='Mesi'\nB2='Attivi'\nC2='Passivi'\nD2='Totali'\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("A3='GEN'\nB3=1500 [#,##0.00]\nC3=200.5\nD3=0\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("A14='DIC'\nB14=0\nC14=0\nD14=1299.5\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("B16='=SUM(B3:B14)'\n"), std::string::npos) << cells;
    ASSERT_FALSE(launcher.calls.empty());
    EXPECT_EQ(launcher.calls.back().argv, (std::vector<std::string>{"xdg-open", testsupport::handedFile("FILE007.xlsx").string()}));
    EXPECT_EQ(launcher.calls.back().wait, devices::Wait::No);
}

TEST_F(ChartExportTest, TheRowFormPutsTheTitleAboveTheTemplatesHeadings) {
    EXPECT_TRUE(charts::pr497_c_excel({{" 1 - Rossi", 300, 75}, {"11 - Resto", 100, 25}},
                                      "Statistica Fatturato Clienti 2026 (Best 10)"));
    const std::string cells = readBack();
    EXPECT_NE(cells.find("A1='Statistica Fatturato Clienti 2026 (Best 10)'\nA2='Cliente'\nB2='Fatturato'\nC2='%'\n"
                         "A3=' 1 - Rossi'\nB3=300 [#,##0.00]\nC3=75\nA4='11 - Resto'\nB4=100\nC4=25\n"),
              std::string::npos)
        << cells;
    // A second export replaces the first.
    EXPECT_TRUE(charts::pr497_excel(bank()));
    EXPECT_EQ(readBack().find("Rossi"), std::string::npos);
}

TEST_F(ChartExportTest, FailuresAreToldAndLeaveTheEarlierWorkbook) {
    struct Case {
        const char* what;
        std::function<void()> arrange, restore;
        const char* message;
        bool written;  // the workbook is written before the program is started
    };
    const Case cases[] = {
        {"no program", [] { unsetenv("XDG_CURRENT_DESKTOP"); },
         [] { setenv("XDG_CURRENT_DESKTOP", "X-Test", 1); }, "Excel non e' istallato.", false},
        {"a program that does not start", [this] { launcher.result = {false, -1}; },
         [this] { launcher.result = {true, 0}; }, "Excel non e' istallato.", true},
        {"no template", [this] { fs::remove(dir_.path() / "XLS" / "PR497b.xlsx"); }, [] {},
         "Manca il modulo PR497b.xlsx", false},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(workbook(), "earlier");
        c.arrange();
        hl.answer(window::Answer::Ok);
        EXPECT_FALSE(charts::pr497_b_excel(bank())) << c.what;
        ASSERT_FALSE(hl.messageBoxes().empty()) << c.what;
        EXPECT_EQ(hl.messageBoxes().back().title, "Esportazione Excel");
        EXPECT_EQ(hl.messageBoxes().back().text, c.message) << c.what;
        EXPECT_EQ(testsupport::readFile(workbook()) == "earlier", !c.written) << c.what;
        c.restore();
    }
}

TEST_F(ChartExportTest, AWorkbookThatCannotBeWrittenIsToldAndNoProgramStarts) {
    fs::create_directories(workbook());  // a folder where the workbook goes: it cannot be replaced
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(charts::pr497_excel(bank()));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("file non scrivibile"), std::string::npos) << hl.messageBoxes()[0].text;
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(fs::is_directory(workbook()));
}

// The workstation's own program; a row of the shared settings store names none.
TEST_F(ChartExportTest, TheProgramOfTheWorkstation) {
    ASSERT_TRUE(shell::SaveIni("SYSTEM", "excel", "sh -c touch\\ /tmp/quivo-sbagliato"));
    EXPECT_TRUE(charts::pr497_excel(bank()));
    ASSERT_FALSE(launcher.calls.empty());
    EXPECT_EQ(launcher.calls.back().argv, (std::vector<std::string>{"xdg-open", testsupport::handedFile("FILE007.xlsx").string()}));
    testsupport::StationIni station;
    station.set("programmi", "excel", "localc --norestore");
    EXPECT_TRUE(charts::pr497_excel(bank()));
    EXPECT_EQ(launcher.calls.back().argv, (std::vector<std::string>{"localc", "--norestore", testsupport::handedFile("FILE007.xlsx").string()}));
}

// Links planted under the workbook's name, and under the name its copy of
// the template once took, are never written through: the workbook replaces
// the first, and the files they point to stay as they were.
TEST_F(ChartExportTest, LinksPlantedForTheWorkbookAreNeverWrittenThrough) {
    const fs::path victim = dir_.path() / "altrui.ods", other = dir_.path() / "altrui2.ods";
    testsupport::writeFile(victim, "di un altro");
    testsupport::writeFile(other, "di un altro ancora");
    fs::create_symlink(victim, workbook());
    fs::create_symlink(other, workbook().string() + ".tmp");
    EXPECT_TRUE(charts::pr497_b_excel(bank()));
    EXPECT_EQ(testsupport::readFile(victim), "di un altro");
    EXPECT_EQ(testsupport::readFile(other), "di un altro ancora");
    EXPECT_FALSE(fs::is_symlink(workbook()));
    EXPECT_NE(readBack().find("A3='GEN'\n"), std::string::npos);
}

} // namespace
