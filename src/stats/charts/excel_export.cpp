/*
 * Lays chart figures out as a grid of cells, writes them into a workbook made from a template and
 * starts a spreadsheet program on it. Each public function picks a template, builds a Sheet in its
 * own layout and hands it to exportSheet. That function looks for the template and the program
 * first, then fills the cells, closes the gauge and opens the result, stopping with a message at
 * the first step that fails.
 */
#include "stats/charts/excel_export.hpp"

#include <filesystem>
#include <system_error>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/value.hpp"
#include "platform/devices/workbook_template.hpp"
#include "platform/print/outside_devices.hpp"
#include "shell/accessories.hpp"
#include "shell/gauge.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {
namespace {

using base::Value;
using Cells = std::vector<std::vector<Value>>;

constexpr std::string_view kTitle = "Esportazione Excel";

// The cells from sheet row 1 on, with the label shown while each row of
// figures is written.
struct Sheet {
    // Index 0 is sheet row 1. An empty inner vector holds a row's place so that the figures below
    // land where the template expects them.
    Cells rows;
    std::vector<std::string> notes;  // per sheet row, "" for none
};

bool exportSheet(const std::string& templName, const Sheet& sheet) {
    const auto templ = base::resolveDataPath("XLS\\" + templName);
    if (!templ || !base::isPlainFile(*templ)) {
        ui::Msg(kTitle, "Manca il modulo " + templName, "K", "X");
        return false;
    }
    std::vector<std::string> program = shell::accessoryCommand("excel", "", {});
    if (program.empty()) program = prn::desktopOpener();
    if (program.empty()) {
        ui::Msg(kTitle, "Excel non e' istallato.", "K", "X");
        return false;
    }
    // The user number in the name keeps the workbooks of different users apart.
    const auto out = base::resolveDataPath("FILE" + ui::sysUtnr() + ".xlsx");
    shell::GaugeGuard gauge(kTitle);
    const std::string error =
        devices::fillCells(templ->string(), out ? out->string() : std::string(), sheet.rows, 1, [&sheet](int x) {
            // x is the sheet row counted from 1, hence the shift to reach its note.
            const std::size_t i = static_cast<std::size_t>(x - 1);
            if (i < sheet.notes.size() && !sheet.notes[i].empty()) shell::Gauge2(sheet.notes[i]);
        });
    if (error.empty()) shell::Gauge2("Salvataggio...");
    // Closed here by hand so that the gauge is gone before the error box or the program comes up.
    gauge.close();
    if (!error.empty()) {
        // The error text is UTF-8, while the message box is given code page 858.
        ui::Msg(kTitle, base::utf8ToCp858(error), "K", "X");
        return false;
    }
    if (!prn::openWith(program, out->string(), false)) {
        ui::Msg(kTitle, "Excel non e' istallato.", "K", "X");
        return false;
    }
    return true;
}

// With "Mesi" and twelve months n is 13 and 14 rows are made: sheet row 1 stays empty, the labels
// stand in row 2, January in row 3 and December in row 14.
Sheet columnForm(const ChartData& data) {
    Sheet s;
    const std::size_t length = data.rows.empty() ? 0 : data.rows[0].values.size() + 1;
    const std::size_t n = std::max(data.heading.size(), length);
    s.rows.resize(n + 1);
    s.notes.resize(n + 1);
    for (std::size_t x = 1; x <= n; ++x) {
        std::vector<Value>& row = s.rows[x];
        // A missing heading still takes an empty cell, otherwise the series would slide one column
        // to the left.
        row.push_back(x <= data.heading.size() ? Value(data.heading[x - 1]) : Value());
        if (x > length) continue;
        for (const Series& z : data.rows) {
            // Element 1 is the label, so element 2 is values[0]. A series shorter than the first
            // gets empty cells to keep the columns aligned.
            if (x == 1) row.emplace_back(z.label);
            else row.push_back(x - 2 < z.values.size() ? Value(z.values[x - 2]) : Value());
        }
    }
    // The series are written one after the other: each label shows once.
    if (n >= 1)
        for (const Series& z : data.rows) s.notes[1] += (s.notes[1].empty() ? "" : " ") + z.label;
    return s;
}

} // namespace

bool pr497_excel(const ChartData& data) { return exportSheet("PR497.xlsx", columnForm(data)); }

bool pr497_b_excel(const ChartData& data) { return exportSheet("PR497b.xlsx", columnForm(data)); }

bool pr497_c_excel(const std::vector<PieRow>& rows, const std::string& title) {
    Sheet s;
    s.rows.push_back({Value(title)});
    s.rows.emplace_back();
    // Title and blank row carry no note, but need their places so that notes and rows share one
    // index.
    s.notes.resize(2);
    for (const PieRow& r : rows) {
        s.rows.push_back({Value(r.label), Value(r.value), Value(r.percent)});
        s.notes.push_back(r.label);
    }
    return exportSheet("PR497c.xlsx", s);
}

} // namespace charts
