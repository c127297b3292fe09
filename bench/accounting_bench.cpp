// The trial balance over a generated journal of shared tables: 500 accounts
// in 50 groups of 10 ledgers, 40,000 entries of five rows each (200,000
// rows, a fifth of them of the year before). Figure: the whole print of the
// year's trial balance into the user's print file, the mean of 3 runs.
// Then 20,000 sales invoices of a later year (a party row, two VAT rows at
// codes of a table of 20, a VAT account row) and the sales VAT register of
// that year, the mean of 3 runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounting/balances.hpp"
#include "accounting/vat_registers.hpp"
#include "bench_support.hpp"
#include "dictionary/z_stru_install.hpp"
#include "modules/modules.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"

namespace {

using bench::Clock;
using bench::figure;
using bench::msSince;

constexpr int kAccounts = 500;
// Not constexpr, because bench::sized reads the environment when the program starts: 40,000
// entries normally, 400 when QUIVO_BENCH_SMALL is set. The names of the figures keep the full
// sizes in both cases.
const int kEntries = bench::sized(40000);
constexpr int kRowsPerEntry = 5;

// Two digits, two digits and four digits, each counted from 1, so the first two and the first four
// characters are the codes of the levels above. i = 257 gives 257 / 100 + 1 = 3, 25 % 10 + 1 = 6
// and 7 + 1 = 8, hence "03060008".
std::string accountCode(int i) { return base::StrZero(i / 100 + 1, 2) + base::StrZero(i / 10 % 10 + 1, 2) + base::StrZero(i % 10 + 1, 4); }

// Writes the accounts, then the entry heads, then their rows. Each table is tagged only after its
// last append, so the tags are built in one pass, and it is closed before the next one opens. It
// only appends, so the folder must hold empty tables.
void fill() {
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    table::WorkArea* w = table::current();
    for (int i = 0; i < kAccounts; ++i) {
        const std::string code = accountCode(i);
        // The accounts come in ascending order, so the rows of the upper levels are written once,
        // just before their first account. i = 100 appends three rows: "02", "0201" and
        // "02010001". The table ends with 5 + 50 + 500 = 555 rows.
        if (i % 100 == 0) {
            w->appendBlank();
            w->fieldPut("TIPO", std::string("P"));
            w->fieldPut("CODICE", code.substr(0, 2));
            w->fieldPut("RAG_SOC", "MASTRO " + code.substr(0, 2));
        }
        if (i % 10 == 0) {
            w->appendBlank();
            w->fieldPut("TIPO", std::string("P"));
            w->fieldPut("CODICE", code.substr(0, 4));
            w->fieldPut("RAG_SOC", "CONTO " + code.substr(0, 4));
        }
        w->appendBlank();
        w->fieldPut("TIPO", std::string("P"));
        w->fieldPut("CODICE", code);
        w->fieldPut("RAG_SOC", "SOTTOCONTO " + code);
        w->fieldPut("CATEGOR", std::string(i % 2 ? "P" : "E"));
        // The remainder by 4 gives A, P, R, C in turn. Together with the parity used for CATEGOR,
        // A and R always fall on "E" accounts, P and C on "P" accounts.
        w->fieldPut("BILANC", std::string(1, "APRC"[i % 4]));
    }
    bench::tag("Q_CLIENT");
    table::closeAll();

    table::use("Q_IVA", table::OpenMode::Exclusive);
    w = table::current();
    for (int e = 0; e < kEntries; ++e) {
        // Entries 4, 9, 14 and so on belong to 2025, which makes 8,000 of 40,000. The number runs
        // on through both years, so NUM_IVA alone already tells the entries apart.
        const bool before = e % 5 == 4;
        w->appendBlank();
        w->fieldPut("ANN_IVA", std::string(before ? "2025" : "2026"));
        w->fieldPut("NUM_IVA", base::StrZero(e + 1, 6));
        w->fieldPut("COD_CAU", std::string("05"));
        w->fieldPut("CAUSALE", std::string("GIROCONTO"));
        // The day stops at 28, so every month and day pair is a real date, February included.
        w->fieldPut("DAT_IVA", base::Date::fromYmd(before ? 2025 : 2026, 1 + e % 12, 1 + e % 28));
    }
    bench::tag("Q_IVA");
    table::closeAll();

    table::use("Q_MOVIVA", table::OpenMode::Exclusive);
    w = table::current();
    for (int e = 0; e < kEntries; ++e) {
        // Must stay the same test as in the loop over Q_IVA: a row finds its entry by year and
        // number, and a different rule here would leave rows without a head.
        const bool before = e % 5 == 4;
        for (int r = 0; r < kRowsPerEntry; ++r) {
            w->appendBlank();
            w->fieldPut("ANN_IVA", std::string(before ? "2025" : "2026"));
            w->fieldPut("NUM_IVA", base::StrZero(e + 1, 6));
            w->fieldPut("ITEM", r + 1);
            w->fieldPut("TIPO", std::string("P"));
            // The steps of 131 put the five rows of an entry on five different accounts; entry 0
            // uses accounts 0, 131, 262, 393 and 24. As 7 shares no factor with 500, the first row
            // visits every account before it repeats one.
            w->fieldPut("CODICE", accountCode((e * 7 + r * 131) % kAccounts));
            w->fieldPut("SEGNO", std::string(r == 0 ? "D" : "A"));
            // One D row of 100 stands against four A rows of 25, so each entry balances. The
            // amounts depend on kRowsPerEntry being 5; another count needs another split.
            w->fieldPut("IMPORTO", r == 0 ? 100.0 : 25.0);
        }
    }
    bench::tag("Q_MOVIVA");
    table::closeAll();
}

const int kInvoices = bench::sized(20000);
constexpr int kVatCodes = 20;

// Adds to the tables fill() has written, so it must run after it: the P rows below use accounts 0,
// 1 and 2 of that journal. Only Q_TABE03 is tagged here, since the other three got their tags in
// fill().
void fillInvoices() {
    table::use("Q_TABE03", table::OpenMode::Exclusive);
    table::WorkArea* w = table::current();
    for (int c = 0; c < kVatCodes; ++c) {
        w->appendBlank();
        w->fieldPut("COD_IVA", base::StrZero(c + 1, 3));
        w->fieldPut("DES_IVA", "ALIQUOTA " + base::StrZero(c + 1, 3));
    }
    bench::tag("Q_TABE03");
    table::closeAll();
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    w = table::current();
    w->appendBlank();
    w->fieldPut("TIPO", std::string("C"));
    w->fieldPut("CODICE", std::string("CLI00001"));
    w->fieldPut("RAG_SOC", std::string("CLIENTE DI PROVA"));
    table::closeAll();
    table::use("Q_IVA", table::OpenMode::Exclusive);
    w = table::current();
    for (int e = 0; e < kInvoices; ++e) {
        w->appendBlank();
        w->fieldPut("ANN_IVA", std::string("2027"));
        // The numbers start again from 000001; the year 2027 keeps these entries apart from the
        // journal's.
        w->fieldPut("NUM_IVA", base::StrZero(e + 1, 6));
        w->fieldPut("COD_CAU", std::string("01"));
        w->fieldPut("CAUSALE", std::string("FATTURA VENDITA"));
        w->fieldPut("PROTIVA", base::StrZero(e + 1, 6));
        w->fieldPut("NDOCUME", base::StrZero(e + 1, 6));
        w->fieldPut("DATA", base::Date::fromYmd(2027, 1 + e % 12, 1 + e % 28));
        w->fieldPut("DAT_IVA", base::Date::fromYmd(2027, 1 + e % 12, 1 + e % 28));
    }
    table::closeAll();
    table::use("Q_MOVIVA", table::OpenMode::Exclusive);
    w = table::current();
    for (int e = 0; e < kInvoices; ++e) {
        // Captures e and w by reference and is made inside the loop, so each call writes a row of
        // the current invoice. The caller gives the item number, which has to differ within one
        // invoice.
        const auto put = [&](int item, const char* tipo, const std::string& code, const char* segno, double imp,
                             const std::string& aliq, double iva) {
            w->appendBlank();
            w->fieldPut("ANN_IVA", std::string("2027"));
            w->fieldPut("NUM_IVA", base::StrZero(e + 1, 6));
            w->fieldPut("ITEM", item);
            w->fieldPut("TIPO", std::string(tipo));
            w->fieldPut("CODICE", code);
            w->fieldPut("SEGNO", std::string(segno));
            w->fieldPut("IMPORTO", imp);
            w->fieldPut("ALIQUOT", aliq);
            w->fieldPut("IMPOSTA", iva);
        };
        // The customer's 183 equals the A rows: 100 + 50 taxable and 33 on the VAT account, which
        // is the 22 + 11 of the two VAT rows.
        put(1, "C", "CLI00001", "D", 183, "", 0);
        put(2, "P", accountCode(0), "A", 100, base::StrZero(e % kVatCodes + 1, 3), 22);
        // The shift by 7 gives the second VAT row another code than the first in every invoice.
        // With e = 15 the codes are 016 and, from 22 % 20 + 1, 003.
        put(3, "P", accountCode(1), "A", 50, base::StrZero((e + 7) % kVatCodes + 1, 3), 11);
        put(4, "P", accountCode(2), "A", 33, "", 0);
    }
    table::closeAll();
}

// With QUIVO_BENCH_KEEP the journal's tables are kept in <keep>/balance and
// those with the invoices added in <keep>/register, made by the first run and
// read again by the later ones; each folder keeps its print file.
const std::filesystem::path kKeep = "/tmp/quivo_accounting_bench_keep";

// The kept folders, made when a run before has not finished them.
bool keptFolders() {
    std::error_code ec;
    // Only the marker is looked at, not the sizes or contents. After a change to the fill
    // functions or the row counts, the folder has to be removed for the tables to be made again.
    if (std::filesystem::exists(kKeep / "ready", ec)) return true;
    // Clears what an interrupted run left. The fill functions append, so old rows would be
    // doubled, and create_directories returns false for a folder that already exists.
    std::filesystem::remove_all(kKeep, ec);
    if (!std::filesystem::create_directories(kKeep / "balance", ec) || !bench::useDataFolder(kKeep / "balance")) return false;
    fill();
    table::closeAll();
    // Copied between the two fills, so "balance" keeps the journal alone while "register" gets the
    // journal and then the invoices.
    std::filesystem::copy(kKeep / "balance", kKeep / "register", std::filesystem::copy_options::recursive, ec);
    if (ec || !bench::useDataFolder(kKeep / "register")) return false;
    fillInvoices();
    table::closeAll();
    // The marker comes last, so a run stopped at any earlier step leaves no "ready" and the next
    // run starts from nothing.
    std::FILE* f = std::fopen((kKeep / "ready").c_str(), "w");
    return f && std::fclose(f) == 0;
}

} // namespace

