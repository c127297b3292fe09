// The document engine over a generated data folder of shared tables: 2,000
// articles with 100,000 earlier movements, and invoices of 200 and of 50 rows.
// Figures: the running totals of the 200-row invoice (its rows read from the
// scoped row table, the VAT codes and the customer sought, the invoice strip
// computed), the mean of 200 runs; and the save of the 50-row invoice with its
// stock posting, the first save (every movement appended) and the re-save
// (every movement back in its slot), the mean of 20 runs each.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "documents/context.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/headless/headless.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "sales/profiles.hpp"
#include "ui/table_access.hpp"

namespace {

using bench::Clock;
using bench::msSince;

using bench::figure;

constexpr int kArticles = 2000;
const int kMovements = bench::sized(100000, 100, kArticles);  // every article has stock
constexpr int kSaves = 20;

// Invoice 0 has 200 rows, invoices 1 to kSaves 50 each.
std::string saveNumber(int n) { return base::StrZero(n + 1, 6); }

std::string articleCode(int i) { return "ART" + base::StrZero(i, 6); }

using bench::tag;

void invoiceRows(table::WorkArea& w, const std::string& num, int rows) {
    const char* codes[] = {"22 ", "10 ", "04 ", "E15"};
    for (int r = 0; r < rows; ++r) {
        w.appendBlank();
        w.fieldPut("ANNOFAT", std::string("2026"));
        w.fieldPut("NUM_FAT", num);
        w.fieldPut("ITEM", r + 1);
        w.fieldPut("TIPOREG", std::string(r % 10 == 9 ? "C" : "A"));
        w.fieldPut("COD_ART", articleCode((r * 37) % kArticles));
        w.fieldPut("QUANTIT", 1.0 + r % 7);
        w.fieldPut("PREZZO", 3.25 + r);
        w.fieldPut("SCONTO", r % 3 ? 10.0 : 0.0);
        w.fieldPut("SCONTO1", r % 4 ? 5.0 : 0.0);
        w.fieldPut("COD_IVA", std::string(codes[r % 4]));
        w.fieldPut("CAMBIO", 1.0);
    }
}

void fill() {
    for (const char* t : {"Q_TABE02", "Q_DIBASE", "MAGAZZ", "LISTINI", "Q_FATACC"}) {
        table::use(t, table::OpenMode::Exclusive);
        tag(t);
        table::closeAll();
    }
    table::use("Q_TABE01", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    table::current()->fieldPut("COD_DIT", std::string("001"));
    table::current()->fieldPut("MAGAZZ", std::string("S"));
    tag("Q_TABE01");
    table::closeAll();
    table::use("Q_TABE03", table::OpenMode::Exclusive);
    for (const auto& [code, rate] : {std::pair{"22 ", 22.0}, std::pair{"10 ", 10.0}, std::pair{"04 ", 4.0},
                                     std::pair{"E15", 0.0}}) {
        table::current()->appendBlank();
        table::current()->fieldPut("COD_IVA", std::string(code));
        table::current()->fieldPut("ALI_IVA", rate);
    }
    tag("Q_TABE03");
    table::closeAll();
    table::use("Q_CLIENT", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    table::current()->fieldPut("TIPO", std::string("C"));
    table::current()->fieldPut("CODICE", std::string("CLI1"));
    table::current()->fieldPut("COD_IVA", std::string("22 "));
    tag("Q_CLIENT");
    table::closeAll();

    table::use("Q_ARTICO", table::OpenMode::Exclusive);
    for (int i = 0; i < kArticles; ++i) {
        table::current()->appendBlank();
        table::current()->fieldPut("COD_ART", articleCode(i));
        table::current()->fieldPut("PREZZO", 5.0 + i % 20);
    }
    tag("Q_ARTICO");
    table::closeAll();

    table::use("Q_MOVMAG", table::OpenMode::Exclusive);
    for (int i = 0; i < kMovements; ++i) {
        table::WorkArea& m = *table::current();
        m.appendBlank();
        m.fieldPut("ANNOMAG", std::string("2025"));
        m.fieldPut("NUM_MAG", base::StrZero(i + 1, 6));
        m.fieldPut("COD_ART", articleCode(i % kArticles));
        m.fieldPut("QUANTIT", 1000.0);
        m.fieldPut("NMAG", std::string("01"));
        m.fieldPut("ZZ", std::string("9"));
    }
    tag("Q_MOVMAG");
    table::closeAll();

    table::use("Q_FATTUR", table::OpenMode::Exclusive);
    for (int n = 0; n <= kSaves; ++n) {
        table::WorkArea& h = *table::current();
        h.appendBlank();
        h.fieldPut("ANNOFAT", std::string("2026"));
        h.fieldPut("NUM_FAT", saveNumber(n));
        h.fieldPut("DAT_FAT", base::Date::fromYmd(2026, 3, 1));
        h.fieldPut("TIPO", std::string("C"));
        h.fieldPut("CODICE", std::string("CLI1"));
        h.fieldPut("MAGASN", std::string("S"));
        h.fieldPut("NMAG", std::string("01"));
        h.fieldPut("RITEPERC", 20.0);
    }
    tag("Q_FATTUR");
    table::closeAll();
    table::use("Q_RIFATT", table::OpenMode::Exclusive);
    invoiceRows(*table::current(), saveNumber(0), 200);
    for (int n = 1; n <= kSaves; ++n) invoiceRows(*table::current(), saveNumber(n), 50);
    tag("Q_RIFATT");
    table::closeAll();
}

// The invoice's header current and locked, its rows scoped, as the invoice screen holds them.
void openInvoice(const std::string& num) {
    const std::string key = "2026" + num;
    ui::GSelect("Q_RIFATT");
    table::current()->setOrder(1);
    table::current()->setScope(base::Value(key), base::Value(key));
    ui::GSelect("Q_FATTUR");
    table::current()->setOrder(1);
    table::current()->seek(base::Value(key), false);
    table::current()->rlock();
}

// The save of the invoice: its time stamp stored, then its stock posting.
bool save(const documents::DocumentContext& ctx) {
    table::WorkArea& h = *table::area("Q_FATTUR");
    h.fieldPut("TIMESTAMP", base::Value(documents::timeStamp()));
    h.goTo(h.recNo());
    return documents::postDocumentStock(sales::invoiceProfile(), ctx);
}

} // namespace

int main() {
    bench::Session session("documents_bench");
    if (!session.ok()) return 1;
    headless::Headless& screen = session.screen();
    macro::setPublic("sys_data", base::Date::fromYmd(2026, 3, 1));
    const auto s0 = Clock::now();
    fill();
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    documents::DocumentContext ctx;
    ctx.profile = &sales::invoiceProfile();
    ctx.company = documents::loadCompanySwitches();
    ctx.annofat = "2026";
    bool ok = true;

    ctx.num_fat = saveNumber(0);
    openInvoice(ctx.num_fat);
    documents::screenTotals(*ctx.profile, ctx, true);  // tables open, caches warm as on the screen
    constexpr int kTotalsRuns = 200;
    auto t0 = Clock::now();
    double total = 0;
    for (int i = 0; i < kTotalsRuns; ++i) total += documents::screenTotals(*ctx.profile, ctx, true).due();
    figure("totals_200_rows", msSince(t0) / kTotalsRuns, "ms");
    ok = ok && total > 0;
    table::closeAll();

    double first = 0, again = 0;
    for (int n = 1; n <= kSaves; ++n) {
        ctx.num_fat = saveNumber(n);
        openInvoice(ctx.num_fat);
        t0 = Clock::now();
        ok = save(ctx) && ok;  // every movement appended
        first += msSince(t0);
        t0 = Clock::now();
        ok = save(ctx) && ok;  // every movement back in its slot
        again += msSince(t0);
        table::closeAll();
    }
    figure("invoice_save_50_rows_first", first / kSaves, "ms");
    figure("invoice_save_50_rows_again", again / kSaves, "ms");
    return ok && screen.messageBoxes().empty() ? 0 : 1;
}
