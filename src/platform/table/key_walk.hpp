#pragma once
// The records of one key: every record whose key in an order begins with a
// value, in that order, wherever the records lie in the file. Rows, links and
// due dates of a document are stored as the workstations append them, among
// other documents' records; a walk that sought on a tag and then stepped in
// another order would stop at the first record of another document.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/value.hpp"

namespace table {

class WorkArea;

// eachOfKey: makes the visible records of `w` (its filter and the deleted
// marks as its navigation has them) whose key in order n (from 1) begins with
// `key` current one after the other, in that order, and calls `visit` on
// each; `visit` returns false to stop there. It may read any table, write
// the record (but not the fields of the key of order n) or mark it deleted.
// Afterwards the controlling order and its scope are as they were, and so is
// order n's own scope; the record is the one the walk stopped on, or the end
// of the file. Returns how many records were visited; 0, the record left
// where it was, when n is no order of `w`.
long eachOfKey(WorkArea& w, int n, const base::Value& key, const std::function<bool(WorkArea&)>& visit);

// The record numbers of the same records, in the same order; the orders and
// scopes as eachOfKey leaves them, the record pointer where it was.
std::vector<std::uint32_t> recordsOfKey(WorkArea& w, int n, const base::Value& key);

} // namespace table
