#pragma once
// Help texts: chapters of free text kept in the help table Z_HELP (FILTRO the
// chapter's key, ITEM the row number, TEXT 100 characters of the text), one
// chapter per help key. z_help shows the chapter of the current window on F1;
// z_help_l lists the chapters to read them, or to rewrite them.
#include <string>
#include <string_view>
#include <vector>

namespace table {
class WorkArea;
}

namespace shell {

// The help table's name (sys_help, "Z_HELP" when unset).
std::string helpTableName();
// The help table selected (opened when needed) on order 1 without scope;
// nullptr when it cannot be opened.
table::WorkArea* selectHelp();
// Restricts the help table to chapter `key` (10 characters) and goes to its
// first row.
void scopeHelp(table::WorkArea& wa, const std::string& key);

struct HelpChapter {
    std::string key;    // FILTRO, 10 characters
    std::string title;  // its first line
};

// The title of a chapter from its first row: the trimmed row up to its first
// carriage return, padded to 69 characters; the whole trimmed row when it has
// none.
std::string helpTitle(std::string_view firstRow);

// The chapters of the help table (sys_help), one per key that has rows,
// sorted by title. The table is selected and left without scope.
std::vector<HelpChapter> helpChapters();

// The text of chapter `key` (upper-cased, padded to 10); the chapter "INDEX"
// when the key has no rows; "" when neither has. *shownKey gets the key whose
// rows were read. The table is left without scope.
std::string helpText(std::string_view key, std::string* shownKey = nullptr);

// z_help(): the chapter of the current window's help key in a read-only form
// titled with the trimmed key + " - Help" ("Non e' disponibile un aiuto per
// questa videata." when neither it nor "INDEX" has a text); F1 does nothing meanwhile and is
// bound to z_help again afterwards; the caller's work area, order and record
// come back. Returns true.
bool z_help();

// z_help_l(lCanEdit): the chapter list "HELP " + sys_prog; a chosen chapter is
// shown, read-only or (lCanEdit) editable and stored on "ok" when changed.
// Returns true when the user leaves the list.
bool z_help_l(bool lCanEdit);

} // namespace shell
