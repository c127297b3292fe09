#pragma once
// The takings register (pr39, "Corrispettivi"): the journal entries of causal
// 05 and 06 registered in a period, one line per entry (VAT protocol,
// document date, causal text) and under it one line per VAT row with side,
// taxable amount, VAT code, VAT and gross amount, then per VAT code the
// absolute net taxable amount, VAT and gross amount (vat_codes.hpp). Every
// entry registered in the period is read with the rows of its own year,
// across year boundaries and gaps in the numbers. Reads only; condensed text
// on the terminal's printer.
#include "platform/base/date.hpp"

namespace accounting {

// One print run from `from` to `to`; false when no printer was chosen or it
// is not ready.
bool printTakingsRegister(base::Date from, base::Date to);

bool pr39();

} // namespace accounting
