// Table engine figures: append with index upkeep, random exact seeks,
// rewrites in place (commits of eight records), a full ordered skip and a
// rebuild, on a table with three tags (C10, C8+DTOS,
// C6+STR(n,3,0)); exclusive with 1,000,000 and 2,000,000 records and shared
// with 100,000; the warehouse movements (Q_MOVMAG with its five tags from
// the dictionary), whose seeks mostly miss; and the comparison workload, as
// another DBF engine measures itself: 7 fields, tags on a random 10-character
// code, group + date and document + item, 200,000 seeks of random codes of
// which nine in ten miss, an ordered walk of the group + date tag, and a
// rebuild (exclusive 1,000,000 and 2,000,000 records, shared 100,000); and
// the next shared open after a workstation was killed in the middle of a
// write (1,000,000 records, the three tags above): the write put back and
// every tag checked against the records, beside an open with no write cut
// short; a table's open and close by its name in the data folder; and the
// open of a table whose index another program kept, after its first look at
// the keys for another code page, beside the open of its own index. Each
// workload runs in a process of its own, which prints its peak resident
// memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/table/cdx_index.hpp"
#include "platform/table/workspace.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The CPU time of the process so far (every thread's), in seconds.
double cpuSeconds() {
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string code(std::uint64_t v) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s(10, '0');
    for (int i = 9; i >= 0; --i, v /= 36) s[static_cast<std::size_t>(i)] = digits[v % 36];
    return s;
}

// Seeks of 10-character codes made a batch of 1,000 at a time outside the
// clock (a list of all of them would weigh on the memory measured) by
// `codes`; returns the seconds they took and counts those found.
constexpr int kSeekBatch = 1000;
template <class F> double timedSeeks(table::WorkArea* w, int seeks, F codes, int& found) {
    const int batch = kSeekBatch;
    double seek = 0;
    std::string wanted;
    for (int done = 0; done < seeks; done += batch) {
        wanted.clear();
        for (int i = 0; i < batch; ++i) wanted += codes();
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) found += w->seek(wanted.substr(static_cast<std::size_t>(i) * 10, 10), false);
        seek += seconds(t0);
    }
    return seek;
}

// A walk of the controlling order from top to bottom, its figure under
// `walkFigure`; then (exclusive only) a rebuild; the table goes.
void walkRebuildAndRemove(const std::string& label, const char* walkFigure, int pass, table::WorkArea* w, bool shared, const std::string& name) {
    auto t0 = Clock::now();
    std::uint32_t walked = 0;
    for (w->goTop(); !w->eof(); w->skip()) ++walked;
    std::printf("%s_%s_run%d: %.0f records/s\n", label.c_str(), walkFigure, pass, walked / seconds(t0));
    if (!shared) {
        t0 = Clock::now();
        double cpu0 = cpuSeconds();
        w->reindex();
        std::printf("%s_rebuild_run%d: %.3f s\n", label.c_str(), pass, seconds(t0));
        std::printf("%s_rebuild_cpu_run%d: %.3f s\n", label.c_str(), pass, cpuSeconds() - cpu0);
    }
    table::closeAll();
    std::filesystem::remove(name + ".DBF");
    std::filesystem::remove(name + ".CDX");
}

