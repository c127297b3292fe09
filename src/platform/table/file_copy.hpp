#pragma once
// Whole files copied through the engine's file system (fileSystem()): on a
// network share they are read as the server holds them, never from this
// client's cache, and a test's file system reaches every read, write and
// rename of the copy.
#include <string>

namespace table {

enum class CopyEnd {
    Copied,
    NotRead,     // `from` could not be opened or read whole
    NotCreated,  // the side file beside `to` could not be made
    NotWritten,  // a write, the sync or the rename failed
};

// `to` replaced by a copy of `from`: the bytes go to a side file of a unique
// name beside `to` (base::sideFileName), are synced, and the side file is
// renamed over `to`. Anything but Copied leaves `to` as it was and the side
// file removed.
CopyEnd copyFile(const std::string& from, const std::string& to);

} // namespace table
