#pragma once
// The style string of Puli: tokens found anywhere in it, any case, any order.
#include <string>
#include <string_view>

namespace ui {

struct PuliStyle {
    bool up = false;      // full top band (wins over "TOP")
    bool top = false;     // thin top band
    bool dn = false;      // bottom button band
    bool lt = false;      // left panel
    bool rt = false;      // right panel
    bool fr = false;      // frame around the free area
    std::string watermark;  // "EDIT", "NUOVO", "VIEW" or empty: the first of EDIT, NEW, VIEW found
};

PuliStyle parsePuliStyle(std::string_view style);

// The edges of the free area of a form of last row `maxRow` and last column
// `maxCol` under a style, in rows and columns.
struct PuliEdges {
    double r0 = 0;  // lower edge of the top band: 3 with UP, 2.25 with TOP, else 0
    double c0 = 0;  // right edge of the left panel: 20 with LT, else 0
    double r1 = 0;  // upper edge of the bottom band: maxRow - 2 with DN, else maxRow
    double c1 = 0;  // left edge of the right panel: maxCol - 15 with RT, else maxCol
    double nc = 0;  // inset of the band pictures: 4 with a side panel, else 0
};

PuliEdges puliEdges(const PuliStyle& s, int maxRow, int maxCol);

} // namespace ui