void run(const std::string& label, const std::string& dir, table::OpenMode mode, std::uint32_t records, int pass) {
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
    // Record i's code, made again when needed (a list of them would weigh on
    // the memory measured).
    auto codeOf = [salt = 42u + static_cast<unsigned>(pass)](std::uint32_t i) {
        std::uint64_t z = (i + 1) * 0x9E3779B97F4A7C15ull + salt;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return code(z ^ (z >> 31));
    };
    base::Date day0 = base::Date::fromYmd(2020, 1, 1);

    auto t0 = Clock::now();
    const double appendCpu0 = cpuSeconds();
    for (std::uint32_t i = 0; i < records; ++i) {
        std::string c = codeOf(i);
        w->appendBlank();
        w->fieldPut(1, c);
        w->fieldPut(2, c.substr(2, 8));
        w->fieldPut(3, day0 + static_cast<long>(rng() % 2000));
        w->fieldPut(4, c.substr(4, 6));
        w->fieldPut(5, static_cast<double>(rng() % 1000));
        if (shared) w->unlock(w->recNo());
    }
    w->commit();
    double append = seconds(t0);
    std::printf("%s_append_run%d: %.0f records/s\n", label.c_str(), pass, records / append);
    // (Exclusive, a session of appends larger than the bound of records:
    // its blocks wait in the side store until the commit.)
    std::printf("%s_append_cpu_run%d: %.3f s\n", label.c_str(), pass, cpuSeconds() - appendCpu0);

    w->setOrder(1);
    // Small tables (the ones on a network share) take two seeks a record.
    const int seeks = static_cast<int>(std::min<std::uint32_t>(200000, std::max<std::uint32_t>(kSeekBatch, records / kSeekBatch * kSeekBatch * 2)));
    int found = 0;
    double seek = timedSeeks(w, seeks, [&] { return codeOf(static_cast<std::uint32_t>(rng() % records)); }, found);
    std::printf("%s_seek_run%d: %.2f us\n", label.c_str(), pass, seek / seeks * 1e6);
    if (found != seeks) std::printf("%s_seek_misses_run%d: %d count\n", label.c_str(), pass, seeks - found);
    // Rewrites in place: commits of eight records changed across the table
    // (a key of each), every record in a block of its own.
    const int commits = 2000;
    t0 = Clock::now();
    for (int c = 0; c < commits; ++c) {
        for (int k = 0; k < 8; ++k) {
            w->goTo(1 + static_cast<std::uint32_t>(rng() % records));
            if (shared && !w->rlock()) continue;
            w->fieldPut(5, static_cast<double>(rng() % 1000));
            if (shared) w->unlock(w->recNo());
        }
        w->commit();
    }
    std::printf("%s_rewrite_run%d: %.0f commits/s\n", label.c_str(), pass, commits / seconds(t0));
    walkRebuildAndRemove(label, "ordered_skip", pass, w, shared, name);
}

// The movements table: appends of movements of a few thousand articles over
// three years, then seeks of document numbers and article codes of which nine
// in ten are not there, and a walk of the article order.
void movements(const std::string& dir, std::uint32_t records, int pass) {
    namespace fs = std::filesystem;
    const dict::StruEntry* stru = dict::z_stru("Q_MOVMAG");
    const dict::FileEntry* file = dict::z_file("Q_MOVMAG");
    std::vector<table::FieldDef> fields;
    for (const auto& f : stru->fields) fields.push_back({f.name, f.type, f.len, f.dec});
    std::string name = dir + "/Q_MOVMAG";
    table::create(name, fields);
    table::use(name, table::OpenMode::Exclusive);
    table::WorkArea* w = table::current();
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& t : file->tags) tags.emplace_back(t.name, t.key);
    w->createTags(tags);
    std::mt19937_64 rng(7 + static_cast<unsigned>(pass));
    base::Date day0 = base::Date::fromYmd(2022, 1, 1);
    auto article = [&](std::uint64_t v) { return "ART" + base::StrZero(static_cast<double>(v % 5000), 6); };
    auto t0 = Clock::now();
    for (std::uint32_t i = 0; i < records; ++i) {
        w->appendBlank();
        w->fieldPut("ANNOMAG", std::string(i % 3 == 0 ? "2022" : i % 3 == 1 ? "2023" : "2024"));
        w->fieldPut("NUM_MAG", base::StrZero(static_cast<double>(i / 3), 6));
        w->fieldPut("DAT_MAG", day0 + static_cast<long>(rng() % 1000));
        w->fieldPut("ZZ", std::string("B"));
        w->fieldPut("NUM_BOL", base::StrZero(static_cast<double>(i / 12), 6));
        w->fieldPut("COD_ART", article(rng()));
        w->fieldPut("ITEM", static_cast<double>(i % 12 + 1));
        w->fieldPut("NMAG", std::string(i % 2 ? "01" : "02"));
        w->fieldPut("STAG", std::string("A24"));
        w->fieldPut("QUANTIT", static_cast<double>(rng() % 100));
    }
    w->commit();
    std::printf("movements_append_run%d: %.0f records/s\n", pass, records / seconds(t0));
    const int seeks = 200000;
    int found = 0;
    t0 = Clock::now();
    for (int i = 0; i < seeks; ++i) {
        std::uint64_t v = rng();
        if (i % 2) {
            w->setOrder(3);  // article + year + number: mostly articles never moved
            found += w->seek(article(v % 10 == 0 ? v : 5000 + v % 50000) + "2023", false);
        } else {
            w->setOrder(1);  // year + number: mostly numbers past the last
            found += w->seek(std::string("2023") + base::StrZero(static_cast<double>(v % 10 == 0 ? v % (records / 3) : records + v % records), 6), false);
        }
    }
    std::printf("movements_seek_run%d: %.2f us\n", pass, seconds(t0) / seeks * 1e6);
    std::printf("movements_seek_hits_run%d: %.1f %%\n", pass, 100.0 * found / seeks);
    w->setOrder(3);
    t0 = Clock::now();
    std::uint32_t walked = 0;
    for (w->goTop(); !w->eof(); w->skip()) ++walked;
    std::printf("movements_ordered_skip_run%d: %.0f records/s\n", pass, walked / seconds(t0));
    table::closeAll();
    fs::remove(name + ".DBF");
    fs::remove(name + ".CDX");
}

