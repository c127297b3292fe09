#pragma once
// The blocks the graphic quote and order prints draw alike: the page frame
// with its address boxes, title box and ruled row table, the company heading
// or logo, the totals box and the VAT summary of the codes used.
#include <optional>
#include <string>
#include <vector>

#include "orders/prints/layouts.hpp"
#include "documents/graphic_page.hpp"

namespace orders::prints {

// The page border, the heading band, the customer box (columns W-70 to W-1),
// the destination box (2 to 70), the title box and the row table of `n`
// rows between the column boundaries `tabCol`, with its filled heading and
// foot bands; then the heading lines from row 5 (or the logo) and the column
// headings centred on row 32 in "Verdana" 28.
void pageFrame(int W, int n, const std::vector<double>& tabCol, const std::vector<std::string>& heading,
               const std::optional<documents::page::Logo>& logo, const char* const* columnHeadings);

// The totals box from row B between columns K and K + 70: heading band, the
// rules at B + 7 and B + `lower` (12 on the orders, 12.5 on the quote), the
// middle rule between them and the filled band of the grand total below the
// lower one; the VAT headings on B + 1 in "Verdana" 32.
void totalsBox(double B, double K, double lower);

// The VAT summary from row `first`: for every code of `v` that Q_TABE03
// holds, in code order, its taxable ending at K + 15, its VAT ending at
// K + 30, the code centred on K + 35 and its description from K + 40. The
// first `room` lines go on from `first`; the others from `overflow`, so that
// none is drawn over the totals. Returns the row after the last overflow line.
double vatSummary(const Valuation& v, double K, double first, int room, double overflow, const char* font,
                  double height, const char* picture);

} // namespace orders::prints
