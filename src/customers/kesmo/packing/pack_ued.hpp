#pragma once
// pack_Ued, the row editor of the packing list open in its form: a new row
// built from its master (a fabric in one of its colours, a component with
// its matching code, an article, or a free object), an edit of a row's
// loading data, a copy and a deletion; and Pack_UEd_v, which gives a row put
// into a parcel the packaging of that parcel.
#include <string>
#include <vector>

namespace kesmo::packing {

// cAction "NEW", "EDIT", "DUPL" or "DEL", with KS_R_EXT current, its tags 1
// to 3 limited to the open list (the current record of KS_T_EXT). False when
// there is no current row (not for "NEW"), when "EDIT" cannot lock the row
// or "NEW" cannot append one, and for another word; true otherwise. Leaves
// KS_R_EXT current on the copy, the next row, the row worked on, or (a new
// row abandoned) the row that was current before; every lock of the row
// table released.
bool pack_Ued(const std::string& cAction);
// The parcel field's post-block: a changed parcel above 0 takes the
// packaging of another row of that parcel, or ROTOLO for a row measured in
// metres and SCATOLA for any other. True.
bool Pack_UEd_v();

// The kinds of goods of a row, in the order offered, 13 characters each.
const std::vector<std::string>& kindChoices();
// The packaging names of sys_aAspetto, 15 characters each.
std::vector<std::string> packagingNames();

} // namespace kesmo::packing
