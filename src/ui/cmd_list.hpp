#pragma once
// Pick lists: the post-validation of list fields and its list window.
#include <string>
#include <vector>

namespace ui {

// Works on the active field: true when its value is (or has become) an item
// or begins with cSkip; otherwise, or on Alt+Down, a list opens under the
// field (at most 8 rows); a pick writes the item, Esc puts the field and its
// variable back to the value it had when it got the focus and gives false.
// Ctrl+Down / Ctrl+Up on an accepted value step to the next / previous item.
bool CmdList(const std::vector<std::string>& aItem, std::string cSkip = "(");
// The list's user function (modes and results of get::ACHOICE).
int UserCmd(int nMode, int nElement);
// CmdList({" ", "X"}).
bool chk();

} // namespace ui
