#pragma once
// The spreadsheet exports of the chart screens: the screen's template
// XLS\<name>.xlsx of the data folder copied over the user's workbook
// FILE<sys_utnr>.xlsx of the data folder, the figures written into the
// cells of its first sheet where the template expects them (no row
// inserted or moved, so its formulas and charts see them), and the workbook
// handed to the spreadsheet program: the words of the key "excel" of the
// workstation's own [programmi] (devices/registry.hpp) when it names one,
// else the desktop's opener, started as an argument vector with the workbook
// as its last argument.
//
// Failures are boxes titled "Esportazione Excel" and false, the chart screen
// going on: "Manca il modulo " + the template's name when it is missing
// (nothing written); "Excel non e' istallato." when there is no program to
// start (nothing written) or it cannot be started; what failed when the
// workbook cannot be written (a file in use, a folder that takes no file),
// the user's earlier workbook left as it was. The progress window shows
// "Esportazione Excel", the label of each series or row as it is written,
// "Salvataggio...", and closes before the program starts.
#include <string>
#include <vector>

#include "stats/charts/chart_data.hpp"

namespace charts {

// Column form: element x of the heading at row x + 1, column A; element x of
// series z (its label first, then its values) at row x + 1, column z + 1.
bool pr497_excel(const ChartData& data);     // template PR497.xlsx
bool pr497_b_excel(const ChartData& data);   // template PR497b.xlsx
// Row form: the title at A1; row x (label, value, percentage) at row x + 2.
bool pr497_c_excel(const std::vector<PieRow>& rows, const std::string& title);  // template PR497c.xlsx

} // namespace charts
