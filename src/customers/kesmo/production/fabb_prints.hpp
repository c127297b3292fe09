#pragma once
// The two graphic prints of the season requirement, run by name through
// GStampa from its form: fabb_stampa, the requirement a page per category
// (landscape), and fabb_err_stampa, the error list a page per error group
// (portrait). Each asks for its range in a small form first and reads the
// tables of the running fabb_calc; neither writes anything.
#include "platform/base/value.hpp"

namespace kesmo::production {

struct ReqRow;

// The figures a requirement row prints besides its own: delivered (ordered
// less still to receive), the difference D (loads + ordered - requirement -
// give-back, plus what was delivered over the order) and the total (D + the
// other movements).
struct RowFigures {
    double delivered = 0, difference = 0, total = 0;
};
RowFigures rowFigures(const ReqRow& r);

// True after printing; false for Esc, an empty table, a range that is the
// wrong way round or starts after every row, or a print that cannot open.
base::Value fabb_stampa();
base::Value fabb_err_stampa();

} // namespace kesmo::production
