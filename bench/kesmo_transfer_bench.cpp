// The order transfer from the order ERP: 2,000 orders of 20 rows each (200
// garment articles in three sizes, 500 customers) in database files of the
// embedded engine reached through the driver manager, transferred into an
// empty data folder: extraction, indexing, orders with their rows and EAN-13
// codes, customers, articles, the check and the packing.
// Figure: kesmo_transfer_2000x20, in ms.
#include <cstdio>

#include "bench_support.hpp"
#include "customers/kesmo/transfer/sigla2quivo.hpp"
#include "customers/kesmo/transfer/sigla_tables.hpp"
#include "dictionary/z_load.hpp"
#include "modules/modules.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "support/odbc_sources.hpp"
#include "ui/memo_rows.hpp"
#include "ui/table_access.hpp"

namespace {

// Each order takes its articles and customer by modulo from these counts, and main() expects
// kOrders * kRows = 40,000 posted rows. A change here changes that check too.
constexpr int kOrders = 2000, kRows = 20, kArticles = 200, kCustomers = 500;

std::string z(int n, int width) { return base::StrZero(n, width); }

// Appends one row to table t, which stays open and current afterwards; main() closes the tables
// once the last row is in.
void append(const char* t, const std::vector<std::pair<const char*, std::string>>& fields) {
    ui::GSelect(t);
    table::WorkArea& w = *table::current();
    w.appendBlank();
    for (const auto& [f, v] : fields) w.fieldPut(f, base::Value(v));
    w.unlock();
}

// Builds all source rows in memory, then inserts them. The first error text stops every later
// insert, is printed and makes the result false.
bool fill(devices::OdbcSession& company, devices::OdbcSession& common) {
    using siglatest::SourceRow;
    // With auto-commit off, the 82,700 inserted company rows form one transaction instead of one
    // each, and nothing is kept until the commit at the end.
    company.setProperty(devices::OdbcSession::kAutoCommit, false);
    std::string error = siglatest::createSourceTables(company, common);
    std::vector<SourceRow> heads, rows, sizes, articles, customers;
    // Order o belongs to customer o % 500, so every customer gets four orders. Even values of o
    // carry NQ1, odd ones NP1.
    for (int o = 0; o < kOrders; ++o)
        heads.push_back({{"tipoprotoc", "OC"}, {"eserprotoc", "2026"}, {"numeprotoc", z(o + 1, 7)},
                         {"numero", z(o + 1, 7)}, {"cli_for", "C" + z(o % kCustomers, 6)},
                         {"dataprotoc", "20251120"}, {"datapreeva", "20260301"}, {"pagamento", "30G"},
                         {"usr_codsta2", o % 2 ? "NP1" : "NQ1"}});
    for (int o = 0; o < kOrders; ++o)
        for (int r = 0; r < kRows; ++r) {
            // Order 0 uses articles 0 to 19 and order 9 articles 180 to 199; order 10 starts again
            // at 0, so each article appears in 200 rows.
            const std::string art = "M" + z((o * kRows + r) % kArticles, 6) + "TES1CO";
            rows.push_back({{"numero", z(o + 1, 7)}, {"riga", z(r, 5)}, {"articolo", art},
                            {"desarticol", "Capo " + art}, {"unimisura", "PZ"}, {"quantita", "6"},
                            {"eprlordo", "45.5"}, {"sconto1", "5"}, {"codiva", "22"}, {"pracquisto", "20"}});
            // Joined to its row by numero and riga. The three quantities 2 + 3 + 1 add up to the
            // row's quantita of 6.
            sizes.push_back({{"numero", z(o + 1, 7)}, {"riga", z(r, 5)}, {"qnttag01", "2"}, {"qnttag02", "3"},
                             {"qnttag03", "1"}});
        }
    for (int a = 0; a < kArticles; ++a)
        articles.push_back({{"codice", "M" + z(a, 6) + "TES1CO"}, {"descrizion", "Capo numero " + z(a, 6)},
                            {"controven", "CAPI"}, {"codiceiva", "22"}, {"pesokg", "0.5"}});
    // Every third customer, from number 0, gets nation 003: 167 of the 500.
    for (int c = 0; c < kCustomers; ++c)
        customers.push_back({{"codice", "C" + z(c, 6)}, {"ragionesoc", "Cliente " + z(c, 6)}, {"comune", "Milano"},
                             {"cod_nazion", c % 3 ? "000" : "003"}});
    // The pairs hold pointers, so the large row lists are not copied into the initializer list.
    for (const auto& [t, r] : {std::pair{"TESDOCUM", &heads}, std::pair{"MOVIMAG", &rows}, std::pair{"MOVITAG", &sizes},
                               std::pair{"ANAMAGA", &articles}, std::pair{"CLIFO", &customers}})
        if (error.empty()) error = siglatest::insertRows(company, t, *r);
    if (error.empty()) error = siglatest::insertRows(common, "CPG", {{{"codice", "30G"}, {"descrizion", "30 gg"}}});
    if (!error.empty()) {
        std::fprintf(stderr, "kesmo_transfer_bench: %s\n", error.c_str());
        return false;
    }
    // Without this commit the company rows would be lost when the session ends, so its result is
    // the result of fill().
    return company.commit();
}

} // namespace

