/*
 * Scans the supplier or the customer order tables and prints the selected orders with their
 * amounts and totals. OrderScan walks the headers in key order, applies the filter and hands each
 * order that passes, with its counted rows, to a callback; the two prints differ in that callback,
 * one writing text lines, the other placing text on a graphic page. The forms keep their answers
 * in macro variables, and orderFilter turns these into an OrderFilter just before a print. The
 * variables belong to the form's PrivateScope, so that scope has to be alive when the filter is
 * read.
 */
#include "stats/order_statistics.hpp"

#include <vector>

#include "documents/graphic_page.hpp"
#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/event/codes.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/stinc.hpp"
#include "stats/document_rows.hpp"
#include "stats/form.hpp"
#include "stats/report.hpp"
#include "stats/row_figures.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace stats {
namespace {

using base::Value;

// The names through which OrderScan reaches one kind of order. The year and number fields are
// called the same in the header and in the row table: run reads them from the header and gives the
// same names to DocumentRows for the rows.
struct OrderTables {
    const char* header;
    const char* rows;
    const char* year;
    const char* number;
    const char* partyType;
};

// ORDFOR is the header table and also the field with the order number, so it stands here twice.
// The last entry is what the header's TIPO has to equal.
const OrderTables kSupplierOrders{"ORDFOR", "ORDRIG", "ANNOFOR", "ORDFOR", "F"};
const OrderTables kCustomerOrders{"Q_ORDINI", "Q_RIORD", "ANNOORD", "ORDINE", "C"};

// One order's rows counted: each row that the filter keeps, its amount at
// the order's rate.
struct CountedRow {
    // Points into the list that DocumentRows gave for the current order, so a callback uses it
    // during its call and does not keep it.
    const StatRow* row;
    double quantity;  // the counted quantity
    RowFigures figures;
};

class OrderScan {
public:
    // The codes are padded to the width at which they are compared: "AB" as a category becomes
    // "AB" and one space. A blank code switches its filter off. The tables and the filter are held
    // by reference and have to outlive the scan.
    OrderScan(const OrderTables& t, const OrderFilter& f)
        : t_(t), f_(f), cod_art_(base::Padr(f.cod_art, 20)), categor_(base::Padr(f.categor, 3)),
          byArticle_(!base::Trim(f.cod_art).empty()), byCategory_(!base::Trim(f.categor).empty()) {}

    // Each selected order in key order: `order` with its header current and
    // its counted rows. Esc pending at a selected order ends the scan.
    template <class F>
    void run(F&& order) {
        // When GSelect gives false for either table no callback runs, and the print is left with
        // its headings and zero totals.
        if (!ui::GSelect(t_.rows) || !ui::GSelect(t_.header)) return;
        table::WorkArea& rows = *table::area(t_.rows);
        table::WorkArea& h = *table::area(t_.header);
        rows.setOrder(1);
        h.setOrder(1);
        DocumentRows docRows(rows, t_.year, t_.number);
        for (h.goTop(); !h.eof(); h.skip(1)) {
            // Under "E" an order whose header has status "E" is dropped whole; under "T" the
            // status plays no part.
            if (f_.lav == "E" && fieldText(h, "STATUS") == "E") continue;
            const std::string year = fieldText(h, t_.year), number = fieldText(h, t_.number);
            const std::vector<StatRow>& list = docRows.of(year, number);
            if (byArticle_ && !any(list, [&](const StatRow& r) { return r.cod_art == cod_art_; })) continue;
            // The category selects orders, not rows: one row with an article of that category lets
            // the order through, and the counting loop below then takes its other rows too. The
            // article, by contrast, is tested again row by row. With both filters set, two
            // different rows may satisfy the two tests.
            if (byCategory_ && !any(list, [&](const StatRow& r) {
                    const Article& a = articles_.get(r.cod_art);
                    return a.found && a.categor == categor_;
                }))
                continue;
            if (fieldText(h, "TIPO") != t_.partyType) continue;
            const std::string codice = fieldText(h, "CODICE");
            // Codes compare as text and both bounds are included. Text order is not number order:
            // "10" comes before "9".
            if (codice > base::Padr(f_.codice2, 8) || codice < base::Padr(f_.codice1, 8)) continue;
            const base::Date d = fieldDate(h, "DAT_ORD");
            if (d < f_.datada || d > f_.dataal) continue;
            // Tested before the callback, so the order at which Esc is found is not handed over;
            // those handed over earlier stay in the print and its totals.
            if (escPending()) break;
            // One rate per order, from the currency in its header, applied to each counted row.
            const double camval = documents::currencyRate(fieldText(h, "COD_VAL"));
            std::vector<CountedRow> counted;
            for (const StatRow& r : list) {
                if (byArticle_ && r.cod_art != cod_art_) continue;
                // An order that passed the header test can still hold rows of status "E", so the
                // status is tested on the rows as well.
                if (f_.lav == "E" && r.status == "E") continue;
                // Every row counts with "T": one of quantity 0 as one piece,
                // its amount its price, and so its line shows it.
                CountedRow c{&r, f_.lav == "T" ? (r.quantit == 0 ? 1 : r.quantit) : r.qtaord, {}};
                // A row with quantit 10 and qtaord 4 counts 10 under "T" and 4 under "E". Under
                // "E" a qtaord of 0 skips the calculation and leaves the figures as initialised,
                // but the row is still pushed: it appears in the detail and in the number of rows.
                if (f_.lav == "T" || c.quantity != 0) {
                    // Works on a copy, because quantity and rate are replaced for the calculation
                    // while the listed row has to keep its own.
                    documents::TotalsRow t = r.totals;
                    t.quantit = c.quantity;
                    t.cambio = camval;
                    c.figures = rowFigures(t, Prices::NetOfVat);
                }
                counted.push_back(c);
            }
            // Runs even when no row was counted, as when each row has status "E" under "E", so a
            // callback has to cope with an empty list.
            order(h, counted);
        }
    }
    // Lends the callbacks the lookup that the category filter uses; the customer print takes the
    // commission percentage from it.
    Articles& articles() { return articles_; }

private:
    template <class P>
    static bool any(const std::vector<StatRow>& list, P&& test) {
        for (const StatRow& r : list)
            if (test(r)) return true;
        return false;
    }

