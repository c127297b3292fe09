/*
 * Takes and releases record and file locks for a work area, which tracks them in locks_ and
 * flocked_. In shared mode a lock counts only once the file grants it; otherwise the lists alone
 * change. Gaining a lock reloads the current record, and releasing flushes it first, while other
 * writers are still kept out. Locks that keptOf() reports survive a release.
 */
#include "platform/table/work_area_internal.hpp"

#include "platform/table/locks_kept.hpp"

namespace table {

using namespace inner;

// ---------------------------------------------------------------- locks

bool WorkArea::rlock() { return eof_ ? false : rlock(recno_); }

bool WorkArea::rlock(std::uint32_t rec) {
    if (rec < 1 || rec > recCount()) return false;
    // A file lock covers every record, so nothing is added to locks_ while it is held.
    if (flocked_ || std::find(locks_.begin(), locks_.end(), rec) != locks_.end()) return true;
    if (shared_ && !locks::lockRecord(dbf_->file(), rec)) return false;
    locks_.push_back(rec);
    if (rec == recno_) readAgain();
    return true;
}

void WorkArea::readAgain() {
    // Reloading would overwrite edits still in the buffer.
    if (eof_ || !shared_ || dirty_) return;
    // Another workstation may have changed the record before the lock.
    reading([&] {
        if (recno_ <= dbf_->recordCount()) load(recno_);
    });
}

void WorkArea::unlock() {
    flushRecord();
    const Kept& kept = keptOf(*this);
    if (kept.file && flocked_) {
        locks_.clear();
        return;  // the file lock a guard keeps stays, with what it covers
    }
    if (shared_) {
        for (auto r : locks_)
            if (!std::binary_search(kept.records.begin(), kept.records.end(), r)) locks::unlockRecord(dbf_->file(), r);
        if (flocked_) {
            // The file lock goes around the records a guard keeps: their
            // bytes stay locked all along.
            std::uint64_t from = locks::kRecordBase;
            // Needs kept.records ascending. With 5 and 9 kept, offsets 0-4, 6-8 and 10 to the end
            // are unlocked.
            for (auto r : kept.records) {
                if (locks::kRecordBase + r > from) dbf_->file().unlock(from, locks::kRecordBase + r - from);
                from = locks::kRecordBase + r + 1;
            }
            const std::uint64_t end = locks::kRecordBase + locks::kRecordSpan;
            if (end > from) dbf_->file().unlock(from, end - from);
        }
    }
    locks_ = kept.records;
    flocked_ = false;
}

void WorkArea::unlock(std::uint32_t rec) {
    if (rec == recno_) flushRecord();
    auto it = std::find(locks_.begin(), locks_.end(), rec);
    // Under a file lock locks_ is normally empty, so a single record is not released here.
    if (it == locks_.end()) return;
    const Kept& kept = keptOf(*this);
    if (std::binary_search(kept.records.begin(), kept.records.end(), rec)) return;
    if (shared_) locks::unlockRecord(dbf_->file(), rec);
    locks_.erase(it);
}

bool WorkArea::flock() {
    if (flocked_) return true;
    if (shared_ && !locks::lockFile(dbf_->file())) return false;
    locks_.clear();
    flocked_ = true;
    readAgain();
    return true;
}

} // namespace table