int main() {
    const bool keep = bench::keepData();
    // With kept tables the session gets no name, so it makes no data folder and removes none at
    // the end. Its ok() is then false, which is why it is asked only when nothing is kept.
    bench::Session session(keep ? "" : "accounting_bench");
    if (!keep && !session.ok()) return 1;
    devices::RecordingLauncher launcher;
    devices::ScopedLauncher launch(launcher);
    setenv("XDG_CURRENT_DESKTOP", "X-Bench", 1);  // a desktop whose opener would show the print file
    modules::registerPrograms();
    macro::setPublic("sys_utnr", "001");
    macro::setPublic("sys_data", base::Date::fromYmd(2026, 12, 31));
    const auto s0 = Clock::now();
    if (keep) {
        // A first run leaves "register" as the current folder and a later one has entered neither,
        // so "balance" is chosen here in both cases.
        if (!keptFolders() || !bench::useDataFolder(kKeep / "balance")) return 1;
    } else {
        fill();
    }
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    const accounting::BalanceRequest r{"2026", base::Date::fromYmd(2026, 1, 1), base::Date::fromYmd(2026, 12, 31)};
    bool ok = accounting::printBalance(accounting::BalanceKind::Trial, r);  // tables open, caches warm
    table::closeAll();
    constexpr int kRuns = 3;
    const auto t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        // The print stands before "&& ok" so that it runs even after a failure; the other way
        // round a failed run would skip the rest and shorten the mean. Closing the tables lies
        // inside the timed span, so every run opens them again.
        ok = accounting::printBalance(accounting::BalanceKind::Trial, r) && ok;
        table::closeAll();
    }
    figure("trial_balance_200000_rows", msSince(t0) / kRuns, "ms");
    if (keep) {
        // The invoices come in only after the trial balance is timed, either by moving to the
        // folder that has them or by adding them to the session's own.
        if (!bench::useDataFolder(kKeep / "register")) return 1;
    } else {
        fillInvoices();
    }
    const accounting::VatRegisterRequest v{accounting::VatRegister::Ordinary, "C", base::Date::fromYmd(2027, 1, 1),
                                           base::Date::fromYmd(2027, 12, 31)};
    ok = accounting::printVatRegister(v) && ok;  // tables open, caches warm
    table::closeAll();
    const auto t1 = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        ok = accounting::printVatRegister(v) && ok;
        table::closeAll();
    }
    figure("vat_register_20000_entries", msSince(t1) / kRuns, "ms");
    std::error_code ec;
    // Read while the session still exists, since its destructor removes the folder. If the file
    // cannot be read, file_size returns the largest uintmax_t instead of throwing, and that number
    // is printed.
    std::fprintf(stderr, "print file: %ju bytes\n",
                 static_cast<std::uintmax_t>(std::filesystem::file_size(std::filesystem::current_path(ec) / "FILE001.TXT", ec)));
    return ok ? 0 : 1;
}
