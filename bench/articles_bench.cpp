// The article import from a workbook: 10,000 rows (each with code,
// description, unit, factor, two prices, class, serial and weight) into an
// empty article file, the whole run of art_excel from the file choice to the
// closed table. Figure: the time of one run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "masters/art_excel.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/table/workspace.hpp"
#include "support/xlsx_writer.hpp"

int main() {
    bench::Session session("articles_bench");
    if (!session.ok()) return 1;
    const std::string& dir = session.dir();
    headless::Headless& screen = session.screen();
    // The install step writes no index; the article file gets its tags here as
    // the first start's index rebuild would make them.
    if (table::use("Q_ARTICO", table::OpenMode::Exclusive) != table::OpenResult::Ok) return 1;
    bench::tag("Q_ARTICO");
    table::closeAll();

    using testsupport::XlsxCell;
    using K = XlsxCell::Kind;
    constexpr int kRows = 10000;
    std::vector<XlsxCell> cells{{1, 1, K::Text, "Codice"}};
    for (int r = 2; r < kRows + 2; ++r) {
        const std::string n = std::to_string(r);
        cells.push_back({r, 1, K::Text, "ART" + base::StrZero(r, 6)});
        cells.push_back({r, 5, K::Text, "Articolo di prova numero " + n + " con descrizione lunga"});
        cells.push_back({r, 10, K::Text, r % 2 ? "PZ" : "KG"});
        cells.push_back({r, 12, K::Number, "2"});
        cells.push_back({r, 13, K::Text, "12,50"});
        if (r % 3) cells.push_back({r, 16, K::Number, std::to_string(r % 500) + ".25"});
        cells.push_back({r, 17, K::Text, std::string(1, "BCDEFGHLA"[r % 9])});
        cells.push_back({r, 19, K::Text, "S" + n});
        cells.push_back({r, 24, K::Number, "0.75"});
    }
    const std::string file = std::string(dir) + "/articoli.xlsx";
    testsupport::writeXlsx(file, {{"Articoli", cells}, {"Altro", {{2, 1, K::Text, "X"}}}});

    screen.answerFile(file);
    screen.answer(window::Answer::Ok);
    const auto t0 = std::chrono::steady_clock::now();
    masters::art_excel();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("art_excel_10000_rows: %.3f s\n", s);

    table::use("Q_ARTICO");
    const std::uint32_t n = table::current()->recCount();
    return n == kRows ? 0 : 1;
}
