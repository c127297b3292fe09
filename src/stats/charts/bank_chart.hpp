#pragma once
// pr497_b, the bank flow chart: for one bank account and one year, the
// credits ("Attivi"), the debits ("Passivi") and the month-end balance
// ("Totali") of the movements of RICCP month by month, as a table beside a
// 3D chart, with its print pr497_b_st and its export.
#include <string>

#include "stats/charts/chart_data.hpp"

namespace charts {

// The three series of account cod_ccp in year annox. The month of a
// movement is that of its DATA; FIDO above 0 is a credit, else its opposite
// is a debit. A month's balance is the SALDO of its last movement in index
// order; a month without movements carries the balance before it (for
// January the last one of the account before the year, 0 when none).
ChartData collectBankFlows(const std::string& cod_ccp, const std::string& annox);

// The table text (46 characters wide, CR LF).
std::string bankTable(const ChartData& data);

bool pr497_b();
bool pr497_b_st();

} // namespace charts
