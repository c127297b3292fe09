#pragma once
// Pack_ext_dispo, the dispositions of the packing list open in its form: a
// disposition typed in is exploded, its development memo shown (and printed
// by pack_ext_dispo_st) and, when it holds no error and the user confirms,
// written as one row per item; one the list already holds may be taken out
// again. A panel shows the dispositions the list holds.
#include <optional>
#include <string>
#include <vector>

#include "customers/kesmo/packing/dispo_explosion.hpp"

namespace kesmo::packing {

// The dialog (KS_T_EXT on the open list, KS_R_EXT current and limited to
// it). Always true; KS_R_EXT is current on its former order afterwards.
bool Pack_ext_dispo();

// The memo of the disposition the running dialog showed last ("" when none).
const std::string& shownMemo();

// The rows of disposition `disp`, one per item, into the list current in
// KS_T_EXT, written under the row table's file lock and the disposition
// lock after a look at the other lists of the season: when one of them took
// the disposition meanwhile nothing is written and its number comes back.
// All or nothing: the insertion is recorded (documents::SaveIntent) before
// its first row, and a row that cannot be written takes back the rows
// written before it (failure then says so). An insertion left half-way (a
// kill) is taken back, or kept when every row was written, by the next
// start, or as the dialog opens or inserts again.
struct Insertion {
    bool written = false;
    std::optional<std::string> holder;   // the list that holds it already
    std::string failure;                 // the clerk's text of a failed write
};
Insertion insertDisposition(const std::string& disp, const std::vector<ItemEntry>& items);

// The recovery of an insertion cut short, for the start-up.
void registerInsertionRecovery();

// The code typed at the prompt, right-aligned in 4 characters.
std::string dispositionCode(const std::string& typed);

} // namespace kesmo::packing
