// Browse and lookup figures on a table of 1,000,000 municipalities opened
// shared: a lookup list's browse opened on it and paged down 100 screens (the
// time of one page), and the lookup of an exact code (seek on the lookup's
// order and the return field read), over random codes.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_match.hpp"
#include "dictionary/z_stru.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "platform/get/get.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double usSince(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

std::string town(std::uint64_t i) {
    // Spread over the key space so the tag is a real tree, not an append run.
    const std::uint64_t v = (i * 2654435761u) % 1000003u;
    char buf[32];
    std::snprintf(buf, sizeof buf, "COMUNE %07llu", static_cast<unsigned long long>(v));
    return buf;
}

} // namespace

int main() {
    bench::Session session("ui_bench", false);
    if (!session.ok()) return 1;

    const std::uint32_t records = 1000000;
    {
        const dict::StruEntry* s = dict::z_stru("COMUNI");
        std::vector<table::FieldDef> fields;
        for (const auto& f : s->fields) fields.push_back({f.name, f.type, f.len, f.dec});
        table::create("COMUNI", fields);
        table::use("COMUNI", table::OpenMode::Exclusive);
        table::WorkArea& w = *table::current();
        for (std::uint32_t i = 0; i < records; ++i) {
            w.appendBlank();
            w.fieldPut(1, town(i));
            w.fieldPut(2, "PR");
            w.fieldPut(4, "00100");
        }
        std::vector<std::pair<std::string, std::string>> tags;
        for (const auto& t : dict::z_file("COMUNI")->tags) tags.emplace_back(t.name, t.key);
        w.createTags(tags);
        table::closeAll();
    }

    window::FormSetup main;
    main.rows = 40;
    main.cols = 120;
    window::Form* desk = window::CreateForm(main);
    window::SetAppWindow(desk);
    ui::GForm("Lista", 40, 100, "L");
    const dict::MatchEntry* citta = dict::z_match("citta");

    // Open a lookup list's browse and page down 100 screens.
    auto t0 = Clock::now();
    ui::GSelect("COMUNI");
    table::current()->setOrder(1);
    table::current()->goTop();
    ui::TableBrowse* b = ui::makeTableBrowse({}, {}, {}, {}, std::string("citta"), std::string("M"));
    const double open = usSince(t0);
    t0 = Clock::now();
    for (int i = 0; i < 100; ++i) b->navigate(window::NAV_NEXT_PAGE);
    const double pages = usSince(t0);
    std::printf("browse_open_1m_shared: %.1f us\n", open);
    std::printf("browse_page_down_1m_shared: %.1f us\n", pages / 100);
    std::printf("browse_rows_per_page: %d rows\n", b->rowCount());

    // Match on a city field holding an exact code: the seek on the lookup's
    // order, the return field written back into the field.
    std::mt19937_64 rng(7);
    const int lookups = 100000;
    std::vector<std::string> codes(lookups);
    for (auto& c : codes) c = town(rng() % records);
    base::Value city;
    get::GetList list;
    get::addGet(list, 2, 10, get::varOf(city), "CITTA");
    int found = 0;
    t0 = Clock::now();
    for (int i = 0; i < lookups; ++i) {
        city = codes[static_cast<std::size_t>(i)];
        found += ui::Match(nullptr, false, false, &list);
    }
    const double seek = usSince(t0);
    std::printf("match_exact_code_1m_shared: %.2f us\n", seek / lookups);
    if (found != lookups) std::printf("match_misses: %d count\n", lookups - found);
    (void)citta;

    ui::GForm();
    table::closeAll();
    desk->destroy();
    return 0;
}
