#pragma once
// What the benchmark programs share: the clock of a figure, the figure line
// ("name: value unit"), the dictionary's tags of a table built in bulk, and
// the start-up of a benchmark of the program's own routines (Session).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"

namespace bench {

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A size of a benchmark's data: `n`, or, when QUIVO_BENCH_SMALL is set (CI's
// run that shows every benchmark ends well), `n` divided by `by` but at least
// `least`. The figures of a small run are no measure.
inline int sized(int n, int by = 100, int least = 1) {
    const char* small = std::getenv("QUIVO_BENCH_SMALL");
    if (!small || !*small || std::string_view(small) == "0") return n;
    return std::max(n / by, least);
}

inline void figure(const char* name, double value, const char* unit) {
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// The pages of a PDF file of Qt's writer (each page object carries
// "/Type /Page" followed by a blank or an end of line); 0 when it cannot be read.
inline int pdfPages(const std::filesystem::path& pdf) {
    std::FILE* f = std::fopen(pdf.c_str(), "rb");
    if (!f) return 0;
    std::string s;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    int pages = 0;
    for (std::size_t p = 0; (p = s.find("/Type /Page", p)) != std::string::npos; p += 11)
        if (p + 11 < s.size() && s[p + 11] != 's') ++pages;
    return pages;
}

// The tags of table `name` from the dictionary, made on the current table
// (open exclusively) in one pass.
inline void tag(const char* name) {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& t : dict::z_file(name)->tags) tags.emplace_back(t.name, t.key);
    table::current()->createTags(tags);
}

// Table `table` opened exclusively, filled by `rows`, then tagged from the
// dictionary in one pass and closed.
template <class F>
void build(const char* table, F&& rows) {
    table::use(table, table::OpenMode::Exclusive);
    rows(*table::current());
    tag(table);
    table::closeAll();
}

// Folder `dir` (which exists) made the current and the data folder, with the
// engine's settings as the program sets them, user level 1, and (with
// `allTables`) every table of the dictionary it lacks created empty; false
// when it cannot be entered.
inline bool useDataFolder(const std::string& dir, bool allTables = true) {
    if (chdir(dir.c_str()) != 0) return false;
    base::setDataFolder(dir);
    base::setDeletedHidden(true);
    base::setSeekMiss(base::SeekMiss::EndOfFile);
    macro::setPublic("sys_liv", 1);
    if (allTables) dict::createMissingTables(dir);
    return true;
}

// A new data folder under /tmp named after `name`, made as useDataFolder
// makes it. "" when it cannot be made.
inline std::string freshDataFolder(const std::string& name, bool allTables = true) {
    std::string pattern = "/tmp/quivo_" + name + "_XXXXXX";
    if (!mkdtemp(pattern.data()) || !useDataFolder(pattern, allTables)) return {};
    return pattern;
}

// Whether QUIVO_BENCH_KEEP is set: a benchmark that can keeps the tables it
// generated for the next run (measuring again without building them again).
inline bool keepData() {
    const char* keep = std::getenv("QUIVO_BENCH_KEEP");
    return keep && *keep && std::string_view(keep) != "0";
}

// The start-up of a benchmark as the program's routines expect it: the
// headless screen, a fake clock (waits cost nothing), and, for a `name`, a
// fresh data folder (freshDataFolder), removed with its tables at the end.
class Session {
public:
    explicit Session(const std::string& name = {}, bool allTables = true) {
        event::setClock(&clock_);
        if (!name.empty()) dir_ = freshDataFolder(name, allTables);
    }
    ~Session() {
        table::closeAll();
        event::setClock(nullptr);
        if (dir_.empty()) return;
        std::error_code ec;
        std::filesystem::current_path("/tmp", ec);
        std::filesystem::remove_all(dir_, ec);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Whether the data folder asked for was made.
    bool ok() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }
    headless::Headless& screen() { return screen_; }
    event::FakeClock& clock() { return clock_; }

private:
    headless::Headless screen_;
    event::FakeClock clock_;
    std::string dir_;
};

} // namespace bench
