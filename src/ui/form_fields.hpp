#pragma once
// Two small pieces of many forms: the from/to pair of a range form, and the
// stop behind the last field that confirms the form.
#include <string>
#include <string_view>

#include "platform/get/get.hpp"

namespace ui {

// One end of a range: its label, the variable its field edits and the
// field's name.
struct RangeEnd {
    std::string label;
    get::VarBlock var;
    std::string name;
};

// The two fields of a range, `from` on `row` and `to` `gap` rows below: each
// label right-aligned to end at column `labelEnd` (labelTo), its field just
// after it with `picture`, of kind `kind` with its picker button (GetSet).
void rangeFields(get::GetList& list, int row, int labelEnd, RangeEnd from, RangeEnd to, int gap = 2,
                 std::string_view picture = "@K!", std::string_view kind = "...");

// A stop appended to `list` at (row, col), holding nothing: Tab and Shift+Tab
// pass it in their own direction, reaching it any other way confirms the form
// (PgDn).
void addConfirmingStop(get::GetList& list, int row = 0, int col = 0);

} // namespace ui
