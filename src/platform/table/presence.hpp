#pragma once
// Presence marks: a process says that it is using one record of a table for
// as long as it likes (a user's live session), apart from the record and file
// locks, which come and go with every close of the table. A mark is a shared
// lock on a byte of the data file of its own, far beyond the data and the
// other locks, taken on a handle of its own that no close of a work area
// touches; the system drops it when the process ends, however it ends.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/table/file_system.hpp"

namespace table {

class PresenceMark {
public:
    // Marks record `rec` of the data file `path` (a real path). Any number of
    // holders may mark the same record. An empty mark (held() false) when the
    // file cannot be opened.
    PresenceMark(const std::string& path, std::uint32_t rec);
    PresenceMark() = default;
    bool held() const { return file_ != nullptr; }

    // Whether a holder other than the caller's own marks (a mark this process
    // holds counts as another's) marks record `rec` of `path`. False when the
    // file cannot be opened.
    static bool markedElsewhere(const std::string& path, std::uint32_t rec);

private:
    std::unique_ptr<File> file_;
};

} // namespace table
