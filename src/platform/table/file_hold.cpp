#include "platform/table/file_hold.hpp"

#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"

namespace table {

std::unique_ptr<FileHold> FileHold::take(const std::string& path) {
    std::unique_ptr<File> f = fileSystem().open(path, false);
    if (!f || !locks::lockOpen(*f, true)) return nullptr;
    return std::unique_ptr<FileHold>(new FileHold(std::move(f)));
}

FileHold::FileHold(std::unique_ptr<File> file) : file_(std::move(file)) {}

// Closing the file releases its lock.
FileHold::~FileHold() = default;

} // namespace table