    const OrderTables& t_;
    const OrderFilter& f_;
    const std::string cod_art_, categor_;
    const bool byArticle_, byCategory_;
    Articles articles_;
};

} // namespace

void printSupplierOrders(const OrderFilter& f) {
    const OrderTables& t = kSupplierOrders;
    std::vector<std::string> header{"Statistica Ordini Fornitori", "",
                                    "Dalla data :" + dateText(f.datada) + " alla Data :" + dateText(f.dataal)};
    const std::string columns = "Anno Num.Ord  Data     Cliente/Fornitore";
    if (f.detail) {
        header.push_back(columns + std::string(37, ' ') + "Imponibile       imposta   Totale Ordine");
        header.push_back(std::string(68, ' ') + "Prezzo  Qta Ordine   Da evadere    Scadenza");
    } else {
        // Without detail the amounts follow the currency code on the order's own line, so their
        // headings stand four columns further right than in the detailed print.
        header.push_back(columns + std::string(41, ' ') + "Imponibile       imposta   Totale Ordine");
    }
    header.push_back(std::string(135, '-'));
    StatReport out(header);
    LineTotals grand;
    OrderScan scan(t, f);
    scan.run([&](table::WorkArea& h, const std::vector<CountedRow>& rows) {
        print::Cond_ON();
        const std::string tipo = fieldText(h, "TIPO"), codice = fieldText(h, "CODICE");
        // Leaves the line open so that the amounts can follow on it. Under detail it runs a second
        // time, without the currency, because the printed rows have moved the print away from the
        // first line.
        const auto orderLine = [&](bool currency) {
            out.line(fieldText(h, t.year));
            out.same(fieldText(h, t.number));
            out.same(dateText(fieldDate(h, "DAT_ORD")));
            out.same(tipo);
            out.same(codice);
            out.same(base::Padr(partyName(tipo, codice), 37));
            if (currency) out.same(fieldText(h, "COD_VAL"));
        };
        orderLine(true);
        Sums doc;
        for (const CountedRow& c : rows) {
            // Added before the detail test, since the order's amounts are needed whether or not
            // its rows are printed.
            doc.add(c.figures);
            if (!f.detail) continue;
            const StatRow& r = *c.row;
            out.line(" - ");
            out.same(r.cod_art);
            out.same(base::Padr(r.descriz, 34));
            out.same(base::Str(r.prezzo, 14, 4));
            out.same(base::Str(r.quantit, 11, 3));
            out.same(base::Str(r.qtaord, 11, 3));
            out.same(dateText(r.sca_ord), 3);
        }
        if (f.detail) orderLine(false);
        out.same(pic(doc.taxable(), "@E 9,999,999,999.99"), 0);
        out.same(pic(doc.toti, "@E 999,999,999.99"), 0);
        out.same(pic(doc.total(), "@E 9,999,999,999.99"), 0);
        out.line(std::string(135, '-'));
        grand.add(doc);
        out.pageCheck(8);
    });
    out.line(std::string(120, '='));
    out.line("Totali :");
    out.line("Imponibile :" + pic(grand.taxable, "@E 99,999,999,999.99"));
    out.same("Iva :" + pic(grand.vat, "@E 9,999,999,999.99"), 4);
    out.same("Fatturato :" + pic(grand.total, "@E 99,999,999,999.99"), 4);
    out.finish();
}

