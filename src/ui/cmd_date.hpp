#pragma once
// The date picker of date fields, and the holiday tables it reads.
#include <string>
#include <vector>

namespace ui {

// Opens on Alt+Down (the last event) under the active field; true when a date
// other than the edited one was confirmed and written, false when cancelled or
// confirmed unchanged (the edit is then undone). Not on Alt+Down: true at once.
bool CmdDate();

// G_Pasqua(anno): the Monday after Easter Sunday as "dd/mm".
std::string G_Pasqua(int anno);

// sys_aFeste, sys_aMesi, sys_aGiorni: the shared holiday list ("dd/mm", the
// first a free slot the picker overwrites), month names and weekday
// abbreviations (Monday first).
std::vector<std::string>& sysAFeste();
const std::vector<std::string>& sysAMesi();
const std::vector<std::string>& sysAGiorni();

} // namespace ui
