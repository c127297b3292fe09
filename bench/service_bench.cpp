// The import of service reports from the reports database: 20,000 source
// rows of 500 customers read through the driver manager from a real server
// on a socket of its own, into an empty report table (every row new), then
// again (every row found imported).
// Figures: service_import_new_20000 and service_import_again_20000, in ms.
#include <cstdio>
#include <cstdlib>

#include "bench_support.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/table/workspace.hpp"
#include "service/report_server.hpp"
#include "service/tovq_cli_imp.hpp"
#include "ui/table_access.hpp"

// Builds the source rows on the server with one SQL batch, then tags the local RAPPO table and
// times two identical import passes over it. The passes differ only in what RAPPO already holds,
// so their order gives each figure its meaning. Any step that fails ends the run with exit code 1.
int main() {
    servicetest::ReportServer& server = servicetest::ReportServer::instance();
    if (!server.ok()) {
        std::fprintf(stderr, "service_bench: %s\n", server.why().c_str());
        return 1;
    }
    // Every column is derived from seq, so each run gets the same rows. Row 503, for example, is
    // customer C00003 on 19/05/2026, from 11:00 to 17:30 with a pause of 30 and a NULL ARTICOLO.
    // Starts end at 11:00 and ends begin at 12:30, so no row finishes before it starts.
    if (!server.sql("DROP TABLE IF EXISTS tovq.rappo; CREATE TABLE tovq.rappo (ID INT PRIMARY KEY, "
                    "CODCLIE VARCHAR(10), DATA VARCHAR(10), HSTART VARCHAR(5), HEND VARCHAR(5), PAUSA INT, "
                    "DESCRIZ VARCHAR(80), ARTICOLO VARCHAR(80), KM INT, HVIAGGIO DECIMAL(3,1), "
                    "SPESE DECIMAL(6,2), TECNICO VARCHAR(3));"
                    "INSERT INTO tovq.rappo SELECT seq, CONCAT('C', LPAD(seq MOD 500, 5, '0')), "
                    "DATE_FORMAT(DATE_ADD('2025-01-01', INTERVAL seq MOD 700 DAY), '%d/%m/%Y'), "
                    "CONCAT(LPAD(8 + seq MOD 4, 2, '0'), ':00'), CONCAT(LPAD(12 + seq MOD 6, 2, '0'), ':30'), "
                    "(seq MOD 3) * 15, CONCAT('Intervento di assistenza numero ', seq), "
                    "IF(seq MOD 5 = 0, 'Materiale vario', NULL), seq MOD 90, (seq MOD 20) / 10, "
                    "(seq MOD 1000) / 10, LPAD(seq MOD 12, 3, '0') FROM tovq.seq_1_to_20000;")) {
        std::fprintf(stderr, "service_bench: the source rows could not be made (%s/client.log)\n", server.dir().c_str());
        std::system(("cat '" + (server.dir() / "client.log").string() + "' >&2").c_str());
        return 1;
    }
    bench::Session session("service_bench");
    if (!session.ok()) return 1;
    table::use("RAPPO", table::OpenMode::Exclusive);
    bench::tag("RAPPO");
    table::closeAll();
    // Nothing empties RAPPO between the passes; swapping the names would mislabel the figures.
    for (const char* name : {"service_import_new_20000", "service_import_again_20000"}) {
        if (!ui::GSelect("RAPPO")) return 1;
        devices::OdbcSession odbc;
        if (!odbc.connect(service::kImportSource)) {
            std::fprintf(stderr, "service_bench: %s\n", odbc.error().c_str());
            return 1;
        }
        // The clock starts after the connection is made, so connecting is not part of the figure.
        const auto t0 = bench::Clock::now();
        const service::ImportResult r = service::importReports(odbc);
        const double ms = bench::msSince(t0);
        // The second pass must read all 20,000 rows too, so a short read cannot pass for a fast
        // import.
        if (r.read != 20000 || !r.error.empty()) {
            std::fprintf(stderr, "service_bench: read %d rows: %s\n", r.read, r.error.c_str());
            return 1;
        }
        bench::figure(name, ms, "ms");
        table::closeAll();
    }
    return 0;
}
