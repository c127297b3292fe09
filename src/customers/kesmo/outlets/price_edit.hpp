#pragma once
// The price edit of the outlet movement form: the takings of one sale or
// return row changed within zero and the garment's price after its first
// discount (negated on a return), the second discount recomputed to explain
// the new takings.
#include <optional>

#include "customers/kesmo/outlets/screen_state.hpp"

namespace table {
class WorkArea;
}
namespace ui {
class TableBrowse;
}

namespace kesmo::outlets {

// The bounds of the new takings of the current row (both inclusive); nullopt
// for a load or unload row, which is not edited.
struct TakingsBounds {
    double low = 0, high = 0;
};
std::optional<TakingsBounds> takingsBounds(const table::WorkArea& w);

enum class PriceEdit { Unchanged, Changed, OutOfRange };
// What the edit of the current (locked) row comes to once its INCASSO holds
// the typed value: the same as `before`, Unchanged; within the bounds, SCONTO1
// recomputed; outside them, `before` put back and SCONTO1 kept.
PriceEdit settleTakings(table::WorkArea& w, double before);

// spc_prezzo: the row-selection event of the movement browse. False when the
// row cannot be edited (no row, a load or unload row, the lock given up).
bool spc_prezzo(OutletScreen& s, ui::TableBrowse* oBrowse);

} // namespace kesmo::outlets
