// The bank file over a generated data folder: 2,000 customers with their
// bank codes and 10,000 unissued bank-receipt due rows of the working date.
// Figures: the bank file of 10,000 disposals built from them (the mean of 5
// builds); and the whole definitive run (every row locked, listed in the
// print file, made into a disposal, the file written, copied and checked,
// every row marked issued), once.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "accounting/bank_receipts.hpp"
#include "accounting/riba_file.hpp"
#include "bench_support.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "stock/report.hpp"

namespace {

using bench::Clock;
using bench::figure;
using bench::msSince;
using bench::tag;

constexpr int kCustomers = 2000;
constexpr int kRows = 10000;
// One date serves as the invoice date of every due row, as sys_data and as both ends of the
// filter. They have to agree for the run to pick up all kRows rows.
const base::Date kToday = base::Date::fromYmd(2026, 12, 19);

// Eight characters, so 42 gives "C0000042". Q_CLIENT, Q_SCARIG and the disposals built in main all
// take their codes from here, which keeps them matched.
std::string customerCode(int i) { return "C" + base::StrZero(i, 7); }

// Writes the firm, the customers and the due rows, tagging each table after its last append while
// it is still open exclusively.
void fill() {
    table::use("Q_TABE01", table::OpenMode::Exclusive);
    table::WorkArea& t = *table::current();
    t.appendBlank();
    t.fieldPut("DES_DIT", std::string("Ferramenta Bianchi"));
    t.fieldPut("VIA", std::string("Via Roma 12"));
    t.fieldPut("COMUNE", std::string("Bologna"));
    t.fieldPut("PROV", std::string("BO"));
    t.fieldPut("ABI", std::string("03069"));
    t.fieldPut("CAB", std::string("02400"));
    t.fieldPut("CODSIA", std::string("A1B2C"));
    tag("Q_TABE01");
    table::closeAll();
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    for (int i = 0; i < kCustomers; ++i) {
        table::WorkArea& c = *table::current();
        c.appendBlank();
        c.fieldPut("TIPO", std::string("C"));
        c.fieldPut("CODICE", customerCode(i));
        c.fieldPut("RAG_SOC", "Cliente numero " + std::to_string(i));
        c.fieldPut("INDIRIZ", std::string("Via Verdi 3"));
        c.fieldPut("LOCALIT", std::string("40100 Bologna"));
        c.fieldPut("PROVINC", std::string("BO"));
        c.fieldPut("ABI", std::string("05034"));
        c.fieldPut("CAB", std::string("11701"));
        c.fieldPut("COD_FIS", std::string("IT01234567890123"));
    }
    tag("Q_CLIENT");
    table::closeAll();
    table::use("Q_SCARIG", table::OpenMode::Exclusive);
    for (int i = 0; i < kRows; ++i) {
        table::WorkArea& s = *table::current();
        s.appendBlank();
        s.fieldPut("ANNOFAT", std::string("2026"));
        // Two due rows per invoice number: rows 0 and 1 are items 1 and 2 of 000001, and row 9999
        // is item 2 of 005000. Number and item together are unique.
        s.fieldPut("NUM_FAT", base::StrZero(i / 2 + 1, 6));
        s.fieldPut("ITEM", static_cast<double>(i % 2 + 1));
        s.fieldPut("DAT_FAT", kToday);
        s.fieldPut("TIPOP", std::string("R"));
        s.fieldPut("TIPODOC", std::string("FT"));
        s.fieldPut("TIPO", std::string("C"));
        // The remainder hands the rows round the customers, 10,000 / 2,000 = 5 each, and never
        // names a customer that was not written above.
        s.fieldPut("CODICE", customerCode(i % kCustomers));
        s.fieldPut("RAG_SOC", std::string("Cliente"));
        // Falls due 30, 60, 90 or 120 days after kToday, by the remainder of i by 4.
        s.fieldPut("SCAD", kToday + 30 * (i % 4 + 1));
        // Whole amounts from 100 to 1,076; the cycle starts again at row 977.
        s.fieldPut("IMPO", 100.0 + i % 977);
        s.fieldPut("COD_CCP", std::string("BPM01"));
    }
    tag("Q_SCARIG");
    table::closeAll();
}

} // namespace

int main() {
    bench::Session session("bank_file_bench");
    if (!session.ok()) return 1;
    const std::string& dir = session.dir();
    headless::Headless& screen = session.screen();
    macro::setPublic("sys_utnr", std::string("001"));
    macro::setPublic("sys_data", kToday);
    const auto s0 = Clock::now();
    fill();
    // Goes to stderr, so that standard output carries nothing but the figure lines.
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    // The firm of Q_TABE01 again, given directly, so that the first figure times the building of
    // the text without reading any table.
    accounting::riba::Creditor firm{"Ferramenta Bianchi  ", "Via Roma 12", "Bologna               BO", "03069", "02400",
                                    "A1B2C"};
    std::vector<accounting::riba::Disposal> disposals;
    // Must give as many disposals as there are due rows, because the size of this text is compared
    // at the end with the file of the real run. The due date is 30 days on for all of them, unlike
    // in the table; only lengths are compared, not contents.
    for (int i = 0; i < kRows; ++i)
        disposals.push_back({base::StrZero(i + 1, 9), customerCode(i % kCustomers), kToday + 30, 100.0 + i % 977,
                             "FT/2026/" + base::StrZero(i / 2 + 1, 6),
                             {true, "05034", "11701", "Cliente", "IT01234567890123", "Via Verdi 3", "40100 Bologna", "BO"}});
    constexpr int kBuilds = 5;
    std::size_t bytes = 0;
    auto t0 = Clock::now();
    // The sizes are added up over the five builds, which also puts each result to use; the sum is
    // needed for the check at the end.
    for (int k = 0; k < kBuilds; ++k)
        bytes += accounting::riba::fileText(accounting::riba::Layout::IB, firm, kToday, disposals).size();
    figure("riba_file_10000_disposals", msSince(t0) / kBuilds, "ms");

    const std::string copy = (std::filesystem::path(dir) / "copia.TXT").string();
    // The headless screen has no user, so the file name is handed over before the calls that need
    // it. The copy lies in the session's folder and goes away with it.
    screen.answerFile(copy);
    bool ok = stock::report::choosePrinter();
    accounting::ReceiptFilter f;
    f.datada = f.dataa = kToday;
    f.mode = accounting::ReceiptMode::Standard;
    t0 = Clock::now();
    // Timed once and not averaged: the run marks its rows issued, so a second one over the same
    // tables would not have the same work to do.
    const int issued = accounting::printBankReceipts(f);
    figure("bank_receipts_run_10000_rows", msSince(t0), "ms");
    // Each of the five builds must be as long as the file the run wrote: a copy of 1,000 bytes
    // needs a sum of 5,000. The copy is looked at only if all rows were issued, since this form of
    // file_size throws when the file does not exist.
    ok = ok && issued == kRows && bytes > 0 && std::filesystem::file_size(copy) * kBuilds == bytes;
    return ok ? 0 : 1;
}
