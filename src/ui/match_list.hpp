#pragma once
// The lookup list: a form beside the current one with a browse of a lookup
// definition's table, from which the user picks a record, adds one through the
// table's maintaining program, or searches by a word contained in a field.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace dict {
struct MatchEntry;
}

namespace ui {

class TableBrowse;

// MatchTab: the lookup list of a definition. True when the user chose a row:
// the definition's table is then the selected work area, on that row. The
// table's order is the same on return as on entry.
bool MatchTab(const dict::MatchEntry& aZItem);

// The lookup list's form, opened and filled but not read: its browse (the
// screen-shot tests look at it); the caller closes the form. nullptr, with no
// form left open, when the table or the browse could not be made.
TableBrowse* openMatchList(const dict::MatchEntry& aZItem);

// MatchIns: the key handler of the lookup list's browse. nKey 0 asks whether
// rows can be added (a maintaining program that is not running already);
// Ins runs that program (with the user's rights on its own menu entry); Ctrl+A
// opens the advanced search; F1 runs the bound help. False when rows cannot
// be added (for 0 and Ins) and after F1, true otherwise.
bool MatchIns(int nKey = 0, TableBrowse* oF2Browse = nullptr);

// AvanzTab: the advanced-search form over the lookup list's table. True.
bool AvanzTab(TableBrowse* oldBrowse);

// The word filter of the advanced search as the table's condition: keeps the
// records whose field `field`, shown through "@!", contains `word` without its
// double quotes and trailing blanks, in upper case. The word is compared as
// plain text, never read as an expression. Its text is the condition as shown:
// "WORD"$TRANSFORM(FIELD,"@!"). nullptr for an empty word (every record).
base::BlockPtr wordFilter(std::string_view field, std::string_view word);

// The rights level the user has on the menu entry whose program is `program`
// (0 none, 1 full ... 3 read-only), asked of the shell's menu rights
// ("MenuLivProgram" in the program registry); 1 when the shell does not
// answer (a run without menus).
int programRights(std::string_view program);

} // namespace ui
