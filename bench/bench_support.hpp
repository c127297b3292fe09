#pragma once
// What the benchmark programs share: the clock of a figure, the figure line
// ("name: value unit"), and the dictionary's tags of a table built in bulk.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"

namespace bench {

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline void figure(const char* name, double value, const char* unit) {
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// The tags of table `name` from the dictionary, made on the current table
// (open exclusively) in one pass.
inline void tag(const char* name) {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& t : dict::z_file(name)->tags) tags.emplace_back(t.name, t.key);
    table::current()->createTags(tags);
}

// A new data folder under /tmp named after `name`, made the current and the
// data folder, with the engine's settings as the program sets them, user
// level 1, and every table of the dictionary created empty. "" when it
// cannot be made.
inline std::string freshDataFolder(const std::string& name) {
    std::string pattern = "/tmp/quivo_" + name + "_XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) return {};
    base::setDataFolder(pattern);
    base::setDeletedHidden(true);
    base::setSeekMiss(base::SeekMiss::EndOfFile);
    macro::setPublic("sys_liv", 1);
    dict::createMissingTables(pattern);
    return pattern;
}

} // namespace bench
