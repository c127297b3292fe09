// The season component requirement over a generated season: 200,000 stock
// movements of the haberdashery warehouse (400 component articles, four
// causals), 2,000 supplier order rows, 500 customer orders of 10 rows each
// (5,000 rows over 200 garment articles of 40 models, three sizes), each
// model with five components of which one is size-dependent, and 10,000
// released garments. Figure: one whole calculation with totals and partials
// (the article update included), the mean of 3 runs.
#include <string>

#include "bench_support.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/production/requirement.hpp"
#include "dictionary/z_load.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"

namespace {

using base::Value;

constexpr int kComponents = 20, kColours = 20, kModels = 40, kFabrics = 5;
const int kMovements = bench::sized(200000), kGarments = bench::sized(10000);
constexpr int kSupplierRows = 2000, kOrders = 500, kRowsPerOrder = 10;

std::string comp(int c) { return base::Padr("C" + base::StrZero(c, 3), 10); }
std::string colour(int k) { return base::Padr("COL" + base::StrZero(k, 2), 6); }
std::string model(int m) { return base::Padr("M" + base::StrZero(m, 4), 7); }
std::string fabric(int f) { return "T" + base::StrZero(f, 3); }
std::string article(int a) { return model(a % kModels) + fabric(a / kModels % kFabrics) + "01"; }
// A component article: component, colour, " ---" (sized ones: drop and size).
std::string componentArticle(int n) {
    const int c = n % kComponents, k = n / kComponents % kColours;
    return comp(c) + colour(k) + (c % 5 == 0 ? " 142" : " ---");
}

void put(table::WorkArea& w, const char* f, const std::string& v) { w.fieldPut(f, Value(v)); }
void put(table::WorkArea& w, const char* f, double v) { w.fieldPut(f, Value(v)); }

void season() {
    bench::build("KS_TAG", [](table::WorkArea& w) {
        w.appendBlank();
        put(w, "NAZ", "IT");
        put(w, "DROP", "1");
        put(w, "T01", "42");
        put(w, "T02", "44");
        put(w, "T03", "46");
    });
    bench::build("KS_LINEE", [](table::WorkArea& w) {
        w.appendBlank();
        put(w, "STAG", "S26");
        put(w, "COD", "PQ");
        put(w, "DROP", "1");
    });
    bench::build("KS_CAT_C", [](table::WorkArea& w) {
        w.appendBlank();
        put(w, "STAG", "S26");
        put(w, "COD", "CAT");
        put(w, "NOME", "CAT");
        put(w, "SUP", "A");
        put(w, "TAB_COL_C", "C01");
    });
    bench::build("KS_COMP", [](table::WorkArea& w) {
        for (int c = 0; c < kComponents; ++c) {
            w.appendBlank();
            put(w, "STAG", "S26");
            put(w, "COD", comp(c));
            put(w, "CAT_COD", "CAT");
            put(w, "UM", "N.");
            put(w, "TG", c % 5 == 0 ? "X" : "");
        }
    });
    bench::build("KS_MOD", [](table::WorkArea& w) {
        for (int m = 0; m < kModels; ++m) {
            w.appendBlank();
            put(w, "STAG", "S26");
            put(w, "COD", model(m));
        }
    });
    bench::build("KS_MOD_R", [](table::WorkArea& w) {
        for (int m = 0; m < kModels; ++m)
            for (int k = 0; k < 5; ++k) {
                w.appendBlank();
                put(w, "STAG", "S26");
                put(w, "MOD_COD", model(m));
                put(w, "COMP_COD", comp((m + k * 4) % kComponents));
                put(w, "QTA", 1.0 + k);
            }
    });
    bench::build("KS_TAB_C", [](table::WorkArea& w) {
        for (int f = 0; f < kFabrics; ++f) {
            w.appendBlank();
            put(w, "STAG", "S26");
            put(w, "TES_COD", fabric(f));
            put(w, "COL_COD", "01");
            put(w, "C01", colour(f));
        }
    });
    bench::build("Q_MOVMAG", [](table::WorkArea& w) {
        const char* causals[] = {"CI", "SM", "CO", "VE"};
        for (int n = 0; n < kMovements; ++n) {
            w.appendBlank();
            put(w, "ANNOMAG", "2026");
            put(w, "NUM_MAG", base::StrZero(n % 999999, 6));
            put(w, "NMAG", n % 10 == 9 ? "01" : "02");
            put(w, "STAG", "S26");
            put(w, "COD_ART", componentArticle(n % 400));
            put(w, "COD_VEN", causals[n % 4]);
            put(w, "QUANTIT", 1.0 + n % 7);
            w.fieldPut("DAT_MAG", Value(base::Date::fromYmd(2026, 1 + n % 12, 1 + n % 28)));
        }
    });
    bench::build("ORDRIG", [](table::WorkArea& w) {
        for (int n = 0; n < kSupplierRows; ++n) {
            w.appendBlank();
            put(w, "ANNOFOR", "2026");
            put(w, "ORDFOR", base::StrZero(n / 10 + 1, 6));
            put(w, "ITEM", n % 10 + 1.0);
            put(w, "STAG", "S26");
            put(w, "COD_ART", componentArticle(n % 400));
            put(w, "QUANTIT", 50.0);
            put(w, "QTAORD", 10.0);
        }
    });
    bench::build("Q_ORDINI", [](table::WorkArea& w) {
        for (int o = 1; o <= kOrders; ++o) {
            w.appendBlank();
            put(w, "ANNOORD", "2026");
            put(w, "ORDINE", base::StrZero(o, 6));
            put(w, "STAG", "S26");
            put(w, "SGL_ORD", "2026-GPQ-" + base::StrZero(o, 6));
            put(w, "RAG_SOC", "CLIENTE " + std::to_string(o % 50));
        }
    });
    bench::build("Q_RIORD", [](table::WorkArea& w) {
        for (int n = 0; n < kOrders * kRowsPerOrder; ++n) {
            w.appendBlank();
            put(w, "ANNOORD", "2026");
            put(w, "ORDINE", base::StrZero(n % kOrders + 1, 6));
            put(w, "ITEM", n / kOrders + 1.0);
            put(w, "COD_ART", article(n % 200));
            put(w, "QUANTIT", 30.0);
            put(w, "QTAT01", 10.0);
            put(w, "QTAT02", 10.0);
            put(w, "QTAT03", 10.0);
        }
    });
    bench::build("KS_T_BAR", [](table::WorkArea& w) {
        for (int r = 0; r < 10; ++r) {
            w.appendBlank();
            put(w, "STAG", "S26");
            put(w, "COD_RIL", "R" + std::to_string(r));
        }
    });
    bench::build("Q_ARTICO", [](table::WorkArea&) {});
    bench::build("KS_R_BAR", [](table::WorkArea& w) {
        for (int g = 0; g < kGarments; ++g) {
            w.appendBlank();
            put(w, "STAG", "S26");
            put(w, "COD_RIL", "R" + std::to_string(g % 10));
            put(w, "COD_ART", article(g % 200));
            put(w, "DROP", "1");
            put(w, "TAGLIA", "44");
            put(w, "BARCODE", base::StrZero(g, 12));
        }
    });
}

} // namespace

int main() {
    bench::Session session("kesmo_requirement");
    if (!session.ok()) return 1;
    dict::z_load("");
    macro::setPublic("sys_stag", Value(std::string("S26")));
    kesmo::setCurrentSeason("S26");
    season();
    double total = 0;
    const int runs = 3;
    std::size_t rows = 0;
    for (int r = 0; r < runs; ++r) {
        kesmo::applySeasonScope("S26");
        kesmo::production::Requirement req;
        kesmo::production::Options o;
        o.totals = kesmo::production::Totals::TotalsAndPartials;
        const auto t0 = bench::Clock::now();
        kesmo::production::calculate(req, o);
        total += bench::msSince(t0);
        rows = req.components.rows().size();
        table::closeAll();
    }
    if (rows == 0) return 1;
    bench::figure("season_requirement_200000_movements_5000_rows", total / runs, "ms");
    return 0;
}
