#pragma once
// The sales charts: pr497, the monthly sales of a year and the two before it
// (table, 3D chart, print pr497_st, export), and pr497_10, the same over ten
// years in two tab pages, without print or export. Both total the rows of
// the saved customer invoices (Q_FATTUR, Q_RIFATT, rates of Q_TABE03) month
// by month for a range of customers and articles, net or with VAT.
#include <string>

#include "stats/charts/chart_data.hpp"

namespace charts {

struct SalesFilter {
    std::string codice1, codice2;    // customer range, inclusive
    std::string cod_art1, cod_art2;  // article range, inclusive
    std::string annox;               // the newest year, as text
    bool withVat = false;            // IvaSiNo "S"
    int years = 3;                   // rows of the block, newest first
    bool upperMonths = true;         // GEN ... DIC, else as sys_aMesi spells them (Gen ...)
};

// The data block: one row per year (label the year as four characters) with
// twelve monthly amounts, heading "Anni" (three years) or "Mesi" (ten) and
// the months. An invoice counts in the year it is numbered in (ANNOFAT) and
// the month of its date; one without a date counts nowhere. Rows: quantity
// 0 counts as 1, each row at its own exchange rate, amounts of invoices
// numbered before 2002 are lire (divided by 1936.27), the three discounts
// each in turn, credit notes ("NC") subtract: the rows' part of the
// documents' own amounts (no charges, no contribution; the stamps counted).
ChartData collectSales(const SalesFilter& f);

// The table text of the block (lines ended by CR LF): the title, the years,
// a line per month, the totals, the peaks and the means.
std::string salesTable(const ChartData& data, bool withVat);

bool pr497();
bool pr497_10();
// The print routine of the running pr497 (run by name through GStampa).
bool pr497_st();

} // namespace charts
