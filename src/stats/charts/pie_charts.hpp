#pragma once
// The pie chart screens: pr497_c, the yearly turnover of the ten best
// customers of a code range and the rest (print pr497_c_st, export), and
// test_piechart, the municipalities of COMUNI per region (print
// test_pie_st, no export yet).
#include <string>
#include <vector>

#include "stats/charts/chart_data.hpp"

namespace charts {

// The ranked rows of year annox: each customer (TIPO "C", code in the range)
// one row, its turnover IMPORTO + IVA of every invoice of the year, credit
// notes ("NC") counting negative, labelled "k - " and the first 24
// characters of the name of its latest invoice; the rest "11 - Resto".
// Empty when the year has no invoice at all (the caller tells it).
std::vector<PieRow> collectTurnover(const std::string& annox, const std::string& codice1,
                                    const std::string& codice2, bool* anyInvoice = nullptr);
std::string turnoverTable(const std::vector<PieRow>& rows, const std::string& annox);

// The ranked regions, labelled "k - " and the region code, the rest "ALTRO".
std::vector<PieRow> collectRegions();
std::string regionTable(const std::vector<PieRow>& rows);

bool pr497_c();
bool pr497_c_st();
bool test_piechart();
bool test_pie_st();

} // namespace charts