// The comparison workload (see above), its figures under `label`.
void comparison(const std::string& label, const std::string& dir, table::OpenMode mode, std::uint32_t records, int pass) {
    bool shared = mode == table::OpenMode::Shared;
    std::string name = dir + "/CMP" + (shared ? "S" : "X");
    table::create(name, {{"CODE", 'C', 10, 0}, {"GRP", 'C', 4, 0}, {"DAY", 'D', 8, 0}, {"DOC", 'C', 8, 0}, {"ITEM", 'N', 4, 0},
                         {"QTY", 'N', 12, 3}, {"NOTE", 'C', 20, 0}});
    table::use(name, table::OpenMode::Exclusive);
    table::current()->createTags({{"CODE", "CODE"}, {"GRPDAY", "GRP+DTOS(DAY)"}, {"DOCITEM", "DOC+STR(ITEM,4)"}});
    table::closeAll();
    table::use(name, mode);
    table::WorkArea* w = table::current();
    std::mt19937_64 rng(99 + static_cast<unsigned>(pass));
    // Codes of records, and of records that are not there (another salt).
    auto codeOf = [](std::uint32_t i, std::uint64_t salt) {
        std::uint64_t z = (i + 1) * 0x9E3779B97F4A7C15ull + salt;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return code(z ^ (z >> 31));
    };
    const std::uint64_t salt = 7 + static_cast<unsigned>(pass), otherSalt = salt + 1000003;
    base::Date day0 = base::Date::fromYmd(2019, 1, 1);
    auto t0 = Clock::now();
    for (std::uint32_t i = 0; i < records; ++i) {
        w->appendBlank();
        w->fieldPut(1, codeOf(i, salt));
        w->fieldPut(2, base::StrZero(static_cast<double>(1000 + rng() % 100), 4));
        w->fieldPut(3, day0 + static_cast<long>(rng() % 2000));
        w->fieldPut(4, base::StrZero(static_cast<double>(i / 5), 8));
        w->fieldPut(5, static_cast<double>(i % 5 + 1));
        w->fieldPut(6, static_cast<double>(rng() % 100000) / 8);
        w->fieldPut(7, std::string("RIGA"));
        if (shared) w->unlock(w->recNo());
    }
    w->commit();
    std::printf("%s_append_run%d: %.0f records/s\n", label.c_str(), pass, records / seconds(t0));

    w->setOrder(1);
    const int seeks = 200000;
    int found = 0;
    double seek = timedSeeks(w, seeks, [&] {
        std::uint64_t v = rng();
        return codeOf(static_cast<std::uint32_t>(v % records), v % 10 ? otherSalt : salt);
    }, found);
    std::printf("%s_seek_run%d: %.2f us\n", label.c_str(), pass, seek / seeks * 1e6);
    std::printf("%s_seek_hits_run%d: %.1f %%\n", label.c_str(), pass, 100.0 * found / seeks);
    w->setOrder(2);
    walkRebuildAndRemove(label, "walk", pass, w, shared, name);
}

