#pragma once
// Menu rights by group: the table Z_GRUPPI gives, per row (VALORE), a level for
// each of the ten groups (G0 ... G9). MenuLiv finds the level of the entry
// being run; MenuActivate enables or disables entries by caption.
//
// Rows are keyed by one rule everywhere (rightsKey): upper case, every "~"
// removed, trailing blanks dropped, the first 30 characters. A row names a
// caption (a submenu's title, an entry's caption), as sites have always
// written them, or a program (programRightsKey: the entry's call as the menu
// tree writes it, "PR54()", "FPR_KESMO(SCHEDA_ART,CS)"). An entry's own row is
// its program's, else its caption's; an entry without one takes the row of
// the nearest submenu around it that has one, else level 1. So two entries
// whose captions differ only in letter case, or not at all, but which run
// different programs, each have a row: the login pass splits the caption row
// they shared into one row per program, with its levels (splitSharedRights),
// and every caption row a site stored keeps its meaning for every entry it
// names. The login pass (which switches entries by the rows) and MenuLiv
// (which gives the level a program runs with) always agree on which row an
// entry has: a row can never enable an entry that then runs at a level the row
// does not say. Where several rows give one key, the last in key order
// decides, as it is the last the login pass applies.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dict {
struct MenuCall;
}
namespace window {
class Menu;
}

namespace shell {

// The form of a caption or of VALORE that rows are matched by.
std::string rightsKey(std::string_view caption);

// The form of an entry's program that its row is keyed by (as rightsKey
// keys a caption): the program's name and its literal arguments without
// quotes or blanks, in brackets.
std::string programRightsKey(const dict::MenuCall& call);

// The level of group `group` (0-9) in the row of `caption`, nullopt when no
// row has its key. Z_GRUPPI is selected (opened when needed) on tag 1; false
// from the open means no row either.
std::optional<int> rightsRowLevel(std::string_view caption, int group);

// MenuLiv(cSeek): sets sys_liv to the level of the first action item of the
// main window's menu bar (depth first, in menu order) whose caption is cSeek
// as written ("~" and letter case included), else of the first whose caption
// matches it by rightsKey: the item's own row, else the nearest enclosing
// submenu title's row, else 1. Returns whether the item was found (not
// found: sys_liv 1). Leaves Z_GRUPPI open and current.
bool MenuLiv(std::string_view cSeek);
// The same search in `menu` (a bar or a pop-up), for the windows tests build.
// The entries of a bar built from the menu tree (CreaMenu) know their
// programs; those of any other menu are known by their captions alone.
bool MenuLiv(std::string_view cSeek, window::Menu& menu);
// The level of the entry at `index` (0-based) of the menu tree, the one that
// was chosen, however many entries share its caption: its own row, else its
// own submenus' nearest; sys_liv as MenuLiv sets it. False (sys_liv 1) when
// the entry is no item. Leaves Z_GRUPPI open and current.
bool MenuLivEntry(std::size_t index);

// MenuActivate(cSeek, lActivate): enables or disables every action item whose
// caption matches, and every submenu item whose title matches (whose contents
// are then not searched). Returns false.
bool MenuActivate(std::string_view cSeek, bool lActivate);
bool MenuActivate(std::string_view cSeek, bool lActivate, window::Menu& menu);

// The login's pass: every entry of the bar and every submenu with a row of
// its own (as MenuLiv finds it) is switched on when the row's level of
// `group` is not 0, off when it is 0. Entries without a row keep their state.
// The shared rows are split first (splitSharedRights). Leaves Z_GRUPPI open.
void menuRightsPass(int group);
void menuRightsPass(int group, window::Menu& menu);

// Gives every program whose entries share a caption row with another
// program's (the caption's key alike, in the menu tree) a row of its own with
// that row's levels, when it has none; the caption row stays, for the release
// before, which keys by captions alone. Done under the table's lock, read
// again there; a lock refused leaves it to the next login. How many rows it
// added.
int splitSharedRights();

// sys_group, the user's group (0 when it holds no number); sys_liv is read
// through ui::sysLiv.
int sysGroup();

} // namespace shell
