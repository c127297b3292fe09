#pragma once
// The main window's menu bar, built once from the menu tree, and the one
// dispatcher every menu selection goes through.
#include <cstddef>
#include <string_view>

namespace window {
class Menu;
}

namespace shell {

// CreaMenu(nItem0, nDepth0, oMenu0): adds to oMenu0 the entries of the menu
// tree from position nItem0 (1-based) on while their depth is at least
// nDepth0: "-" a separator, an entry with an action an action item (caption
// with its "~") that runs its own entry (FprEntry), any other a submenu titled
// caption + " " filled by a nested call and added once filled. Returns the
// position of the last entry consumed (the tree's size + 1 when it ran to the
// end).
int CreaMenu(int nItem0, int nDepth0, window::Menu& oMenu0);

// The selection callback of every submenu CreaMenu makes, for items without
// an action of their own: runs Fpr with the caption of the chosen item.
void menuSelected(int pos, window::Menu& menu);

// Fpr(cProg): runs the menu entry whose caption is cProg ("~" included), the
// first of the tree with that caption (FprEntry of it):
//  1. sys_timer := seconds since midnight;
//  2. Carica() locks the user's record (false: every table closed, false);
//  3. MenuLivEntry sets sys_liv (MenuLiv(cProg) for a caption the tree does
//     not have);  4. level 0: every table closed, false; an action that
//     writes (dict::menuActionWrites) and a user who may only look
//     (ui::viewOnly): the "Consultazione" box ("<caption>: procedura non
//     eseguita"), every table closed, true, the action not run;
//  5. LAST_POSIZ := date, time, " - ", the caption without "~", written at once;
//  6. F1 bound to the help of the active window (unless the maker's brand);
//  7. the entry runs its action;
//  8. Carica() again, and on success LAST_POSIZ := date, time, " - Menu"
//     (refused: written later, once the record is free, idle_mark.hpp);
//  9. every table closed;  10. F1 unbound;  11. true.
// A run-time error of the action leaves through Fpr to the event loop.
// Menu programs are modal: while one runs (a form of it reading input lets
// the queue deliver a choice of the menu bar) Fpr does nothing at all and
// returns false.
bool Fpr(std::string_view cProg);
// The same steps for the entry at `index` (0-based) of the menu tree, the
// item that was chosen: its own rights and its own action, whichever other
// entries share its caption. False for an index that is no item.
bool FprEntry(std::size_t index);

// Whether a menu program started by Fpr is running.
bool menuProgramRunning();

// The running-entry mark: the computer's date (program format), " ", the time
// "HH:MM:SS", " - " and `what` with every "~" removed.
std::string positionMark(std::string_view what);

} // namespace shell
