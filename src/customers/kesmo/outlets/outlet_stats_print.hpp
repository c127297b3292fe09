#pragma once
// The outlet statistic on the open graphic print (landscape, character size
// 5): on each page the heading with the choices made, the boxed table of 17
// columns grouped as article, loaded, sold and stock, one line per
// brand/type, category and article row; at the foot of the last page the
// grand total and the print date. Coordinates are print cells.
#include <cstddef>
#include <vector>

#include "customers/kesmo/outlets/outlet_stats.hpp"

namespace kesmo::outlets {

// The 18 boundaries of the 17 columns.
const std::vector<double>& statColumns();

// Spc_stat_riga: the figures of item `nItem` (statFigures) in columns 2 to
// 17 on print row `nRiga` - 0.2, each rounded to its column's decimals; the
// row loses its last load date when it loaded no pieces. True.
bool Spc_stat_riga(StatTable& aDati, std::size_t nItem, double nRiga, const std::vector<double>& aTabCol);

// The whole layout of a sorted row table on the open print: every row but
// the grand total, the pages as they fill (prn_maxrow - 8 is the last body
// row), then the grand total at the foot of the last page. With the grand
// total alone no page heading is printed.
void printStatTable(StatTable& aDati, const StatSelection& s);

} // namespace kesmo::outlets
