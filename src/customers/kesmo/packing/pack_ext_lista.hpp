#pragma once
// Pack_ext_lista, the register of the season's packing lists: two filters
// (plant, state), a new list, a deletion, the form of a list, and the state
// changes of the current one.
#include "platform/base/value.hpp"

namespace ui {
class TableBrowse;
}

namespace kesmo::packing {

// The menu program (key "pack_ext"); .T. when left.
base::Value Pack_ext_lista();
// The filters' post-block: a changed filter field sets the filter of
// KS_T_EXT and the browse goes to its first list. True.
bool Pack_ext_l_valid(ui::TableBrowse* oBrowse);
// The state change of the current list for Alt+A (reopen), Alt+C (close) or
// Alt+S (suspend): the allowed moves only, the parcel check before closing,
// a confirmation, the header's record lock. True.
bool pack_ext_status(int nKey, ui::TableBrowse* oBrowse);

} // namespace kesmo::packing
