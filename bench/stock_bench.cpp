// The stock engine over a generated data folder: 100,000 movements of 20,000
// articles, one of which ("HOT") has 10,000 of them, in four warehouses (one
// left out of the stock). Figures: the full recomputation (pr99's engine, both
// file locks held), the menu program pr99 as a whole, and one article's recomputation (Ricagia) of the article
// with 10,000 movements, the mean of 20 runs; the weighted-average and LIFO
// valuations over every movement into the user's print file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/table/workspace.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/macro/variables.hpp"
#include "stock/pr99.hpp"
#include "stock/prints.hpp"
#include "stock/ricagia.hpp"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Each figure goes out as soon as it is measured.
void figure(const char* name, double value, const char* unit, const char* format = "%s: %.1f %s\n") {
    std::printf(format, name, value, unit);
    std::fflush(stdout);
}

constexpr int kArticles = 20000;
const int kMovements = bench::sized(100000);
constexpr int kHot = 10000;

std::string articleCode(int i) { return "ART" + base::StrZero(i, 6); }

void tag(const char* name) {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& t : dict::z_file(name)->tags) tags.emplace_back(t.name, t.key);
    table::current()->createTags(tags);
}

void fill() {
    table::use("MAGAZZ", table::OpenMode::Exclusive);
    for (const char* m : {"00", "01", "02", "05"}) {
        table::current()->appendBlank();
        table::current()->fieldPut("NMAG", m);
        table::current()->fieldPut("SOMMMAG", std::string(m) == "05" ? "N" : " ");
    }
    tag("MAGAZZ");
    table::closeAll();

    table::use("Q_ARTICO", table::OpenMode::Exclusive);
    table::WorkArea& a = *table::current();
    for (int i = 0; i < kArticles; ++i) {
        a.appendBlank();
        a.fieldPut("COD_ART", i == 0 ? std::string("HOT") : articleCode(i));
        a.fieldPut("DESCRIZ", "Articolo " + std::to_string(i));
    }
    tag("Q_ARTICO");
    table::closeAll();

    table::use("Q_MOVMAG", table::OpenMode::Exclusive);
    table::WorkArea& m = *table::current();
    const char* mags[] = {"00", "01", "02", "05", "07"};
    const base::Date start = base::Date::fromYmd(2024, 1, 1);
    for (int i = 0; i < kMovements; ++i) {
        m.appendBlank();
        const int year = 2024 + i % 3;
        m.fieldPut("ANNOMAG", std::to_string(year));
        m.fieldPut("NUM_MAG", base::StrZero(i / 3 + 1, 6));
        m.fieldPut("DAT_MAG", start + static_cast<long>(i % 900));
        const int art = i < kHot ? 0 : 1 + static_cast<int>((static_cast<long long>(i) * 7919) % (kArticles - 1));
        m.fieldPut("COD_ART", art == 0 ? std::string("HOT") : articleCode(art));
        m.fieldPut("QUANTIT", (i % 7 == 0 ? -1.0 : 1.0) * (1 + i % 13) + (i % 1000) / 1000.0);
        m.fieldPut("NMAG", mags[i % 5]);
        m.fieldPut("PREZZO", 1 + (i % 50) / 4.0);
        m.fieldPut("CAUSALE", "FATTURA    N." + base::StrZero(i % 5000, 6));
    }
    tag("Q_MOVMAG");
    table::closeAll();
}

} // namespace

int main() {
    bench::Session session("stock_bench");
    if (!session.ok()) return 1;
    headless::Headless& screen = session.screen();
    auto s0 = Clock::now();
    fill();
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    table::use("Q_MOVMAG");
    table::current()->flock();
    table::select(0);
    table::use("Q_ARTICO");
    table::current()->flock();
    auto t0 = Clock::now();
    const stock::RecomputeReport report = stock::recomputeAllStock();
    figure("pr99_recompute_100k_movements_20k_articles", msSince(t0), "ms");
    figure("pr99_articles_written", static_cast<double>(report.articles), "count", "%s: %.0f %s\n");
    table::closeAll();

    // The menu program itself: question, wait form, file locks, the gauge showing
    // every code, the closing message.
    screen.answer(window::Answer::Yes);
    screen.answer(window::Answer::Ok);
    t0 = Clock::now();
    stock::pr99();
    figure("pr99_program_with_gauge", msSince(t0), "ms");
    table::closeAll();

    stock::Ricagia("HOT", false);  // tables open, caches warm as in a posting
    constexpr int kRuns = 20;
    t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i) stock::Ricagia("HOT", false);
    figure("ricagia_article_10k_movements", msSince(t0) / kRuns, "ms", "%s: %.2f %s\n");
    table::closeAll();

    // The valuations as their menu programs run them after the printer choice.
    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch(launcher);
    macro::setPublic("sys_utnr", "007");
    macro::setPublic("sys_viewer", "");
    stock::report::MovementFilter f;
    f.annomag1 = "2024";
    f.num_mag1 = "000001";
    f.annomag2 = "2026";
    f.datada = base::Date::fromYmd(2024, 1, 1);
    f.dataa = base::Date::fromYmd(2026, 12, 31);
    t0 = Clock::now();
    stock::report::choosePrinter();
    stock::printAverageValue(f);
    figure("pr53_weighted_average_100k_movements", msSince(t0), "ms");
    table::closeAll();
    stock::prepareLifo();
    t0 = Clock::now();
    stock::report::choosePrinter();
    stock::printLifoValue(f);
    figure("pr58_lifo_100k_movements", msSince(t0), "ms");
    return report.movements == static_cast<std::size_t>(kMovements) ? 0 : 1;
}
