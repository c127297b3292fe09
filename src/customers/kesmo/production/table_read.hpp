#pragma once
// Small readers of the clothing tables the production programs share: the
// stored text of a field, a table opened on an order, a whole-key seek.
#include <string>
#include <string_view>

namespace table {
class WorkArea;
}

namespace kesmo::production {

// The stored text of field `pos` (from 1) of the current record; empty for 0.
std::string_view rawAt(const table::WorkArea& w, int pos);
std::string rawOf(const table::WorkArea& w, const char* field);
bool blank(std::string_view s);

// A table of the data folder on `order`, opened shared when it is not open
// and made current; nullptr when it cannot be.
table::WorkArea* open(const char* alias, int order);

// Whether `key` is in the controlling order of `w` as a whole key (the
// caller gives it at the key's full width).
bool exact(table::WorkArea* w, const std::string& key);

} // namespace kesmo::production
