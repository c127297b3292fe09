#pragma once
// pack_ext_scheda, the form of one packing list: creation (a header screen
// first), deletion (no screen), and the list's rows with the actions that
// fill and check it; the sort choice of the rows and the dispatch of the row
// actions to the row editor.
#include <string>
#include <vector>

namespace ui {
class TableBrowse;
}

namespace kesmo::packing {

// cAction "NEW", "DEL", "EDIT" or "VIEW". False at once (after IsRecord's
// message) when there is no current list for the last three; else true.
bool pack_ext_scheda(const std::string& cAction);
// Post-block of the sort field: the tag at the chosen position controls the
// rows. Whether a choice was made.
bool Pack_ext_s_ord(ui::TableBrowse* oBrowse, const std::vector<std::string>& aChoices);
// The row action of nKey (Ins "NEW", Del "DEL", 10 "EDIT", 4 "DUPL") through
// the row editor; false for another key, and while this workstation holds a
// lock in the row table (a row being edited).
bool pack_UBrowse(int nKey, ui::TableBrowse* oBrowse);

// Whether rows may be changed in a form opened with cAction at the user's
// level: below 3, and not "VIEW".
bool rowsEditable(const std::string& cAction, int level);

} // namespace kesmo::packing
