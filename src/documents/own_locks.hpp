#pragma once
// Locks a routine takes for itself among those its caller holds: record locks
// accumulate in a work area's lock list, and a routine that locks a record the
// caller holds already (the document screen keeps its header locked) must
// give back only what it took.
#include <algorithm>
#include <cstdint>

#include "platform/table/work_area.hpp"

namespace documents {

// Whether `w` holds the lock of record `rec` (a record lock or the file lock).
inline bool holdsLock(const table::WorkArea& w, std::uint32_t rec) {
    const auto& l = w.lockList();
    return w.fileLocked() || std::find(l.begin(), l.end(), rec) != l.end();
}

// Stores record `rec` of `w` and releases its lock, unless the caller held it
// before (`heldBefore`): then the lock stays with the caller.
inline void releaseOwnLock(table::WorkArea& w, std::uint32_t rec, bool heldBefore) {
    w.goTo(rec);
    if (!heldBefore) w.unlock(rec);
}

} // namespace documents
