// Table engine figures: append with index upkeep, random exact seeks, a full
// ordered skip and a rebuild, on a table with three tags (C10, C8+DTOS,
// C6+STR(n,3,0)); exclusive with 1,000,000 records and shared with 100,000.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/table/workspace.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string code(std::uint64_t v) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s(10, '0');
    for (int i = 9; i >= 0; --i, v /= 36) s[static_cast<std::size_t>(i)] = digits[v % 36];
    return s;
}

void run(const std::string& label, const std::string& dir, table::OpenMode mode, std::uint32_t records, int pass) {
    namespace fs = std::filesystem;
    bool shared = mode == table::OpenMode::Shared;
    std::string name = dir + "/BENCH" + (shared ? "S" : "X");
    table::create(name, {{"CODE", 'C', 10, 0}, {"GRP", 'C', 8, 0}, {"DAY", 'D', 8, 0}, {"ART", 'C', 6, 0}, {"NUM", 'N', 6, 0}});
    table::use(name, table::OpenMode::Exclusive);
    table::WorkArea* w = table::current();
    w->createTag("CODE", "CODE");
    w->createTag("GRPDAY", "GRP+DTOS(DAY)");
    w->createTag("ARTNUM", "ART+STR(NUM,3,0)");
    table::closeAll();
    table::use(name, mode);
    w = table::current();

    std::mt19937_64 rng(42 + static_cast<unsigned>(pass));
    std::vector<std::string> codes(records);
    for (auto& c : codes) c = code(rng());
    base::Date day0 = base::Date::fromYmd(2020, 1, 1);

    auto t0 = Clock::now();
    for (std::uint32_t i = 0; i < records; ++i) {
        w->appendBlank();
        w->fieldPut(1, codes[i]);
        w->fieldPut(2, codes[i].substr(2, 8));
        w->fieldPut(3, day0 + static_cast<long>(rng() % 2000));
        w->fieldPut(4, codes[i].substr(4, 6));
        w->fieldPut(5, static_cast<double>(rng() % 1000));
        if (shared) w->unlock(w->recNo());
    }
    w->commit();
    double append = seconds(t0);
    std::printf("%s_append_run%d: %.0f records/s\n", label.c_str(), pass, records / append);

    w->setOrder(1);
    const int seeks = 200000;
    std::vector<std::uint32_t> pick(seeks);
    for (auto& p : pick) p = static_cast<std::uint32_t>(rng() % records);
    int found = 0;
    t0 = Clock::now();
    for (int i = 0; i < seeks; ++i) found += w->seek(codes[pick[static_cast<std::size_t>(i)]], false);
    double seek = seconds(t0);
    std::printf("%s_seek_run%d: %.2f us\n", label.c_str(), pass, seek / seeks * 1e6);
    if (found != seeks) std::printf("%s_seek_misses_run%d: %d count\n", label.c_str(), pass, seeks - found);

    t0 = Clock::now();
    std::uint32_t walked = 0;
    for (w->goTop(); !w->eof(); w->skip()) ++walked;
    double skip = seconds(t0);
    std::printf("%s_ordered_skip_run%d: %.0f records/s\n", label.c_str(), pass, walked / skip);

    if (!shared) {
        t0 = Clock::now();
        w->reindex();
        std::printf("%s_rebuild_run%d: %.3f s\n", label.c_str(), pass, seconds(t0));
    }
    table::closeAll();
    fs::remove(name + ".DBF");
    fs::remove(name + ".CDX");
}

} // namespace

int main(int argc, char** argv) {
    // Optional sizes for profiling: table_bench [exclusive records] [shared records] [passes]
    std::uint32_t exclusiveRecords = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
    std::uint32_t sharedRecords = argc > 2 ? static_cast<std::uint32_t>(std::stoul(argv[2])) : 100000;
    int passes = argc > 3 ? std::stoi(argv[3]) : 2;
    namespace fs = std::filesystem;
    base::setDeletedHidden(true);
    std::string dir = (fs::temp_directory_path() / ("quivo_table_bench_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    for (int pass = 1; pass <= passes; ++pass) {
        if (exclusiveRecords) run("exclusive", dir, table::OpenMode::Exclusive, exclusiveRecords, pass);
        if (sharedRecords) run("shared", dir, table::OpenMode::Shared, sharedRecords, pass);
    }
    fs::remove_all(dir);
    return 0;
}