bool printCustomerOrders(const OrderFilter& f) {
    namespace page = documents::page;
    std::unique_ptr<page::GraphicJob> job =
        page::GraphicJob::open({"Statistica Ordini Clienti", std::nullopt}, "Non ci sono stampanti configurate");
    // Leaves before a variable is declared or StincON is called, so there is nothing to undo.
    if (!job) return false;
    macro::PrivateScope scope;
    int pagx = 1;
    const auto pageLineOf = [](int n) { return "Pag." + base::StrZero(n, 4) + " Data " + dateText(ui::sysData()); };
    base::Array header{Value(std::string("Statistica Ordini Clienti")), Value(pageLineOf(pagx)),
                       Value("Dalla data :" + dateText(f.datada) + " alla Data :" + dateText(f.dataal)),
                       Value(std::string("Anno Num.Ord  Data     Cliente/Fornitore") + std::string(37, ' ') +
                             "Imponibile    imposta   Totale Ordine")};
    if (f.detail)
        header.emplace_back(std::string(64, ' ') + "Prezzo      Qta Ordine   Da evadere    Scadenza  Provv.");
    header.emplace_back(std::string(135, '-'));
    // Both variables have to exist before pageheadnew runs: newPage assigns header_ ahead of that
    // call and reads riga back after it.
    scope.declare("header_", Value(header));
    scope.declare("riga", 0);
    ui::StincON();
    print::pageheadnew();
    // riga is the last row used; blocks raise it before they write, so the first order starts on
    // row 11.
    int riga = 10;
    const auto say = [&](double c, const std::string& text) { page::say(riga, c, text, "Verdana", 30); };
    const auto newPage = [&] {
        job->newPage();
        ++pagx;
        // The second heading line carries the page number, so it is rebuilt after pagx rises and
        // before the heading is printed; the second page shows "Pag.0002".
        header[1] = Value(pageLineOf(pagx));
        macro::assignVariable("header_", Value(header));
        print::pageheadnew();
        riga = static_cast<int>(print::num("riga"));
    };
    // A block that would cross the page's last row goes to the next page.
    const auto room = [&](int rows) {
        if (riga + rows > job->maxRow()) newPage();
    };
    double tot1 = 0, pztot = 0, provtot = 0;
    OrderScan scan(kCustomerOrders, f);
    scan.run([&](table::WorkArea& h, const std::vector<CountedRow>& rows) {
        // An order needs one row for its line, one for its sums and one for the rule, plus one per
        // counted row under detail. With five rows that makes 8: at riga 50 and a last row of 57
        // the order moves to the next page.
        room(3 + (f.detail ? static_cast<int>(rows.size()) : 0));
        ++riga;
        const std::string tipo = fieldText(h, "TIPO"), codice = fieldText(h, "CODICE");
        say(1, fieldText(h, "ANNOORD"));
        say(8, fieldText(h, "ORDINE"));
        say(17, dateText(fieldDate(h, "DAT_ORD")));
        say(32, tipo);
        say(34, codice);
        say(46, partyName(tipo, codice));
        say(86, fieldText(h, "COD_VAL"));
        Sums doc;
        double pz = 0, provvig = 0;
        for (const CountedRow& c : rows) {
            const StatRow& r = *c.row;
            const double percent = scan.articles().get(r.cod_art).provvi;
            // Counts rows, whatever their quantity: a row of 12 and a row of 3 make 2.
            ++pz;
            doc.add(c.figures);
            // The percentage comes from the article, so it can differ from row to row: a net of
            // 200 at 5 adds 10.
            provvig += c.figures.net * percent / 100;
            if (!f.detail) continue;
            ++riga;
            say(1, r.cod_art);
            say(23, base::Left(r.descriz, 28));
            say(60, base::Str(r.prezzo, 14, 4));
            say(74, base::Str(c.quantity, 11, 3));
            say(90, base::Str(r.qtaord, 11, 3));
            say(110, dateText(r.sca_ord));
            say(126, base::Str(percent, 6, 2));
        }
        ++riga;
        say(1, pic(doc.taxable(), "@E 9,999,999,999.99"));
        say(40, pic(pz, "@E 9,999,999,999.99"));
        ++riga;
        say(1, std::string(150, '-'));
        // The taxable amount goes through toCent order by order before it is added, while the
        // commission is added as calculated.
        tot1 += documents::toCent(doc.taxable());
        provtot += provvig;
        pztot += pz;
        if (riga > 60) newPage();
    });
    // Matches the three rows below: the rule, the totals and the commission. Another row here
    // needs a larger number.
    room(3);
    ++riga;
    say(1, std::string(100, '='));
    ++riga;
    say(1, "Totali :");
    say(12, "Imponibile :" + pic(tot1, "@E 9,999,999,999.99"));
    say(82, "Pezzi :" + pic(pztot, "@E 9,999,999,999.99"));
    ++riga;
    say(12, "Provvigioni:" + pic(provtot, "@E 9,999,999,999.99"));
    job->end();
    job.reset();
    ui::StincOFF();
    return true;
}

