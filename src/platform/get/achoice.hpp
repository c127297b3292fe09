#pragma once
// The list chooser: a list of items in a rectangle of the current form, one
// highlighted, moved with the arrow keys, PgUp/PgDn, Home/End, the wheel and
// clicks. A user function decides what the other keys and the idle moments do.
#include <functional>
#include <string>
#include <vector>

namespace get {

// User-function modes and results.
enum AChoiceMode { AC_IDLE = 0, AC_HITTOP = 1, AC_HITBOTTOM = 2, AC_EXCEPT = 3 };
enum AChoiceResult { AC_ABORT = 0, AC_SELECT = 1, AC_CONT = 2, AC_GOTO = 3 };

// nMode, the current item (from 1) and its row in the window (from 0).
using AChoiceUser = std::function<int(int nMode, int nElement, int nRelRow)>;

// ACHOICE(top, left, bottom, right, items, selectable, user, initial): shows
// the items from row `top` to `bottom` and column `left` to `right` of the
// current form (items in its standard colour, the highlighted one in the
// enhanced colour) and returns the position of the chosen item, 0 when left
// without a choice. Without a user function Enter chooses and Esc leaves.
// With one, it is asked after every event: AC_IDLE after a move or a non-key
// event (LastAppEvent tells which), AC_HITTOP/AC_HITBOTTOM when a move bounced,
// AC_EXCEPT for a key the list does not handle; it answers AC_ABORT, AC_SELECT,
// AC_CONT, or AC_GOTO (highlight the next item beginning with the key's letter).
// A left click on an item's row highlights it first.
int ACHOICE(int top, int left, int bottom, int right, const std::vector<std::string>& items,
            const std::vector<bool>& selectable = {}, AChoiceUser user = {}, int initial = 1);

} // namespace get
