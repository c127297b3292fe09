#include "platform/base/data_path.hpp"

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/code_page.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"

namespace fs = std::filesystem;

namespace base {
namespace {

std::mutex folderMutex;
fs::path folderSet;

// The names of a file name between its separators, drive letter dropped.
std::vector<std::string_view> components(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        name.remove_prefix(2);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            if (i > start) parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The entry of `dir` whose name is `wanted` (code page 858) in any letter case:
// the exact spelling first, else the first match in name order. Empty when none
// (or when the folder cannot be read).
std::string findEntry(const fs::path& dir, std::string_view wanted, const std::string& wantedUtf8) {
    if (fileExists(dir / wantedUtf8)) return wantedUtf8;
    std::string best;
    for (FolderEntry& e : listFolder(dir))
        if (iequals(utf8ToCp858(e.name), wanted) && (best.empty() || e.name < best)) best = std::move(e.name);
    return best;
}

std::optional<fs::path> resolveFrom(fs::path current, std::string_view name, Parent parent) {
    int depth = 0;        // folders below the starting one
    bool existing = true; // every folder so far exists, so the next name is looked up
    for (std::string_view part : components(name)) {
        if (part == ".") continue;
        if (part == "..") {
            if (depth == 0 && parent == Parent::Refuse) return std::nullopt;
            if (depth > 0) --depth;
            current = current.parent_path();
            existing = isFolder(current);
            continue;
        }
        const std::string utf8 = cp858ToUtf8(part);
        if (existing) {
            std::string found = findEntry(current, part, utf8);
            if (found.empty()) existing = false;
            current /= found.empty() ? utf8 : found;
        } else {
            current /= utf8;
        }
        ++depth;
    }
    return current;
}

} // namespace

void setDataFolder(const fs::path& folder) {
    {
        std::lock_guard lock(folderMutex);
        folderSet = folder.empty() ? fs::path() : fs::absolute(folder);
    }
    forgetFolderHandle();
}

fs::path dataFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!folderSet.empty()) return folderSet;
    }
    return fs::current_path();
}

bool dataFolderIsCurrent() {
    std::lock_guard lock(folderMutex);
    return folderSet.empty();
}

std::optional<fs::path> resolveDataPath(std::string_view name, Parent parent) {
    return resolveFrom(dataFolder(), name, parent);
}

fs::path resolveOutsidePath(std::string_view name) {
    const bool fromRoot = !name.empty() && name[0] == '/';
    return *resolveFrom(fromRoot ? fs::path("/") : dataFolder(), name, Parent::Allow);
}

} // namespace base
