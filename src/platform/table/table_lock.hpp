#pragma once
// Where the locks of a table lie on its data file. Every process of the system
// uses the same byte offsets, far beyond any data, so locks never stop reads:
//  - the open byte: read-locked by every shared open, write-locked by an
//    exclusive one, so an exclusive open fails while anyone has the table;
//  - the update byte: write-locked for the moment a writer changes the header,
//    records or index, so writers follow one another;
//  - one byte per record from the record base; the file lock covers them all;
//  - one byte per record from the presence base, beyond the file lock's span:
//    held shared by every process that marks the record as in use
//    (presence.hpp), never by the table's own work areas.
#include <cstdint>

#include "platform/table/file_system.hpp"

namespace table::locks {

constexpr std::uint64_t kOpenByte = 1ULL << 40;
constexpr std::uint64_t kUpdateByte = kOpenByte + 1;
constexpr std::uint64_t kRecordBase = kOpenByte + 16;
constexpr std::uint64_t kRecordSpan = 1ULL << 32;

constexpr std::uint64_t kPresenceBase = kRecordBase + kRecordSpan;

inline bool lockOpen(File& f, bool exclusive) {
    return f.lock(kOpenByte, 1, exclusive ? LockKind::Exclusive : LockKind::Shared, false);
}
inline bool lockRecord(File& f, std::uint32_t rec) { return f.lock(kRecordBase + rec, 1, LockKind::Exclusive, false); }
inline void unlockRecord(File& f, std::uint32_t rec) { f.unlock(kRecordBase + rec, 1); }
// Whether another handle holds record rec's lock or the file lock (this
// handle's own locks are not seen).
inline bool recordLockedElsewhere(File& f, std::uint32_t rec) { return f.lockedElsewhere(kRecordBase + rec, 1); }
inline bool lockFile(File& f) { return f.lock(kRecordBase, kRecordSpan, LockKind::Exclusive, false); }
inline void unlockFile(File& f) { f.unlock(kRecordBase, kRecordSpan); }
// Waits for the update lock; writers hold it only for the length of one write.
inline bool lockUpdate(File& f, LockKind kind) { return f.lock(kUpdateByte, 1, kind, true); }
inline void unlockUpdate(File& f) { f.unlock(kUpdateByte, 1); }
// Releases the update byte and record rec's lock in one call. Requires that
// the handle holds no lock of a lower record nor the file lock (the range
// between the two is released too).
inline void unlockUpdateAndRecord(File& f, std::uint32_t rec) { f.unlock(kUpdateByte, kRecordBase + rec + 1 - kUpdateByte); }

inline bool markPresence(File& f, std::uint32_t rec) { return f.lock(kPresenceBase + rec, 1, LockKind::Shared, false); }
// True when no other handle marks record rec (the probe takes and gives back
// an exclusive lock on its byte).
inline bool presenceFree(File& f, std::uint32_t rec) {
    if (!f.lock(kPresenceBase + rec, 1, LockKind::Exclusive, false)) return false;
    f.unlock(kPresenceBase + rec, 1);
    return true;
}

} // namespace table::locks
