// The order confirmations of 200 orders of 20 rows each (season S26, one
// line, customers in three languages, the season's notes) printed into one
// PDF file through the headless print service and the PDF writer, as the
// confirmation print's run does after its form.
// Figure: kesmo_confirmations_200_pdf, in ms.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench_support.hpp"
#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/transfer/order_confirmation.hpp"
#include "dictionary/z_load.hpp"
#include "modules/modules.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/functions.hpp"
#include "platform/qt/qt_application.hpp"
#include "platform/qt/qt_print.hpp"
#include "print/print_job.hpp"

namespace {

using base::Value;
using bench::Clock;

constexpr int kOrders = 200, kRows = 20, kCustomers = 50;

std::string z(int n, int width) { return base::StrZero(n, width); }

void put(table::WorkArea& w, std::initializer_list<std::pair<const char*, Value>> fields) {
    w.appendBlank();
    for (const auto& [f, v] : fields) w.fieldPut(f, v);
}

void fill() {
    bench::build("KS_LINEE", [](table::WorkArea& w) {
        put(w, {{"STAG", Value("S26")}, {"COD", Value("PA")}, {"DESCRIZ", Value("Linea Uomo")}, {"DROP", Value("4")}});
    });
    bench::build("KS_TAG", [](table::WorkArea& w) {
        for (const char* n : {"IT", "DE", "FR", "GB", "US"})
            put(w, {{"NAZ", Value(n)}, {"DROP", Value("4")}, {"T01", Value("44")}, {"T02", Value("46")},
                    {"T03", Value("48")}, {"T04", Value("50")}});
    });
    bench::build("KS_LANG", [](table::WorkArea& w) {
        for (const char* k : {"CONF_ORD", "DEL", "DATA_PROP", "CODICE", "CLIENTE", "SPEDIRE_A", "VIA", "CITTA",
                              "PAGAMENTO", "BANCA", "AGENTE", "CONSEGNA", "VETTORE", "VALUTA", "ETICHETTA",
                              "DECORRENZA", "DESCRIZ", "MODELLO", "ARTICOLO", "VARIANTE", "TOTALE", "PREZZO",
                              "COND_VEN", "COND_VEN01", "COND_VEN02", "COND_VEN03", "COND_VEN04", "COND_VEN05",
                              "COND_VEN06", "NOTE_V", "FIRMA"})
            put(w, {{"COD", Value(k)}, {"IT", Value(std::string(k) + " it")}, {"DE", Value(std::string(k) + " de")},
                    {"GB", Value(std::string(k) + " gb")}, {"US", Value(std::string(k) + " us")}});
    });
    bench::build("KS_NOTE", [](table::WorkArea& w) {
        for (const char* l : {"IT", "DE", "GB"})
            for (int i = 1; i <= 3; ++i)
                put(w, {{"FILTRO", Value(std::string("S26CONF_") + l)}, {"ITEM", Value(i)},
                        {"TEXT", Value(std::string(99, 'n') + " ")}});
    });
    bench::build("Q_CLIENT", [](table::WorkArea& w) {
        for (int c = 0; c < kCustomers; ++c)
            put(w, {{"TIPO", Value("C")}, {"CODICE", Value(z(c, 7))}, {"RAG_SOC", Value("Cliente " + z(c, 4))},
                    {"INDIRIZ", Value("Via Roma " + z(c, 3))}, {"LOCALIT", Value("20100 Milano")},
                    {"PROVINC", Value("MI")}});
    });
    const char* nations[3] = {"000", "003", "044"};
    bench::build("Q_ORDINI", [&](table::WorkArea& w) {
        for (int o = 1; o <= kOrders; ++o)
            put(w, {{"ANNOORD", Value("2026")}, {"ORDINE", Value(z(o, 6))}, {"STAG", Value("S26")},
                    {"SGL_ORD", Value("2026-MPA-" + z(o, 6))}, {"CODICE", Value(z(o % kCustomers, 7))},
                    {"RAG_SOC", Value("Cliente " + z(o % kCustomers, 4))}, {"KS_COD_NAZ", Value(nations[o % 3])},
                    {"DAT_ORD", Value(base::Date::fromYmd(2026, 3, 5))},
                    {"KS_DAT_CON", Value(base::Date::fromYmd(2026, 3, 27))}, {"COD_VAL", Value("EUR")}});
    });
    bench::build("Q_RIORD", [](table::WorkArea& w) {
        // Stored as orders are entered: each row among other orders' rows.
        for (int r = 1; r <= kRows; ++r)
            for (int o = 1; o <= kOrders; ++o)
                put(w, {{"ANNOORD", Value("2026")}, {"ORDINE", Value(z(o, 6))}, {"ITEM", Value(r)},
                        {"TIPOREG", Value("A")}, {"COD_ART", Value("M" + z(r % 7, 6) + "TES1" + z(r % 5, 2))},
                        {"DESCRIZ", Value("Giacca numero " + z(r, 3))}, {"QTAT01", Value(2)}, {"QTAT02", Value(3)},
                        {"QTAT04", Value(1)}, {"QUANTIT", Value(6)}, {"PREZZO", Value(120.5)}});
    });
}

std::string error;

Value printRun(std::span<const Value>) {
    error = kesmo::transfer::printConfirmations(
        {"2026", "M", "PA", "000001", z(kOrders, 6), kesmo::transfer::kJobConf});
    return Value(true);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtui::Application app(argc, argv);
    bench::Session session("kesmo_confirmation");
    if (!session.ok()) return 1;
    modules::registerPrograms();
    dict::z_load("");
    qtui::installPdfWriter();
    macro::registerFunctions({{"kesmo_conf_bench", printRun}});
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo"}) macro::setPublic(v, Value(0));
    macro::setPublic("sys_utnr", Value("001"));
    macro::setPublic("sys_data", Value(base::Date::fromYmd(2026, 3, 27)));
    macro::setPublic("prn_pdf", Value("PDF/conferme.pdf"));
    std::filesystem::create_directories("PDF");
    kesmo::setCurrentSeason("S26");
    fill();
    const auto run = [] {
        print::GStampa("kesmo_conf_bench", 1, 2, 3, 1, 2);
        table::closeAll();
    };
    run();  // warms the caches
    constexpr int kRuns = 3;
    const auto t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i) run();
    bench::figure("kesmo_confirmations_200_pdf", bench::msSince(t0) / kRuns, "ms");
    const int pages = bench::pdfPages("PDF/conferme.pdf");
    std::fprintf(stderr, "pdf: %d pages%s%s\n", pages, error.empty() ? "" : ", ", error.c_str());
    return pages == kOrders && error.empty() && session.screen().messageBoxes().empty() ? 0 : 1;
}
