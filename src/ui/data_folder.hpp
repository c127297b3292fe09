#pragma once
// Where a file lies against the data folder, by the paths alone.
#include <filesystem>

namespace ui {

// Whether `file` lies at the top level of `folder` (not in a folder beneath
// it, such as a work folder of copies).
bool atTopOf(const std::filesystem::path& file, const std::filesystem::path& folder);

} // namespace ui
