// The sales-invoice screen over a generated data folder of shared tables:
// 2,000 articles with 100,000 earlier movements, payment terms of three
// instalments, and an invoice of 200 rows already posted once. The screen is
// run as the menu runs it, by keys, headless.
// Figures: opening the invoice from the key form (header locked, rows scoped,
// the edit form with its row browse built, the header rules and totals run)
// and leaving it unchanged, as a read-only user does (no postings), the mean
// of 20 runs; and the save of the invoice with all its postings (time stamp,
// stock, journal, schedule), the mean of 20 runs: the same cycle at full
// rights less the read-only cycle.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dictionary/z_stru_install.hpp"
#include "modules/modules.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/headless.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr41_new.hpp"

namespace {

using bench::build;
using bench::Clock;
using bench::figure;
using bench::msSince;
using bench::tag;

constexpr int kArticles = 2000;
const int kMovements = bench::sized(100000, 100, kArticles);  // every article has stock
constexpr int kRuns = 20;

std::string articleCode(int i) { return "ART" + base::StrZero(i, 6); }

void fill() {
    for (const char* t : {"Q_DIBASE", "LISTINI", "Q_FATACC", "Q_SCARIG", "Q_IVA", "Q_MOVIVA", "Q_FATBOL", "Q_AGENTE",
                          "VALUTE", "CCPCO", "Q_ORDINI", "Q_RIORD"})
        build(t, [](table::WorkArea&) {});
    build("Q_TABE01", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("COD_DIT", std::string("001"));
        w.fieldPut("MAGAZZ", std::string("S"));
        w.fieldPut("MAGFAT", std::string("S"));
        w.fieldPut("NMAG", std::string("01"));
        w.fieldPut("CONTAB", std::string("S"));
        w.fieldPut("NDECIM", 2.0);
    });
    build("MAGAZZ", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("NMAG", std::string("01"));
    });
    build("Q_CAUVEN", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("COD_VEN", std::string("VE"));
        w.fieldPut("COD_CAU", std::string("01"));
    });
    build("Q_CAUCON", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("COD_CAU", std::string("01"));
    });
    build("Q_TABE02", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("COD_PAG", std::string("R3 "));
        w.fieldPut("TIPOP", std::string("R"));
        w.fieldPut("PART", std::string("F"));
        w.fieldPut("NRIM", 3.0);
        w.fieldPut("GG1", 30.0);
        w.fieldPut("GG2", 60.0);
        w.fieldPut("GG3", 90.0);
    });
    build("Q_TABE03", [](table::WorkArea& w) {
        for (const auto& [code, rate] : {std::pair{"22 ", 22.0}, std::pair{"10 ", 10.0}, std::pair{"04 ", 4.0}}) {
            w.appendBlank();
            w.fieldPut("COD_IVA", std::string(code));
            w.fieldPut("ALI_IVA", rate);
        }
    });
    build("Q_CLIENT", [](table::WorkArea& w) {
        w.appendBlank();
        w.fieldPut("TIPO", std::string("C"));
        w.fieldPut("CODICE", std::string("CLI1"));
        w.fieldPut("RAG_SOC", std::string("Rossi Srl"));
        w.fieldPut("COD_PAG", std::string("R3 "));
    });
    build("Q_ARTICO", [](table::WorkArea& w) {
        for (int i = 0; i < kArticles; ++i) {
            w.appendBlank();
            w.fieldPut("COD_ART", articleCode(i));
            w.fieldPut("PREZZO", 5.0 + i % 20);
            w.fieldPut("CODICEP", std::string("0401"));
        }
    });
    build("Q_MOVMAG", [](table::WorkArea& m) {
        for (int i = 0; i < kMovements; ++i) {
            m.appendBlank();
            m.fieldPut("ANNOMAG", std::string("2025"));
            m.fieldPut("NUM_MAG", base::StrZero(i + 1, 6));
            m.fieldPut("COD_ART", articleCode(i % kArticles));
            m.fieldPut("QUANTIT", 1000.0);
            m.fieldPut("NMAG", std::string("01"));
            m.fieldPut("ZZ", std::string("9"));
        }
    });
    build("Q_FATTUR", [](table::WorkArea& h) {
        h.appendBlank();
        h.fieldPut("ANNOFAT", std::string("2026"));
        h.fieldPut("NUM_FAT", std::string("000001"));
        h.fieldPut("DAT_FAT", base::Date::fromYmd(2026, 3, 1));
        h.fieldPut("TIPO", std::string("C"));
        h.fieldPut("CODICE", std::string("CLI1"));
        h.fieldPut("RAG_SOC", std::string("Rossi Srl"));
        h.fieldPut("COD_PAG", std::string("R3 "));
        h.fieldPut("COD_VEN", std::string("VE"));
        h.fieldPut("MAGASN", std::string("S"));
        h.fieldPut("NMAG", std::string("01"));
    });
    build("Q_RIFATT", [](table::WorkArea& w) {
        const char* codes[] = {"22 ", "10 ", "04 "};
        for (int r = 0; r < 200; ++r) {
            w.appendBlank();
            w.fieldPut("ANNOFAT", std::string("2026"));
            w.fieldPut("NUM_FAT", std::string("000001"));
            w.fieldPut("ITEM", r + 1);
            w.fieldPut("TIPOREG", std::string(r % 10 == 9 ? "C" : "A"));
            w.fieldPut("COD_ART", articleCode((r * 37) % kArticles));
            w.fieldPut("QUANTIT", 1.0 + r % 7);
            w.fieldPut("PREZZO", 3.25 + r);
            w.fieldPut("SCONTO", r % 3 ? 10.0 : 0.0);
            w.fieldPut("COD_IVA", std::string(codes[r % 3]));
            w.fieldPut("TIPOC", std::string("P"));
            w.fieldPut("CODICEC", std::string("0401"));
            w.fieldPut("COD_CAU", std::string("01"));
            w.fieldPut("CAMBIO", 1.0);
        }
    });
}

// One cycle of the screen: the invoice's number typed on the key form,
// opened, left with Esc, the screen left. Milliseconds.
double cycle(headless::Headless& screen) {
    for (int code : {event::K_ENTER, int('1'), event::K_PGDN, event::K_ESC, event::K_ESC}) screen.script(code);
    const auto t0 = Clock::now();
    sales::pr41_menu();
    const double ms = msSince(t0);
    table::closeAll();
    return ms;
}

} // namespace

int main() {
    bench::Session session("sales_bench");
    if (!session.ok()) return 1;
    headless::Headless& screen = session.screen();
    modules::registerPrograms();
    macro::setPublic("sys_utnr", std::string("001"));
    macro::setPublic("sys_data", base::Date::fromYmd(2026, 3, 1));
    const auto s0 = Clock::now();
    fill();
    std::fprintf(stderr, "set-up (tables and tags): %.0f ms\n", msSince(s0));

    macro::setPublic("sys_liv", 1);
    cycle(screen);  // the first posting: every movement, entry and due row appended
    double view = 0, full = 0;
    for (int i = 0; i < kRuns; ++i) {
        macro::setPublic("sys_liv", 3);
        view += cycle(screen);
        macro::setPublic("sys_liv", 1);
        full += cycle(screen);
    }
    figure("invoice_open_200_rows", view / kRuns, "ms");
    figure("invoice_save_200_rows_all_postings", (full - view) / kRuns, "ms");
    const bool ok = screen.scripted() == 0 && screen.messageBoxes().empty();
    if (!ok) std::fprintf(stderr, "unexpected: %zu keys left, %zu boxes\n", screen.scripted(), screen.messageBoxes().size());
    return ok ? 0 : 1;
}
