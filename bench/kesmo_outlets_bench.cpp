// The outlet statistic over 500,000 outlet movements of a year in Q_MOVMAG
// (six outlets, four seasons, 3,000 articles in 40 statistical categories,
// loads, sales, returns and unloads, among head-office movements that the
// statistic passes over), each run the gathering (the scope walked, every
// movement's rows found or added and posted, the articles and categories
// sought, the rows sorted) and the derived figures of every row.
// Figures, in ms, the mean of 3 runs each: outlet_stats_500000_brand_articles
// (every outlet, by brand, with the article rows: the most rows) and
// outlet_stats_500000_categories (every outlet, categories alone: every
// movement seeks its article and category).
#include <string>

#include "bench_support.hpp"
#include "customers/kesmo/outlets/outlet_stats.hpp"
#include "dictionary/z_load.hpp"
#include "platform/base/numbers.hpp"

namespace {

using base::Value;

const int kMovements = bench::sized(500000);
constexpr int kArticles = 3000, kCategories = 40;

std::string z(int n, int width) { return base::StrZero(n, width); }

// Second characters of every brand, characters 12-13 of every type.
std::string article(int a) {
    static const char brand[] = "XRABCKNU";
    static const char* const kind[] = {"  ", "97", "98", "99", "01", "02"};
    return std::string("N") + brand[a % 8] + "M" + z(a, 5) + "  " + kind[a % 6] + "BL";
}

void articles(table::WorkArea& w) {
    for (int a = 0; a < kArticles; ++a) {
        w.appendBlank();
        w.fieldPut("COD_ART", Value(article(a)));
        w.fieldPut("DESCRIZ", Value("Capo " + z(a, 5)));
        // A few articles with no category on file: "Varie".
        w.fieldPut("CATEGOR", Value(a % 97 == 0 ? std::string("ZZZ") : "C" + z(a % kCategories, 2)));
    }
}

void categories(table::WorkArea& w) {
    for (int c = 0; c < kCategories; ++c) {
        w.appendBlank();
        w.fieldPut("CATEGOR", Value("C" + z(c, 2)));
        w.fieldPut("DESCRIZ", Value("Categoria " + z(c % 36, 2)));
    }
}

void movements(table::WorkArea& w) {
    static const char* const shops[] = {"10", "12", "15", "21", "33", "47"};
    static const char* const seasons[] = {"S25", "W25", "S26", "W26"};
    static const char* const codes[] = {"CA", "CA", "CA", "CA", "VE", "VE", "VE", "VE", "RE", "SA"};
    for (int n = 0; n < kMovements; ++n) {
        const bool headOffice = n % 25 == 0;
        const int a = static_cast<int>((static_cast<long long>(n) * 7919) % kArticles);
        w.appendBlank();
        w.fieldPut("ANNOMAG", Value(std::string("2026")));
        w.fieldPut("NUM_MAG", Value(z(n + 1, 6)));
        w.fieldPut("DAT_MAG", Value(base::Date::fromYmd(2026, 1, 1) + (n % 360)));
        w.fieldPut("NMAG", Value(std::string(headOffice ? "00" : shops[n % 6])));
        const char* code = codes[n % 10];
        w.fieldPut("COD_VEN", Value(std::string(code)));
        w.fieldPut("STAG", Value(std::string(seasons[(n / 7) % 4])));
        w.fieldPut("COD_ART", Value(article(a)));
        w.fieldPut("BARCODE", Value("26" + z(n, 10)));
        w.fieldPut("QUANTIT", Value(1.0));
        w.fieldPut("COSTO", Value(20.0 + a % 50));
        w.fieldPut("PREZZO", Value(60.0 + a % 120));
        const double takings = code[0] == 'V' ? 40.0 + a % 80 : code[0] == 'R' ? -(40.0 + a % 80) : 0;
        w.fieldPut("INCASSO", Value(takings));
    }
}

double run(const kesmo::outlets::StatSelection& s) {
    const auto t0 = bench::Clock::now();
    kesmo::outlets::StatTable t = kesmo::outlets::gatherStats(s);
    double check = 0;
    const double vat = kesmo::outlets::standardVatRate();
    for (const kesmo::outlets::StatRow& r : t.rows()) check += kesmo::outlets::statFigures(r, vat).margin;
    const double ms = bench::msSince(t0);
    if (t.size() < 2 || check == 0) std::fprintf(stderr, "kesmo_outlets_bench: nothing gathered\n");
    table::closeAll();
    return ms;
}

} // namespace

int main() {
    bench::Session session("kesmo_outlets");
    if (!session.ok()) return 1;
    dict::z_load("");
    bench::build("Q_ARTICO", articles);
    bench::build("CATSTAT", categories);
    bench::build("Q_MOVMAG", movements);
    kesmo::outlets::StatSelection s;
    s.shop = kesmo::outlets::allShopsEntry();
    s.season = kesmo::outlets::allSeasonsEntry();
    s.from = base::Date::fromYmd(2026, 1, 1);
    s.to = base::Date::fromYmd(2026, 12, 31);
    const struct {
        const char* name;
        const char* brandType;
        const char* articles;
    } runs[] = {{"outlet_stats_500000_brand_articles", kesmo::outlets::kByBrand, "X"},
                {"outlet_stats_500000_categories", kesmo::outlets::kNoGrouping, " "}};
    for (const auto& r : runs) {
        s.brandType = r.brandType;
        s.articles = r.articles;
        double total = 0;
        for (int i = 0; i < 3; ++i) total += run(s);
        bench::figure(r.name, total / 3, "ms");
    }
    return 0;
}
