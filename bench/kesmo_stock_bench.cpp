// The web stock of a season of 100,000 free-stock garments (20,000 articles
// of drop 6 in five sizes, stored among garments of other drops, customers
// and statuses) recounted from the garment barcodes and published through
// the driver manager into a database file of the embedded engine, whose
// table "stock" is emptied and refilled in one transaction.
// Figures: kesmo_web_import_100000 and kesmo_web_export_20000 (the rows the
// import made), and kesmo_web_stock_100000 (both), in ms.
#include <algorithm>
#include <cstdio>

#include "bench_support.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/stock/web_stock.hpp"
#include "dictionary/z_load.hpp"
#include "modules/modules.hpp"
#include "platform/base/numbers.hpp"
#include "platform/devices/odbc_session.hpp"
#include "support/odbc_sources.hpp"

namespace {

const int kGarments = bench::sized(100000);
constexpr int kArticles = 20000;

std::string z(int n, int width) { return base::StrZero(n, width); }

void put(table::WorkArea& w, const std::vector<std::pair<const char*, std::string>>& fields) {
    w.appendBlank();
    for (const auto& [f, v] : fields) w.fieldPut(f, base::Value(v));
}

std::string article(int a) { return "M" + z(a, 6) + "TES1" + z(a % 100, 2); }

} // namespace

int main() {
    if (!testsupport::fileDriverPresent()) {
        std::fprintf(stderr, "kesmo_stock_bench: the embedded engine's ODBC driver is not installed\n");
        return 1;
    }
    bench::Session session("kesmo_stock");
    if (!session.ok()) return 1;
    modules::registerPrograms();
    dict::z_load("");
    testsupport::OdbcIni ini(session.dir());
    ini.add("kesmo_stock", {{"Driver", "FileEngine"}, {"Database", session.dir() + "/web.db"}});
    ini.install();
    {
        devices::OdbcSession s;
        std::string columns;
        for (const std::string& c : kesmo::stock::webColumns())
            columns += (columns.empty() ? "" : ", ") + c + (c[0] == 'T' ? " INTEGER" : " VARCHAR(81)");
        if (!s.connectDsn("kesmo_stock") || s.execute("CREATE TABLE stock (" + columns + ")") < 0) {
            std::fprintf(stderr, "kesmo_stock_bench: %s\n", s.error().c_str());
            return 1;
        }
    }
    static const char* sizes[] = {"S ", "M ", "L ", "XL", "XS"};
    bench::build("KS_TAG", [](table::WorkArea& w) {
        put(w, {{"NAZ", "IT"}, {"DROP", "6"}, {"T01", "XS"}, {"T02", "S "}, {"T03", "M "}, {"T04", "L "}, {"T05", "XL"}});
    });
    bench::build("Q_ARTICO", [](table::WorkArea& w) {
        for (int a = 0; a < kArticles; ++a)
            put(w, {{"COD_ART", article(a)}, {"CODICEP", "8002005 "}, {"DESL1_1", "Giacca " + z(a, 6)},
                    {"STAG", "S26"}});
    });
    bench::build("KS_R_BAR", [](table::WorkArea& w) {
        // Every fourth row a garment the count leaves out, among the counted.
        for (int g = 0, counted = 0; counted < kGarments; ++g) {
            const bool other = g % 4 == 3;
            const int a = counted % kArticles;
            put(w, {{"STAG", "S26"}, {"CODICE", other && g % 8 == 3 ? "C0000123" : "C0000000"}, {"MOD_ACC", "M"},
                    {"COD_ART", article(a)}, {"DROP", other ? "1" : "6"}, {"TAGLIA", sizes[(counted / kArticles) % 5]},
                    {"BARCODE", z(g, 12)}, {"X_STATUS", g % 2 ? "ASS" : "   "}});
            if (!other) ++counted;
        }
    });
    for (const char* t : {"KS_STOCK", "KS_STO_C"}) bench::build(t, [](table::WorkArea&) {});

    kesmo::setCurrentSeason("S26");
    kesmo::applySeasonScope("S26");
    table::use("KS_STOCK", table::OpenMode::Exclusive);
    table::WorkArea& stock = *table::current();
    stock.setOrder(1);
    stock.setScope(base::Value(std::string("S26")), base::Value(std::string("S26")));
    const std::array<std::string, 12> labels{"XS", "S ", "M ", "L ", "XL", "  ", "  ", "  ", "  ", "  ", "  ", "  "};

    const auto t0 = bench::Clock::now();
    kesmo::stock::importWebStock("S26", labels);
    const double importMs = bench::msSince(t0);
    const auto t1 = bench::Clock::now();
    devices::OdbcSession s;
    std::string error = kesmo::stock::connectWebStock(s) ? kesmo::stock::exportWebStock(s) : s.error();
    const double exportMs = bench::msSince(t1);
    long exported = -1;
    s.query("SELECT COUNT(*), SUM(TOTCAPI) FROM stock", [&](const devices::OdbcRow& r) {
        exported = static_cast<long>(base::Val(r.at(0).value_or("0")));
        if (static_cast<long>(base::Val(r.at(1).value_or("0"))) != kGarments) error += " garments lost";
        return false;
    });
    table::closeAll();
    // Every article holds a garment, but on a small run only the first kGarments.
    if (!error.empty() || exported != std::min(kArticles, kGarments)) {
        std::fprintf(stderr, "kesmo_stock_bench: %ld rows exported: %s\n", exported, error.c_str());
        return 1;
    }
    bench::figure("kesmo_web_import_100000", importMs, "ms");
    bench::figure("kesmo_web_export_20000", exportMs, "ms");
    bench::figure("kesmo_web_stock_100000", importMs + exportMs, "ms");
    return 0;
}
