#pragma once
// What the till receipt's routines share about its rows and tables.
#include <string>

namespace table {
class WorkArea;
}

namespace sales {

// SCONTRI selected (opened shared when needed) and current.
table::WorkArea& receipts();

// The rate of VAT code `code` in Q_TABE03, 0 when the code is not there. The
// caller's work area is current again on return.
double vatRate(const std::string& code);

// The full amount of the current receipt row after its first discount,
// PREZZO x (1 - SCONTO / 100) x |QUANTIT|, 1 when that comes out 0: what new
// takings of the row are measured against (the row editor and the rounding).
double fullAmount(const table::WorkArea& w);

// The second discount that brings a row of full amount m to `incasso`, 2
// decimals.
double secondDiscount(double m, double incasso);

// Every field of the read in progress shows its variable again (the active
// one from the start of its buffer).
void redisplayFields();

} // namespace sales