// The next shared open of a table of `records` records with three tags
// after a workstation that had it open alone was killed after it changed a
// key of one record (its journal begun, no commit yet), beside the same open
// with no write cut short.
void openAfterKill(const std::string& dir, std::uint32_t records, int pass) {
    std::string name = dir + "/KILLED";
    table::create(name, {{"CODE", 'C', 10, 0}, {"GRP", 'C', 8, 0}, {"DAY", 'D', 8, 0}, {"ART", 'C', 6, 0}, {"NUM", 'N', 6, 0}});
    table::use(name, table::OpenMode::Exclusive);
    table::WorkArea* w = table::current();
    base::Date day0 = base::Date::fromYmd(2020, 1, 1);
    for (std::uint32_t i = 0; i < records; ++i) {
        std::string c = code((i + 1) * 0x9E3779B97F4A7C15ull);
        w->appendBlank();
        w->fieldPut(1, c);
        w->fieldPut(2, c.substr(2, 8));
        w->fieldPut(3, day0 + static_cast<long>(i % 2000));
        w->fieldPut(4, c.substr(4, 6));
        w->fieldPut(5, static_cast<double>(i % 1000));
    }
    w->createTags({{"CODE", "CODE"}, {"GRPDAY", "GRP+DTOS(DAY)"}, {"ARTNUM", "ART+STR(NUM,3,0)"}});
    table::closeAll();
    auto t0 = Clock::now();
    table::use(name, table::OpenMode::Shared);
    const double plain = seconds(t0);
    table::closeAll();
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        // Open alone, the first change begins the journal (and makes the
        // counter odd) up to the commit, which never comes.
        if (table::use(name, table::OpenMode::Exclusive) != table::OpenResult::Ok) _exit(3);
        w = table::current();
        w->goTo(records / 2);
        w->fieldPut(1, std::string("KILLED"));
        w->goTo(1);
        ::raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) std::printf("open_after_kill_note_run%d: the writer was not killed (%d) status\n", pass, status);
    t0 = Clock::now();
    table::OpenResult opened = table::use(name, table::OpenMode::Shared);
    const double afterKill = seconds(t0);
    if (opened != table::OpenResult::Ok) std::printf("open_after_kill_note_run%d: the index not taken (%d) result\n", pass, static_cast<int>(opened));
    std::printf("open_run%d: %.3f s\n", pass, plain);
    std::printf("open_after_kill_run%d: %.3f s\n", pass, afterKill);
    std::printf("index_check_after_kill_run%d: %.3f s\n", pass, afterKill - plain);
    table::closeAll();
    for (const char* ext : {".DBF", ".CDX", ".JNL"}) std::filesystem::remove(name + ext);
}

// A table's open and close, shared, by its name in the data folder (the
// process's current folder, as the program runs): a table with three tags.
void openAndClose(const std::string& dir, int pass) {
    if (::chdir(dir.c_str()) != 0) return;
    table::create("OPENED", {{"CODE", 'C', 10, 0}, {"GRP", 'C', 8, 0}, {"NUM", 'N', 6, 0}});
    table::use("OPENED", table::OpenMode::Exclusive);
    table::WorkArea* w = table::current();
    for (int i = 0; i < 100; ++i) {
        w->appendBlank();
        w->fieldPut(1, code(static_cast<std::uint64_t>(i) * 7919));
    }
    w->createTags({{"CODE", "CODE"}, {"GRP", "GRP"}, {"NUM", "STR(NUM,6,0)"}});
    table::closeAll();
    const int opens = 5000;
    auto t0 = Clock::now();
    for (int i = 0; i < opens; ++i) {
        table::use("OPENED", table::OpenMode::Shared);
        table::closeAll();
    }
    std::printf("open_close_run%d: %.1f us\n", pass, seconds(t0) / opens * 1e6);
    for (const char* ext : {".DBF", ".CDX"}) std::filesystem::remove(std::string("OPENED") + ext);
}

// The shared open and close of a table of 200,000 records (20,000 on a
// small run) with text tags (two, then twelve) whose accented keys sort
// last: with this engine's own index, and with that index kept since by
// another program (its counters moved on past the stamp), whose keys the
// open looks at for another code page: the first open that meets the file,
// which walks every entry; the opens after it, which go by what it found
// while the index stays as it was; and the first open after the other
// program's next change, which looks at a bounded sample.
void openOtherIndex(const std::string& dir, int pass, std::uint32_t records) {
    if (::chdir(dir.c_str()) != 0) return;
    for (int tags : {2, 12}) {
        table::create("OTHERS", {{"CODE", 'C', 10, 0}, {"NAME", 'C', 12, 0}, {"CITY", 'C', 12, 0}});
        table::use("OTHERS", table::OpenMode::Exclusive);
        table::WorkArea* w = table::current();
        for (std::uint32_t i = 0; i < records; ++i) {
            w->appendBlank();
            w->fieldPut(1, code(static_cast<std::uint64_t>(i) * 7919));
            // One in twenty accented (a grave, sorting after every plain letter).
            w->fieldPut(2, (i % 20 == 7 ? std::string("\x85") : std::string("n")) + base::StrZero(i, 6));
            w->fieldPut(3, std::string("c") + base::StrZero(i % 500, 4));
        }
        std::vector<std::pair<std::string, std::string>> defs{{"CODE", "CODE"}, {"NAME", "UPPER(NAME)"}};
        for (int t = 2; t < tags; ++t) defs.emplace_back("T" + std::to_string(t), t % 2 ? "UPPER(NAME)+CODE" : "UPPER(CITY)+CODE");
        w->createTags(defs);
        table::closeAll();
        auto opens = [](int n) {
            auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                table::use("OTHERS", table::OpenMode::Shared);
                table::closeAll();
            }
            return seconds(t0) / n * 1e3;
        };
        const double own = opens(200);
        table::CdxIndex::touch("OTHERS.CDX");
        const double walk = opens(1);
        const double after = opens(200);
        table::CdxIndex::touch("OTHERS.CDX");
        const double first = opens(1);
        std::printf("open_own_index_%dtags_run%d: %.3f ms\n", tags, pass, own);
        std::printf("open_other_index_walk_%dtags_run%d: %.3f ms\n", tags, pass, walk);
        std::printf("open_other_index_first_%dtags_run%d: %.3f ms\n", tags, pass, first);
        std::printf("open_other_index_%dtags_run%d: %.3f ms\n", tags, pass, after);
        for (const char* ext : {".DBF", ".CDX", ".JNL"}) std::filesystem::remove(std::string("OTHERS") + ext);
    }
}

