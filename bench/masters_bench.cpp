// Committed and on-order quantities over a generated data folder: a bill of
// materials of five levels and 1,000 components under one product (levels of 4,
// 16, 64, 256 and 660 articles, each under the one a quarter of its number on
// the level above, composite down to the last level), and 100,000 order rows,
// half customer and half supplier, over those articles and 5,000 others.
// Figure: art_ord_imp of an article of the last level, the mean of 10 runs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "masters/order_commitments.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/table/workspace.hpp"

namespace {

using bench::Clock;
using bench::msSince;

std::string code(int level, int i) { return "L" + std::to_string(level) + "-" + base::StrZero(i, 4); }

using bench::tag;

} // namespace

int main() {
    bench::Session session("masters_bench");
    if (!session.ok()) return 1;

    const int widths[] = {1, 4, 16, 64, 256, 660};
    std::vector<std::string> all;
    table::use("Q_DIBASE", table::OpenMode::Exclusive);
    for (int level = 1; level <= 5; ++level)
        for (int i = 0; i < widths[level]; ++i) {
            table::WorkArea& w = *table::current();
            w.appendBlank();
            w.fieldPut("COD_ART", level == 1 ? std::string("TOP") : code(level - 1, i / 4));
            w.fieldPut("COD_ART1", code(level, i));
            w.fieldPut("CONSUM", 1.0 + i % 3);
            w.fieldPut("COMPOSIT", level == 5 ? "E" : "C");
            all.push_back(code(level, i));
        }
    tag("Q_DIBASE");
    table::closeAll();
    all.push_back("TOP");
    for (int i = 0; i < 5000; ++i) all.push_back("OTHER" + base::StrZero(i, 5));

    for (const char* file : {"Q_RIORD", "ORDRIG"}) {
        table::use(file, table::OpenMode::Exclusive);
        table::WorkArea& w = *table::current();
        for (int i = 0; i < 50000; ++i) {
            w.appendBlank();
            w.fieldPut("COD_ART", all[static_cast<std::size_t>((static_cast<long long>(i) * 7919) % all.size())]);
            w.fieldPut("TIPOREG", i % 10 ? "A" : "C");
            w.fieldPut("QTAORD", 1.0 + i % 5);
        }
        tag(file);
        table::closeAll();
    }

    const std::string leaf = base::Padr(code(5, 637), 20);
    masters::art_ord_imp(leaf);  // tables open, as in a form showing articles one after another
    constexpr int kRuns = 10;
    const auto t0 = Clock::now();
    double sum = 0;
    for (int i = 0; i < kRuns; ++i) sum += masters::art_ord_imp(leaf).impegna;
    std::printf("art_ord_imp_5_levels_1000_components_100k_rows: %.2f ms\n", msSince(t0) / kRuns);
    return sum > 0 ? 0 : 1;
}