namespace {

// The order forms' variables, with their proposals.
void declareOrderFilter(macro::PrivateScope& scope) {
    scope.declare("lav", std::string("T"));
    scope.declare("codice1", std::string(8, ' '));
    scope.declare("codice2", std::string(8, 'Z'));
    scope.declare("categor", std::string(3, ' '));
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("datada", ui::sysData());
    scope.declare("dataal", ui::sysData());
    scope.declare("dett", std::string("N"));
}

// The filter as the order form left its variables.
OrderFilter orderFilter() {
    OrderFilter f;
    f.lav = textVar("lav", 1);
    f.codice1 = textVar("codice1", 8);
    f.codice2 = textVar("codice2", 8);
    f.categor = textVar("categor", 3);
    f.cod_art = textVar("cod_art", 20);
    f.datada = dateVar("datada");
    f.dataal = dateVar("dataal");
    // Detail is on for "S" alone; another answer leaves it off.
    f.detail = textVar("dett", 1) == "S";
    return f;
}

} // namespace

void pr498() {
    macro::PrivateScope scope;
    declareOrderFilter(scope);
    ui::GSelect("Q_ARTICO");
    ui::GSelect("Q_ORDINI");
    const std::vector<FormField> fields{
        {1, 16, "Da Evadere", "lav", "!", "list", {"E", "T"}},
        {3, 16, "Dal Cliente", "codice1", "@!", "..."},
        {3, 42, "Al Cliente", "codice2", "@!", "..."},
        {5, 16, "Cat.Statistica", "categor", "@!", "..."},
        {7, 16, "Cod. Articolo", "cod_art", "", "..."},
        {9, 16, "Dalla data", "datada", "@D", ""},
        {9, 42, "Alla data", "dataal", "@D", ""},
        {11, 16, "Dettaglio (S/N)", "dett", "!", "list", {"S", "N"}},
    };
    ui::GForm("Statistica Ordini Clienti", 17, 60, "C");
    // One print per run: the form closes after it.
    for (;;) {
        // PgDn prints and leaves, Esc leaves without a print, and another key reads the form
        // again.
        const int key = readForm(fields, {"match", "esci", "ok"}, ReadMode::Plain);
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        printCustomerOrders(orderFilter());
        break;
    }
    ui::GForm();
}

void pr499() {
    macro::PrivateScope scope;
    declareOrderFilter(scope);
    ui::GSelect("Q_ARTICO");
    ui::GSelect("ORDFOR");
    const std::vector<FormField> fields{
        {1, 16, "Da Evadere", "lav", "!", "list", {"E", "T"}},
        {3, 16, "Dal Fornitore", "codice1", "@!", "..."},
        {3, 42, "Al Fornitore", "codice2", "@!", "..."},
        {5, 16, "Cat.Statistica", "categor", "@!", "..."},
        {7, 16, "Cod. Articolo", "cod_art", "@!", "..."},
        {9, 16, "Dalla data", "datada", "@D", ""},
        {9, 42, "Alla data", "dataal", "@D", ""},
        {11, 16, "Dettaglio (S/N)", "dett", "!", "list", {"S", "N"}},
    };
    ui::GForm("Statistica Ordini Fornitori", 17, 68, "C");
    formLoop(
        fields, {"match", "esci", "ok"}, ReadMode::Confirming,
        [] {
            // The filter is built inside the callback, so each print takes the variables as the
            // form holds them at that moment.
            printSupplierOrders(orderFilter());
        },
        {}, true);
    ui::GForm();
}

} // namespace stats
