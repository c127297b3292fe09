#pragma once
// The numbering lock of a table: one byte of its data file far above every
// range the engine locks (the open and update bytes and the record locks all
// lie within 2^40 + 2^33), taken through a handle of its own, so it never
// stands in the way of record or file locks. A program that gives new records
// the next number of a sequence holds it from reading the last number until
// the new one is stored, with no user interaction in between, so waiting for
// it is always short; every workstation that numbers the same table takes the
// same byte, so no two of them can draw one number.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/table/file_system.hpp"

namespace table {

class NumberingLock {
public:
    static constexpr std::uint64_t kByte = 1ULL << 41;

    // Waits for the lock of the data file at `path` (WorkArea::path()). A
    // table that holds more than one sequence gives each other one a counter
    // number of its own (1, 2 ...), whose lock is the next byte up.
    explicit NumberingLock(const std::string& path, std::uint64_t counter = 0)
        : file_(fileSystem().open(path, false)), byte_(kByte + counter) {
        held_ = file_ && file_->lock(byte_, 1, LockKind::Exclusive, true);
    }
    ~NumberingLock() {
        if (held_) file_->unlock(byte_, 1);
    }
    NumberingLock(const NumberingLock&) = delete;
    NumberingLock& operator=(const NumberingLock&) = delete;
    // False when the file could not be opened or locked.
    bool held() const { return held_; }

private:
    std::unique_ptr<File> file_;
    std::uint64_t byte_;
    bool held_ = false;
};

} // namespace table
