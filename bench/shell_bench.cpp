// Index rebuild of a whole data folder: every dictionary table present, the
// movements (100,000), articles (20,000) and parties (10,000) filled with
// generated records, the others empty; the rebuild's pauses off and the event
// queue on a fake clock, so what is timed is the work. Figures: the rebuild of a
// folder whose indexes are in place (the maintenance reindex), the first one
// of a folder without index files, and the engine's own rebuild of the three
// filled tables for comparison.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/date.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/table/workspace.hpp"
#include "shell/arc_reset.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Record i's value of each field: codes and names spread over the key space,
// numbers and dates cycling, so every tag sorts real work.
void fill(const std::string& name, std::uint32_t records) {
    table::use(name, table::OpenMode::Exclusive);
    table::WorkArea& w = *table::current();
    const base::Date start = base::Date::fromYmd(2020, 1, 1);
    for (std::uint32_t i = 0; i < records; ++i) {
        w.appendBlank();
        const std::uint64_t spread = (static_cast<std::uint64_t>(i) * 2654435761u) % 1000003u;
        for (int f = 1; f <= w.fieldCount(); ++f) {
            const table::FieldDef& d = w.field(f);
            if (d.type == 'C') w.fieldPut(f, std::to_string(spread % (f * 977 + 13) + f));
            else if (d.type == 'N') w.fieldPut(f, static_cast<double>((spread + f) % 997));
            else if (d.type == 'D') w.fieldPut(f, start + static_cast<long>(spread % 1500));
        }
    }
    table::closeAll();
}

} // namespace

int main() {
    bench::Session session("shell_bench");
    if (!session.ok()) return 1;
    table::use("USER", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    table::closeAll();
    fill("Q_MOVMAG", 100000);
    fill("Q_ARTICO", 20000);
    fill("Q_CLIENT", 10000);

    const shell::ArcResetOptions noPause{0};
    auto t0 = Clock::now();
    const bool first = shell::ArcReset({}, noPause);
    const double firstMs = msSince(t0);
    t0 = Clock::now();
    const bool full = shell::ArcReset({}, noPause);
    const double fullMs = msSince(t0);

    t0 = Clock::now();
    for (const char* name : {"Q_MOVMAG", "Q_ARTICO", "Q_CLIENT"}) {
        table::use(name, table::OpenMode::Exclusive);
        table::current()->reindex();
        table::closeAll();
    }
    const double engineMs = msSince(t0);

    std::printf("arcreset_full: %.0f ms\n", fullMs);
    std::printf("arcreset_first: %.0f ms\n", firstMs);
    std::printf("engine_reindex_filled_tables: %.0f ms\n", engineMs);
    return first && full ? 0 : 1;
}
