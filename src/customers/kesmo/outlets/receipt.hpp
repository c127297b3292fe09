#pragma once
// The outlet receipt: the totals of a sales movement in a small form, the
// amount actually collected spread over the movement's rows as an extra
// discount, and the customer's receipt on the graphic printer.
#include <string>
#include <vector>

namespace kesmo::outlets {

// One row of the movement as the spread sees it.
struct ReceiptRow {
    std::string cod_ven;
    double prezzo = 0, sconto = 0, incasso = 0, sconto1 = 0;
};

struct ReceiptFigures {
    int pieces = 0;       // +1 a sale row, -1 any other
    double retail = 0;    // PREZZO, negated on a return row
    double outlet = 0;    // the rows' prices after the first discount, whole units, signed
    double takings = 0;   // INCASSO as stored
};
ReceiptFigures receiptFigures(const std::vector<ReceiptRow>& rows);

// Spreads takings - total over the rows in proportion to their takings,
// each share in whole units, the last row taking what is left; each row's
// second discount recomputed against its price after the first discount.
// Nothing happens (false) when the total equals the takings or the takings
// are 0 or less. A row met when the takings still to visit add up to 0
// takes no share (the last row takes what is left), and a row whose price
// after the first discount is 0 gets second discount 0, so nothing divides
// by zero; the second discount is kept within what its field holds.
bool spreadTotal(std::vector<ReceiptRow>& rows, double total);

// spc_stampa_ven: the print routine of the receipt (run by GStampa) over
// the movement in SCONTRI's scope, the movement type's description in the
// private variable tipomov. SCONTRI's file lock, taken before the form
// opens, is released before it returns, whichever way it returns. The
// spread over the rows is all or nothing: its record (an intent file) is
// written before the first row changes.
bool spc_stampa_ven();
// The start's recovery of a spread a kill cut short (the rows written again
// from its record); the outlets' start-up registers it.
void registerReceiptRecovery();
// spc_stampa_valid: the check of the total field: the "ExtraSconto" field
// set to nTotale - nOut and redrawn; always true.
bool spc_stampa_valid(double nTotale, double nOut);

} // namespace kesmo::outlets
