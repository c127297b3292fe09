#pragma once
// Long texts stored as numbered rows of a text table (FILTRO the text's key,
// ITEM the row number, TEXT one fixed-width slice; order 1 on FILTRO + ITEM).
// The caller chooses the text by setting both ends of the scope of order 1 to
// its key; without a scope the whole table is one text. Each routine selects
// again the work area that was selected before it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace ui {

// Dbf2Memo: the text of table cDBF (default the current one): its rows' TEXT
// fields in order, trailing blanks removed. Opens the table when no area has it.
std::string Dbf2Memo(std::optional<std::string_view> cDBF = {});

// Memo2Dbf: stores cMemo (without trailing blanks) in the rows of cDBF: slices of
// the TEXT width with FILTRO the scope's top value (blank without a scope) and
// ITEM 1, 2, 3 ... over the text's existing rows in order, appending rows when
// they run out and deleting the rows left over. Every existing row is locked
// and every missing row appended before anything is written: when a lock or an
// append is given up (NetFunz tells the user why) nothing of the stored text
// has changed, the blank rows it appended are deleted again and the result is
// false. The table's locks are released at the end either way. True when the
// whole text was stored. A table without the fields FILTRO, ITEM and TEXT
// raises RuntimeError("Campo inesistente", alias + "->" + field) untouched.
bool Memo2Dbf(std::string_view cDBF, std::string_view cMemo);

// Dbf2Arr: every visible record of cDBF in the order of its tag 1 (which stays
// controlling), each as the array of its field values in field order.
base::Array Dbf2Arr(std::string_view cDBF);

} // namespace ui
