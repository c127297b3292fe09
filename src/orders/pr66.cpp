// pr66, the print of the exploded standing orders: one block per customer
// with a line per order row priced with the article's price including VAT,
// the customer's total with the charge, and the grand total.
#include <string>

#include "orders/standing_orders.hpp"
#include "orders/standing_parts.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "documents/graphic_page.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders {

using base::Value;
using namespace standing;

namespace {

constexpr const char* kTitle = "Stampa pianificazione ordini clienti";
constexpr int kLastRow = 60;   // the last text row of a page
constexpr int kFirstRow = 8;   // the first row under the heading

// The page in progress: its number and text row.
struct Sheet {
    documents::page::GraphicJob& job;
    int pagx = 1;
    int riga = kFirstRow;

    // The three heading lines at rows 5 to 7: at column 0 with the page
    // number after 60 blanks on the first page, at column 2 after 54 on the
    // others.
    void heading() {
        const bool first = pagx == 1;
        const std::string lines[] = {
            kTitle,
            std::string(first ? 60 : 54, ' ') + "pag." + base::StrZero(pagx, 4) + " Data " + base::Dtoc(ui::sysData()),
            std::string(66, '_'),
        };
        for (int i = 0; i < 3; ++i) documents::page::say(5 + i, first ? 0 : 2, lines[i], "Verdana", 38);
        riga = kFirstRow;
    }
    void newPage() {
        job.newPage();
        ++pagx;
        heading();
    }
    void say(double col, const std::string& s) { documents::page::say(riga, col, s, "Verdana", 24); }
};

// The rows of the customer the walk stands on, from `w`'s row to its last;
// the block's rule and total when at least one row fell in the dates. The
// block's amount with the charge, 0 when nothing was printed.
double customerBlock(Sheet& sheet, table::WorkArea& w, const std::string& code, const PrintRun& run,
                     bool& printed) {
    double tot = 0;
    printed = false;
    for (; !w.eof() && w.fieldGet("TIPO").text() == "C" && w.fieldGet("CODICE").text() == code; w.skip(1)) {
        if (!run.inDates(w)) continue;
        const Value art = w.fieldGet("COD_ART");
        const double qta = w.fieldGet("QTA").number();
        ui::GSelect("Q_ARTICO");
        const double prezzo = ui::GSeek(art, false, 1) ? table::current()->fieldGet("PREZZOI").number() : 0.0;
        ui::GSelect(kExploded);
        sheet.say(1, base::Dtoc(w.fieldGet("DATA").date()));
        sheet.say(12, art.text());
        sheet.say(34, w.fieldGet("DESCRIZ").text());
        sheet.say(75, base::Str(qta, 7, 2));
        sheet.say(85, base::Str(prezzo, 9, 2));
        sheet.say(95, base::Str(prezzo * qta, 9, 2));
        tot += prezzo * qta;
        printed = true;
        if (++sheet.riga > kLastRow) sheet.newPage();
    }
    if (!printed) return 0;
    documents::page::say(sheet.riga, 0, std::string(104, '_'), "Verdana", 24);
    ++sheet.riga;
    ui::GSelect("Q_CLIENT");
    const std::string name = ui::GSeek(Value("C" + code), false, 1) ? table::current()->fieldGet("RAG_SOC").text()
                                                                     : std::string(37, ' ');
    ui::GSelect(kExploded);
    documents::page::say(sheet.riga, 0, " Totale Cliente : " + code + " " + name + " == " + base::Str(tot + run.spese, 10, 2),
                       "Verdana", 24);
    return tot + run.spese;
}

} // namespace

bool pr66() {
    macro::RunningProgram running("pr66");
    macro::PrivateScope scope;
    scope.declare("tasto", 0.0);
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect("Q_CLIENT") || !ui::GSelect(kExploded)) return false;
    std::optional<PrintRun> run = startPrint(kTitle, "C", true);
    if (!run) return true;
    table::WorkArea& w = *table::current();
    Sheet sheet{*run->job};
    sheet.heading();
    double tot2 = 0;
    while (run->inCodes(w)) {
        // Esc stops the print between two customers.
        if (parties::escPressed()) break;
        bool printed = false;
        tot2 += customerBlock(sheet, w, w.fieldGet("CODICE").text(), *run, printed);
        if (printed) sheet.newPage();
    }
    ++sheet.riga;
    documents::page::say(sheet.riga, 0, std::string(81, '='), "Verdana", 24);
    ++sheet.riga;
    documents::page::say(sheet.riga, 0, " Totale Generale :   " + base::Str(tot2, 10, 2), "Verdana", 24);
    run->job->end();
    run->job.reset();
    ui::GForm();
    return true;
}

} // namespace orders
