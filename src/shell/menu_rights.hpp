#pragma once
// Menu rights by group: the table Z_GRUPPI gives, per menu caption (VALORE),
// a level for each of the ten groups (G0 ... G9). MenuLiv finds the level of
// the entry being run; MenuActivate enables or disables entries by caption.
//
// Captions and rows are matched by one rule everywhere (rightsKey): upper
// case, every "~" removed, trailing blanks dropped, the first 30 characters.
// So the login pass (which switches entries by the rows) and MenuLiv (which
// gives the level a program runs with) always agree on which row an entry has:
// a row can never enable an entry that then runs at a level the row does not
// say. Where several rows give one key, the last in key order decides, as it
// is the last the login pass applies.
#include <optional>
#include <string>
#include <string_view>

namespace window {
class Menu;
}

namespace shell {

// The form of a caption or of VALORE that rows are matched by.
std::string rightsKey(std::string_view caption);

// The level of group `group` (0-9) in the row of `caption`, nullopt when no
// row has its key. Z_GRUPPI is selected (opened when needed) on tag 1; false
// from the open means no row either.
std::optional<int> rightsRowLevel(std::string_view caption, int group);

// MenuLiv(cSeek): sets sys_liv to the level of the first action item of the
// main window's menu bar (depth first, in menu order) whose caption matches
// cSeek: the item's own row, else the nearest enclosing submenu title's row,
// else 1. Returns whether the item was found (not found: sys_liv 1). Leaves
// Z_GRUPPI open and current.
bool MenuLiv(std::string_view cSeek);
// The same search in `menu` (a bar or a pop-up), for the windows tests build.
bool MenuLiv(std::string_view cSeek, window::Menu& menu);

// MenuActivate(cSeek, lActivate): enables or disables every action item whose
// caption matches, and every submenu item whose title matches (whose contents
// are then not searched). Returns false.
bool MenuActivate(std::string_view cSeek, bool lActivate);
bool MenuActivate(std::string_view cSeek, bool lActivate, window::Menu& menu);

// The login's pass over the rows: every row of Z_GRUPPI in key order switches
// its entries on when the level of `group` is not 0, off when it is 0. Entries
// without a row keep their state. Leaves Z_GRUPPI open.
void menuRightsPass(int group);
void menuRightsPass(int group, window::Menu& menu);

// sys_group, the user's group (0 when it holds no number); sys_liv is read
// through ui::sysLiv.
int sysGroup();

} // namespace shell
