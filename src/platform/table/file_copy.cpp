#include "platform/table/file_copy.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/side_file.hpp"
#include "platform/table/file_system.hpp"

namespace table {

CopyEnd copyFile(const std::string& from, const std::string& to) {
    FileSystem& files = fileSystem();
    const std::unique_ptr<File> in = files.open(from, false);
    if (!in) return CopyEnd::NotRead;
    const std::string side = base::sideFileName(to);
    std::unique_ptr<File> out = files.open(side, true);
    if (!out) return CopyEnd::NotCreated;
    std::vector<char> buffer(std::size_t{1} << 20);
    const std::uint64_t size = in->size();
    CopyEnd end = CopyEnd::Copied;
    for (std::uint64_t at = 0; end == CopyEnd::Copied && at < size;) {
        const long n = in->read(at, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - at)));
        if (n <= 0) end = CopyEnd::NotRead;
        else if (!out->write(at, buffer.data(), static_cast<std::size_t>(n))) end = CopyEnd::NotWritten;
        else at += static_cast<std::uint64_t>(n);
    }
    if (end == CopyEnd::Copied && !out->sync()) end = CopyEnd::NotWritten;
    out.reset();
    if (end == CopyEnd::Copied && !files.rename(side, to)) end = CopyEnd::NotWritten;
    if (end != CopyEnd::Copied) files.remove(side);
    return end;
}

} // namespace table