int main() {
    if (!testsupport::fileDriverPresent()) {
        std::fprintf(stderr, "kesmo_transfer_bench: the embedded engine's ODBC driver is not installed\n");
        return 1;
    }
    bench::Session session("kesmo_transfer");
    if (!session.ok()) return 1;
    modules::registerPrograms();
    dict::z_load("");
    // The data sources must be installed before connectDsn() looks them up by name.
    testsupport::OdbcIni ini(session.dir());
    ini.add("QKESMO", {{"Driver", "FileEngine"}, {"Database", session.dir() + "/kesmo.db"}});
    ini.add("QSIGLAPP", {{"Driver", "FileEngine"}, {"Database", session.dir() + "/siglapp.db"}});
    ini.install();
    {
        // Both sessions end with this block, so neither is still open when the timed transfer
        // starts.
        devices::OdbcSession company, common;
        if (!company.connectDsn("QKESMO") || !common.connectDsn("QSIGLAPP") || !fill(company, common)) return 1;
    }
    // The empty callback leaves each table without rows; only the KS_ lookup tables get some
    // below.
    for (const char* t : {"Q_ORDINI", "Q_RIORD", "Q_CLIENT", "Q_ARTICO", "Q_EAN13", "KS_R_BAR", "KS_LINEE", "KS_TAG",
                          "KS_CTRV", "KS_STAG"})
        bench::build(t, [](table::WorkArea&) {});
    append("KS_STAG", {{"COD", "W26"}});
    append("KS_STAG", {{"COD", "S27"}});
    append("KS_CTRV", {{"CONTROVEN", "CAPI"}, {"CATEGOR", "CAP"}});
    // The line of season S27 and the size row share drop 1, and S27 is the season handed to
    // runTransfer().
    append("KS_LINEE", {{"STAG", "S27"}, {"COD", "P1"}, {"DROP", "1"}});
    append("KS_TAG", {{"NAZ", "IT"}, {"DROP", "1"}, {"T01", "44"}, {"T02", "46"}, {"T03", "48"}});
    table::closeAll();
    // Read before the clock starts, so that loading this array is not part of the figure.
    const base::Array ctrv = ui::Dbf2Arr("KS_CTRV");
    table::closeAll();

    const auto t0 = bench::Clock::now();
    const kesmo::transfer::TransferRun run = kesmo::transfer::runTransfer({"S27"}, ctrv, false);
    const double ms = bench::msSince(t0);
    // The recount lies outside the timing. An error text or a count other than 40,000 ends the
    // program with 1 and prints no figure.
    table::use("Q_RIORD");
    const std::uint32_t posted = table::current()->recCount();
    table::closeAll();
    if (!run.error.empty() || posted != kOrders * kRows) {
        std::fprintf(stderr, "kesmo_transfer_bench: %u rows posted: %s\n", posted, run.error.c_str());
        return 1;
    }
    bench::figure("kesmo_transfer_2000x20", ms, "ms");
    return 0;
}
