#pragma once
// The side file of a write that replaces a file whole: a name beside the file
// that no other write takes. base::isSideFileOf (whole_file.hpp) knows it.
#include <filesystem>
#include <string>

namespace base {

// `file` followed by the process and a counter (".<pid>-<n>.part"), in the
// same folder: the side file of writeWholeFile, and of the writers through
// other seams (table::copyFile).
std::string sideFileName(const std::filesystem::path& file);

} // namespace base
