#pragma once
// The garment scan of the outlet movement form: a garment added to the open
// movement as a sale or a customer return, or taken out of it, after a check
// of its stock at the outlet; and the movement's running totals.
//
// Two terminals never sell one garment: the stock check is made first to
// answer the clerk at once, then made again under SCONTRI's numbering lock,
// which every terminal adding or removing an outlet row (and every till
// taking a receipt number) holds from the check to the stored row; a removal
// also holds the file lock while it renumbers the movement's rows.
#include <string>

#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "customers/kesmo/outlets/screen_state.hpp"

namespace ui {
class TableBrowse;
}

namespace kesmo::outlets {

enum class Scan {
    Added,
    Removed,
    Unknown,     // no outlet row of the barcode
    Listed,      // added twice to one movement
    NotListed,   // removing what the movement does not hold
    BadStock,    // the stock is not what the action needs
    TillNumber,  // the movement's number holds a till receipt's rows
    Sent,        // removing a row head office has had (see isSent)
    GivenUp,     // a lock or the append given up (the user was told)
};
struct ScanResult {
    Scan what = Scan::Unknown;
    int stock = 0;
};

struct Addition {
    MovementKey key;
    base::Date date;
    std::string barcode;
    bool reso = false;
    double sconto = 0, sconto1 = 0;
};
// Appends the garment's row to the movement, copied from its latest row.
// SCONTRI is left selected with order, scope and record as they were, on
// the new row when one was added.
ScanResult addGarment(const Addition& a);
// Deletes the garment's row from the movement and closes the gap in the row
// numbers, all or nothing: the removal and the new numbers are recorded
// before the first write (a folder that takes no record: "Il capo non e'
// stato tolto dal movimento:;impossibile scrivere nella cartella dei dati.",
// GivenUp), and the next start writes a removal cut short whole. SCONTRI as
// addGarment leaves it.
ScanResult removeGarment(const MovementKey& key, const std::string& barcode);

// The start's recovery of a removal cut short (registered with the outlets'
// programs).
void registerScanRecovery();

// The totals of a movement: pieces (+1 a sale or load row, -1 a return or
// unload row) and takings.
struct MovementTotals {
    int pieces = 0;
    double takings = 0;
};
MovementTotals movementTotals(const MovementKey& key);
// The day figures outside movement `number`: sold pieces net of returns and
// their takings, over the outlet rows of date `day`.
MovementTotals dayFigures(const base::Date& day, const std::string& number);

// spc_barcode: the validation of the barcode field. On Enter with a code: the
// garment added or removed (or refused, with its message), the totals drawn
// and the browse refreshed; false keeps the cursor in the field. Any other
// ending or an empty field: true, nothing done.
bool spc_barcode(OutletScreen& s, ui::TableBrowse* oBrowse);
// The totals at the foot of the movement form and the browse refreshed.
void drawTotals(const OutletScreen& s, ui::TableBrowse* oBrowse);

} // namespace kesmo::outlets
