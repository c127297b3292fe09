#pragma once
// The numbering lock of a table: held while a new record's number is chosen
// and stored, so that two workstations never give the same number. It is one
// byte of the table's data file far above every range the table engine locks
// (the open and update bytes and the record locks all lie within 2^40 + 2^33),
// taken through a handle of its own, so it never stands in the way of the
// record or file locks of the table: a workstation numbering a new record does
// not wait for another that keeps a record of the same table open for editing.
// It is held only between reading the highest number and storing the new one,
// with no user interaction in between, so waiting for it is always short; it is
// waited for without a retry loop.
#include <cstdint>
#include <memory>
#include <string>

namespace table {
class File;
}

namespace ui {

class NumberingLock {
public:
    // Waits for the numbering lock of the data file at `path` (a work area's
    // path()). held() is false when the file cannot be opened or locked.
    explicit NumberingLock(const std::string& path);
    ~NumberingLock();
    NumberingLock(const NumberingLock&) = delete;
    NumberingLock& operator=(const NumberingLock&) = delete;

    bool held() const { return held_; }
    // Lets the lock go before the object ends.
    void release();

    static constexpr std::uint64_t kByte = 1ULL << 41;

private:
    std::unique_ptr<table::File> file_;
    bool held_ = false;
};

} // namespace ui
