#pragma once
// Where the locks of a table lie on its data file. Every process of the system
// uses the same byte offsets, far beyond any data, so locks never stop reads:
//  - the open byte: read-locked by every shared open, write-locked by an
//    exclusive one, so an exclusive open fails while anyone has the table;
//  - the update byte: write-locked while a writer changes the header, records
//    or index (and kept a moment after, see lockUpdate), so writers follow one
//    another;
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
// The update byte: a writer waits for it, and holds it for the length of one
// write. Once the write is whole the byte is kept a moment for this
// process's next write of the table (an append's record follows at once, a
// document's rows one another), then given back: by the next write once
// kKeepFor has passed since the byte was taken, by the process's keeper
// thread when no write comes. A wait for an update byte first gives back
// every byte the process keeps, so no process waits while keeping one (nor
// on its own).
bool lockUpdate(File& f, LockKind kind);
// Gives the byte back at once (a write that failed, a look under the lock).
void unlockUpdate(File& f);
// The end of a whole write: the byte is kept, or given back once kept long
// enough.
void keepUpdate(File& f);
// Every byte the process keeps, given back now.
void giveBackKept();
// f's byte given back, kept or taken (before f closes).
void forgetKept(File& f);

inline bool markPresence(File& f, std::uint32_t rec) { return f.lock(kPresenceBase + rec, 1, LockKind::Shared, false); }
// True when no other handle marks record rec (the probe takes and gives back
// an exclusive lock on its byte).
inline bool presenceFree(File& f, std::uint32_t rec) {
    if (!f.lock(kPresenceBase + rec, 1, LockKind::Exclusive, false)) return false;
    f.unlock(kPresenceBase + rec, 1);
    return true;
}

} // namespace table::locks
