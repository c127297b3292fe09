#include "platform/table/work_area_internal.hpp"

namespace table {

using namespace inner;

// ---------------------------------------------------------------- locks

bool WorkArea::rlock() { return eof_ ? false : rlock(recno_); }

bool WorkArea::rlock(std::uint32_t rec) {
    if (rec < 1 || rec > recCount()) return false;
    if (flocked_ || std::find(locks_.begin(), locks_.end(), rec) != locks_.end()) return true;
    if (shared_ && !locks::lockRecord(dbf_->file(), rec)) return false;
    locks_.push_back(rec);
    if (rec == recno_ && !eof_ && shared_ && !dirty_) {
        // Another workstation may have changed the record before the lock.
        reading([&] {
            if (recno_ <= dbf_->recordCount()) load(recno_);
        });
    }
    return true;
}

void WorkArea::unlock() {
    flushRecord();
    if (shared_) {
        for (auto r : locks_) locks::unlockRecord(dbf_->file(), r);
        if (flocked_) locks::unlockFile(dbf_->file());
    }
    locks_.clear();
    flocked_ = false;
}

void WorkArea::unlock(std::uint32_t rec) {
    if (rec == recno_) flushRecord();
    auto it = std::find(locks_.begin(), locks_.end(), rec);
    if (it == locks_.end()) return;
    if (shared_) locks::unlockRecord(dbf_->file(), rec);
    locks_.erase(it);
}

bool WorkArea::flock() {
    if (flocked_) return true;
    if (shared_ && !locks::lockFile(dbf_->file())) return false;
    locks_.clear();
    flocked_ = true;
    return true;
}

} // namespace table
