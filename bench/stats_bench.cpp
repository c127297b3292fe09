// The sales statistics over a generated data folder: 20,000 invoices of ten
// rows each (200,000 rows), the rows stored as the workstations append them,
// every document's rows among the others', over 500 articles and 200
// customers. Figure: the standard list of the whole year, from the printer
// choice to the closed print file (one line per invoice).
#include <string>

#include "bench_support.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "stats/pr48.hpp"
#include "stats/report.hpp"

namespace {

using bench::build;
using bench::Clock;
using bench::figure;
using bench::msSince;
using bench::tag;

const int kInvoices = bench::sized(20000);
constexpr int kRowsEach = 10;
constexpr int kArticles = 500;
constexpr int kCustomers = 200;

std::string article(int i) { return "ART" + base::StrZero(i, 6); }
std::string customer(int i) { return "C" + base::StrZero(i, 7); }
std::string number(int i) { return base::StrZero(i + 1, 6); }

void fill() {
    // The payment terms the documents' amounts look up (none on file here).
    build("Q_TABE02", [](table::WorkArea&) {});
    build("Q_TABE03", [](table::WorkArea& w) {
        for (const auto& [code, rate] : {std::pair{"22 ", 22.0}, {"10 ", 10.0}, {"E15", 0.0}}) {
            w.appendBlank();
            w.fieldPut("COD_IVA", std::string(code));
            w.fieldPut("ALI_IVA", rate);
        }
    });
    build("Q_ARTICO", [](table::WorkArea& w) {
        for (int i = 0; i < kArticles; ++i) {
            w.appendBlank();
            w.fieldPut("COD_ART", article(i));
            w.fieldPut("DESCRIZ", "Articolo " + std::to_string(i));
            w.fieldPut("CATEGOR", std::string(i % 2 ? "MET" : "CHI"));
            w.fieldPut("PROVVI", static_cast<double>(i % 10));
        }
    });
    build("Q_CLIENT", [](table::WorkArea& w) {
        for (int i = 0; i < kCustomers; ++i) {
            w.appendBlank();
            w.fieldPut("TIPO", std::string("C"));
            w.fieldPut("CODICE", customer(i));
            w.fieldPut("RAG_SOC", "Cliente " + std::to_string(i));
        }
    });
    build("Q_FATTUR", [](table::WorkArea& w) {
        for (int i = 0; i < kInvoices; ++i) {
            w.appendBlank();
            w.fieldPut("ANNOFAT", std::string("2026"));
            w.fieldPut("NUM_FAT", number(i));
            w.fieldPut("DAT_FAT", base::Date::fromYmd(2026, 1 + i % 12, 1 + i % 28));
            w.fieldPut("TIPO", std::string("C"));
            w.fieldPut("CODICE", customer(i % kCustomers));
            w.fieldPut("COD_VEN", std::string(i % 20 ? "VE" : "NC"));
        }
    });
    // Row k of every invoice is stored after row k - 1 of all of them.
    build("Q_RIFATT", [](table::WorkArea& w) {
        for (int item = 1; item <= kRowsEach; ++item)
            for (int i = 0; i < kInvoices; ++i) {
                w.appendBlank();
                w.fieldPut("ANNOFAT", std::string("2026"));
                w.fieldPut("NUM_FAT", number(i));
                w.fieldPut("ITEM", static_cast<double>(item));
                w.fieldPut("COD_ART", article((i * 7 + item) % kArticles));
                w.fieldPut("QUANTIT", static_cast<double>(item % 4));
                w.fieldPut("PREZZO", 1.25 * item);
                w.fieldPut("SCONTO", item % 3 ? 0.0 : 10.0);
                w.fieldPut("COD_IVA", std::string(item == kRowsEach ? "E15" : "22 "));
            }
    });
}

} // namespace

int main() {
    bench::Session session("stats");
    if (!session.ok()) return 1;
    fill();
    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch(launcher);
    macro::setPublic("sys_utnr", "007");
    macro::setPublic("sys_viewer", "");
    stats::SalesFilter f;
    f.datada = base::Date::fromYmd(2026, 1, 1);
    f.dataal = base::Date::fromYmd(2026, 12, 31);
    f.accompanying = f.receipts = f.till = false;
    const Clock::time_point t0 = Clock::now();
    stats::choosePrinter();
    stats::printSales(f);
    figure("pr48_invoices_200k_rows", msSince(t0), "ms");
    table::closeAll();
    return 0;
}
