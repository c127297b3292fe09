#pragma once
// "Stampa Ordini Fornitori" of the repair module: a range of supplier orders
// printed on plain paper or in the graphic form, each order of the range.
#include <string>
#include <utility>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::repair {

// The orders (year, number) of ORDFOR from the first at or after `fromKey`
// (year + number, 10) up to `toKey`, in key order; empty for an inverted range.
std::vector<std::pair<std::string, std::string>> ordersInRange(const std::string& fromKey, const std::string& toKey);

// ord_for_st: "Funzione di stampa in costruzione", then the form, its range
// preset from the caller's annofor, until Esc, an inverted range or a range
// past the last order. Every order of the range is printed (pr95c with the
// printer chosen once, or pr95w); the caller's annofor and ordfor come back.
// True.
base::Value ord_for_st();

} // namespace kesmo::repair
