#pragma once
// The figures a chart is drawn from, as the chart screens keep them.
#include <string>
#include <vector>

namespace charts {

// One series of a 3D chart: its label and one value per category.
struct Series {
    std::string label;
    std::vector<double> values;
};

// The data block of the 3D charts: the series (all of one length) and the
// heading {label column, category 1, ..., category N}.
struct ChartData {
    std::vector<Series> rows;
    std::vector<std::string> heading;
};

// One row of a pie chart: label, value and percentage of the total.
struct PieRow {
    std::string label;
    double value = 0;
    double percent = 0;
};

// The style texts of the chart screens, in the order of their pick list, and
// the style letter of the one chosen ("C", "A" or "L").
const std::vector<std::string>& styleTexts();
char styleLetter(const std::string& cScelta);

// The month headings: the first three letters of each name of sys_aMesi,
// upper-cased when `upper`.
std::vector<std::string> monthHeadings(bool upper);

// The rows ranked as the pie screens show them: by value, largest first
// (equal values keep their order); with more than 11 rows, rows 11 onward
// summed into one row labelled `restLabel` after the first 10. Then each
// row's percentage of the total of the rows kept (0 when that total is 0).
std::vector<PieRow> rankPieRows(std::vector<PieRow> rows, const std::string& restLabel);

} // namespace charts
