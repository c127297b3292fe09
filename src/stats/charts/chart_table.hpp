#pragma once
// The table text of the chart screens: fixed-width lines, each ended by
// CR LF, shown read-only beside the chart and printed line by line.
#include <string>
#include <vector>

namespace charts {

struct TableLines {
    std::string text;
    void line(const std::string& s) { text += s + "\r\n"; }
};

// Line i (from 1) of the table at print row i + 1, column 1, in the
// fixed-pitch print font as high as a print cell.
void printTableLines(const std::vector<std::string>& lines);

} // namespace charts