// Runs a workload in a child process and prints the child's peak resident
// memory under its label.
template <class F> void measured(const std::string& label, int pass, F work) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        work();
        struct rusage u {};
        getrusage(RUSAGE_SELF, &u);
        std::printf("%s_peak_memory_run%d: %.1f MB\n", label.c_str(), pass, u.ru_maxrss / 1024.0);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    // Optional sizes for profiling: table_bench [exclusive records] [shared
    // records] [passes] [large exclusive records] [movement records]
    // [comparison exclusive records] [comparison shared records] [comparison
    // large records] [records of the open after a kill]
    std::uint32_t exclusiveRecords = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
    std::uint32_t sharedRecords = argc > 2 ? static_cast<std::uint32_t>(std::stoul(argv[2])) : 100000;
    int passes = argc > 3 ? std::stoi(argv[3]) : 2;
    namespace fs = std::filesystem;
    base::setDeletedHidden(true);
    std::string dir = (fs::temp_directory_path() / ("quivo_table_bench_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    std::uint32_t largeRecords = argc > 4 ? static_cast<std::uint32_t>(std::stoul(argv[4])) : 2 * exclusiveRecords;
    std::uint32_t movementRecords = argc > 5 ? static_cast<std::uint32_t>(std::stoul(argv[5])) : 300000;
    std::uint32_t comparisonRecords = argc > 6 ? static_cast<std::uint32_t>(std::stoul(argv[6])) : 1000000;
    std::uint32_t comparisonShared = argc > 7 ? static_cast<std::uint32_t>(std::stoul(argv[7])) : 100000;
    std::uint32_t comparisonLarge = argc > 8 ? static_cast<std::uint32_t>(std::stoul(argv[8])) : 2 * comparisonRecords;
    // The open after a kill: 1,000,000 records (10,000 on a small run).
    const char* small = std::getenv("QUIVO_BENCH_SMALL");
    const bool smallRun = small && *small && std::string(small) != "0";
    std::uint32_t killRecords = argc > 9 ? static_cast<std::uint32_t>(std::stoul(argv[9])) : smallRun ? 10000 : 1000000;
    for (int pass = 1; pass <= passes; ++pass) {
        if (comparisonRecords)
            measured("comparison_exclusive", pass, [&] { comparison("comparison_exclusive", dir, table::OpenMode::Exclusive, comparisonRecords, pass); });
        if (comparisonShared)
            measured("comparison_shared", pass, [&] { comparison("comparison_shared", dir, table::OpenMode::Shared, comparisonShared, pass); });
        if (exclusiveRecords)
            measured("exclusive", pass, [&] { run("exclusive", dir, table::OpenMode::Exclusive, exclusiveRecords, pass); });
        if (sharedRecords) measured("shared", pass, [&] { run("shared", dir, table::OpenMode::Shared, sharedRecords, pass); });
        if (movementRecords) measured("movements", pass, [&] { movements(dir, movementRecords, pass); });
        if (killRecords) measured("open_after_kill", pass, [&] { openAfterKill(dir, killRecords, pass); });
        measured("open_close", pass, [&] { openAndClose(dir, pass); });
        measured("open_other_index", pass, [&] { openOtherIndex(dir, pass, smallRun ? 20000 : 200000); });
    }
    // The growth of memory with the table: twice the records, once.
    if (largeRecords) measured("exclusive_large", 1, [&] { run("exclusive_large", dir, table::OpenMode::Exclusive, largeRecords, 1); });
    if (comparisonLarge)
        measured("comparison_exclusive_large", 1, [&] { comparison("comparison_exclusive_large", dir, table::OpenMode::Exclusive, comparisonLarge, 1); });
    fs::remove_all(dir);
    return 0;
}
