#include "ui/data_folder.hpp"

#include <system_error>

#include "platform/base/folder_open.hpp"

namespace ui {
namespace {

// A path made absolute and normal, without a trailing separator.
std::filesystem::path normal(const std::filesystem::path& p) {
    std::error_code ec;
    const std::filesystem::path n = std::filesystem::absolute(p, ec).lexically_normal();
    return n.has_filename() ? n : n.parent_path();
}

} // namespace

bool atTopOf(const std::filesystem::path& file, const std::filesystem::path& folder) {
    return base::inDataFolder(file) && normal(file).parent_path() == normal(folder);
}

} // namespace ui
