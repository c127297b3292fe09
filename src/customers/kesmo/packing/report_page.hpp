#pragma once
// What the packing-list prints share on the graphic page: a text in print
// cells, the print's fonts, and the ruled table of the tabular reports laid
// out from its complete line list, page after page, each with the heading
// frame ("KESMO Spa", the report's own texts, the page number), outline,
// heading band, column rules and headings.
#include <functional>
#include <string>
#include <vector>

namespace kesmo::packing {

// A text setting of the print by name (prn_pFont, prn_cFont, sys_EuroCar).
std::string textSetting(const char* variable);
// GSay on the page: justy -1 left, 0 centred, 1 right-aligned ending at col.
void say(double row, double col, const std::string& text, int justy, const std::string& font, double height,
         const std::string& type = {});
// The drawing colours of the page by palette index.
void pageColours(int fg, int bg);

using Line = std::vector<std::string>;

struct TableLayout {
    std::vector<double> stops;          // 0 first, one more than the columns
    std::vector<std::string> headings;
    int entryHeight = 1;                // rows of one line (3 in the work sheet)
    bool shading = false;               // every second line on a light band
    double cellOffset = -0.1;           // cells' row, from the line's row
    // The report's texts on rows 2 and 3 of every page.
    std::function<void()> headingTexts;
    // The bottom of outline and rules for a page whose first line is i
    // (1-based) of n; by default the smaller of prn_maxrow - 1 and n - i + 6.
    std::function<double(int n, int i)> bottom;
    // Drawn after the heading band (the packing list's band of its last line).
    std::function<void(int n, int i, int perPage)> afterBand;
    // Drawn before (and after) the cells of a line standing at row r.
    std::function<void(const Line&, double r)> beforeCells;
    std::function<void(const Line&, double r)> afterCells;
    std::function<bool(const Line&)> bold;
};

// The lines on pages of the frame; the first page is the open one.
void printTable(const TableLayout& layout, const std::vector<Line>& lines);

} // namespace kesmo::packing
