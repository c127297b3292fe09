#pragma once
// Lookups on a field: the field's variable name chooses a lookup definition of
// the dictionary; the value is sought in the definition's table; a miss or F2
// opens the lookup list; the chosen code (and a second value for the next
// field) comes back into the read.
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace dict {
struct MatchEntry;
}

namespace ui {

// The lookup of a variable name as written in a form ("M->CITTA", "cod_iva").
struct LookupName {
    bool tooShort = false;                   // fewer than 4 characters: no lookup at all
    std::string name;                        // upper case, the alias prefix cut
    const dict::MatchEntry* entry = nullptr; // nullptr: no definition fits
};
LookupName lookupOf(std::string_view varName);

// Selects the definition's table (opening it shared) and soft-seeks `value` on
// its seek order without changing its controlling order. True when found; the
// table is left selected, on the found record or where the seek stopped.
// False as well when the table cannot be opened (the user has been told).
bool lookupSeek(const dict::MatchEntry& entry, const base::Value& value);

// A field of the current record of the definition's table, after the
// dictionary's check that the table has it: false (after showing the
// dictionary's message) when it has not.
bool lookupField(const dict::MatchEntry& entry, const std::string& field, base::Value& out);

} // namespace ui
