#pragma once
// What the stock screens share: field texts of a record, the list text's
// line break, drawing on the print page, the firm's heading of the banded
// list prints, and the array browse's row under the colour callback.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::stock {

inline constexpr const char* kCrLf = "\r\n";

// The field as stored, at its full width ("" for no such field).
std::string raw(const table::WorkArea& w, const char* field);
// A numeric field as a number (0 for any other value).
double number(const table::WorkArea& w, const char* field);
// The text of a named variable ("" when it is none).
std::string variableText(const char* name);

// Text on the open print page at (row, col): alignment -1 left, 0 centred,
// 1 right; the font (empty: the page's proportional font), its height in
// print cells, bold.
void pageSay(double row, double col, const std::string& t, int justy, const std::string& font = {},
             double cells = 1, bool bold = false);
std::string printFont();   // prn_pFont
std::string fixedFont();   // prn_cFont
bool printFill();          // prn_fill

// The heading of the banded list prints (stock list, set-aside garments):
// the pale heading band and a band under every second line, the body frame,
// the firm's box with "KESMO S.p.a." over columns 0..firmEnd, the title and
// the information boxes split at `infoFrom`, the season, "Pagina P/N", the
// working date, the title centred, and the column rules from row 4 to the
// body's bottom at `rules`. `linesLeft` is the number of list lines from the
// page's first on, `perPage` the lines a page holds.
struct BandedPage {
    double firmEnd = 22, infoFrom = 0;
    std::string title;
    int page = 1, pages = 1, linesLeft = 0, perPage = 1;
    std::vector<double> rules;
};
void bandedPage(const BandedPage& p);

// The row of an array browse's cargo at its position (the row being drawn
// while its colour callbacks run); nullptr when none.
const base::Array* browseRow(const base::Value& cargo);

} // namespace kesmo::stock
