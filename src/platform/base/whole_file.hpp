#pragma once
// Files read and written whole, as the exchange and export files are: the
// new content goes to a side file first and replaces the old file by a
// rename, so a reader never finds half a file and a failed write leaves the
// old one as it was.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Writes `bytes` as the whole content of `file`; false (and the old file
// untouched) when the side file cannot be written or renamed.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The whole content of `file`; nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

} // namespace base
