#pragma once
// The outlet's stock errors: every garment barcode of SCONTRI with its stock
// (the sum of QUANTIT over its rows) and its movements by date, or only those
// whose stock is neither 0 nor 1, as a read-only text.
#include <string>

namespace kesmo::outlets {

// The report text, CR LF after every line: the heading, a rule, and per
// barcode reported its line and its movement lines by date. Every outlet row
// counts, in the order of tag BARCODE; the till's rows, which share the table
// with no barcode, do not. SCONTRI's order, scope and record come back.
std::string stockErrorsText(bool errorsOnly);

// spc_errori (dispatcher key "spc_error"): the filter screen and the text,
// until Esc on the filter screen; returns true.
bool spc_errori();

} // namespace kesmo::outlets
