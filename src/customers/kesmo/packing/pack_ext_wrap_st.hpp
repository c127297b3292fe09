#pragma once
// Pack_ext_wrap_st, the report choice of the packing list open in its form:
// the six prints of the list, each through the print routine "pack_ext_st"
// with its own settings (cStampa tells the routine which), and the
// accounting file of a closed list.
#include <string>
#include <vector>

namespace kesmo::packing {

// The seven choices, 22 characters each, in the order offered.
const std::vector<std::string>& reportChoices();
// The dialog over the rows of the list (KS_R_EXT current); false, after
// IsRecord's message, when the list has no rows; true otherwise. The
// caller's area, order and record come back.
bool Pack_ext_wrap_st();
// The accounting file of the current list of KS_T_EXT: refused unless the
// list is closed; the path asked in the save dialog; told only once it is
// written whole.
void accountingExport();

} // namespace kesmo::packing
