/*
 * Prints what one agent sold in a period, document by document, with the commission earned and the
 * totals at the end. Invoices and customer orders share all the code and differ in the Source
 * chosen from the AgentSource. The form keeps its input in private variables; its callback copies
 * them into an AgentFilter and starts the report. The report walks the document headers, fetches
 * the lines of each one that passes the filter, works out the commission line by line and adds the
 * document's sums to the grand totals.
 */
#include "stats/agent_sales.hpp"

#include <map>
#include <vector>

#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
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

// The table names, field names and texts in which the two reports differ. The field names are used
// on the tables beside them, so an entry must be changed as a whole.
struct Source {
    const char* header;
    const char* rows;
    const char* year;
    const char* number;
    const char* date;
    const char* formTitle;
    const char* title;
    const char* toLabel;
};

const Source kInvoices{"Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "DAT_FAT",
                       "Statistica Venduto per Agente su Fatture", "Statistica Venduto per Agente su fatture",
                       "Alla data "};
const Source kOrders{"Q_ORDINI", "Q_RIORD", "ANNOORD", "ORDINE", "DAT_ORD",
                     "Statistica Venduto per Agente su Ordini Clienti",
                     "Statistica Venduto per Agente su Ordini Clienti", "Alla data"};

const Source& sourceOf(AgentSource s) { return s == AgentSource::Invoices ? kInvoices : kOrders; }

// A field of the record of `key` in the first tag of `table`, "" / 0 when missing.
template <class F>
void seekRecord(const char* table, const std::string& key, F&& read) {
    table::KeepArea keep;
    if (!ui::GSelect(table)) return;
    table::WorkArea& w = *table::current();
    // The callback runs only when the table opens and the key is found. Otherwise the caller's
    // variable keeps its initial value, which is how the defaults of this report work.
    if (w.seekIn(1, Value(key), false)) read(w);
}

// The commission percents of one agent: the exception of party and article,
// else the agent's own.
class Commissions {
public:
    Commissions(std::string cod_age, double own) : cod_age_(std::move(cod_age)), own_(own) {}
    // The key joins agent, party type, party code and article without separators, so each part
    // must arrive in the width the index of PROVVI expects. With 5 as the agent's own percent and
    // an exception of 3, the result is 3; an exception of 0 also counts and gives 0.
    double of(const std::string& tipo, const std::string& codice, const std::string& cod_art) {
        const std::string key = cod_age_ + tipo + codice + cod_art;
        const auto at = known_.find(key);
        if (at != known_.end()) return at->second;
        double p = own_;
        seekRecord("PROVVI", key, [&](table::WorkArea& w) { p = fieldNumber(w, "PROVVIX"); });
        // The agent's own percent is remembered too when no exception exists, so PROVVI is
        // searched once for each party and article, however many lines repeat them.
        return known_.emplace(key, p).first->second;
    }

private:
    std::string cod_age_;
    double own_;
    std::map<std::string, double> known_;
};

} // namespace

void printAgentSales(AgentSource which, const AgentFilter& f) {
    const Source& src = sourceOf(which);
    // Codes are compared as whole texts, so both are brought to a fixed width first: "A1" becomes
    // "A1" and one blank. A blank article means every article.
    const std::string cod_age = base::Padr(f.cod_age, 3), cod_artx = base::Padr(f.cod_artx, 20);
    const bool byArticle = !base::Trim(f.cod_artx).empty();
    double provvig = 0;
    std::string des_age;
    // An agent who is not found leaves the percent at 0 and the name empty; the report is printed
    // all the same.
    seekRecord("Q_AGENTE", cod_age, [&](table::WorkArea& w) {
        provvig = fieldNumber(w, "PROVVIG");
        des_age = fieldText(w, "DES_AGE");
    });
    Commissions commissions(cod_age, provvig);
    // Both tables are opened before the references below are taken; without either one nothing is
    // printed.
    if (!ui::GSelect(src.rows) || !ui::GSelect(src.header)) return;
    table::WorkArea& rows = *table::area(src.rows);
    table::WorkArea& h = *table::area(src.header);
    rows.setOrder(1);
    h.setOrder(1);
    DocumentRows docRows(rows, src.year, src.number);
    StatReport out({src.title, "Agente : " + cod_age + " " + des_age, "",
                    "Dalla data :" + dateText(f.datada) + " alla Data :" + dateText(f.dataal),
                    "Anno N.doc.    Data      Cliente" + std::string(42, ' ') +
                        "Qta. Imponibile     Imposta         Totale",
                    std::string(135, '-')},
                   true, 2);
    LineTotals grand;
    double tot4 = 0;
    for (h.goTop(); !h.eof(); h.skip(1)) {
        const std::string tipo = fieldText(h, "TIPO"), codice = fieldText(h, "CODICE");
        if (tipo != "C" || base::Padr(fieldText(h, "COD_AGE"), 3) != cod_age) continue;
        if (codice > base::Padr(f.codice2, 8) || codice < base::Padr(f.codice1, 8)) continue;
        const base::Date d = fieldDate(h, src.date);
        // Both limits belong to the period: from 1 to 31 March, a document dated the 31st is
        // included.
        if (d < f.datada || d > f.dataal) continue;
        // Esc leaves the loop but not the function, so the closing totals are still printed and
        // cover the documents done so far.
        if (escPending()) break;
        const std::string year = fieldText(h, src.year), num = fieldText(h, src.number);
        const std::string name = base::Padr(partyName(tipo, codice), 37);
        std::string des_pag;
        seekRecord("Q_TABE02", fieldText(h, "COD_PAG"), [&](table::WorkArea& w) { des_pag = fieldText(w, "DES_PAG"); });
        // Prints the columns that identify the document and leaves the line open for the sums.
        // Without detail the sums follow the payment on this first line; with detail the line is
        // printed again, without the payment, after the rows.
        const auto documentLine = [&](bool payment) {
            out.line(year);
            out.same(num);
            out.same(dateText(d));
            out.same(tipo);
            out.same(codice);
            out.same(name);
            if (payment) out.same("( Pagamento : " + des_pag + " )", 14);
        };
        documentLine(true);
        // A credit note counts negative, its commission too.
        const bool credit = fieldText(h, "COD_VEN") == "NC";
        // Only the rows that pass the article filter are collected, so with an article given the
        // document's sums cover that article and not the whole document.
        std::vector<documents::TotalsRow> taken;
        double totpro = 0;
        for (const StatRow& row : docRows.of(year, num)) {
            if (byArticle && row.cod_art != cod_artx) continue;
            const double provvix = commissions.of(tipo, codice, row.cod_art);
            if (f.detail) {
                out.line(std::string(10, ' ') + row.cod_art);
                out.same(row.descriz);
                out.same(base::Str(row.quantit, 11, 3));
                // In euro, as the commission beside it: the one conversion at the row's rate.
                out.same(pic(documents::inEuro(row.prezzo, row.totals.cambio), "@E 999,999,999.99"), 3);
                out.same("( Provvigione :");
                out.same(pic(provvix, "@E 99.99"));
                out.same("%");
            }
            taken.push_back(row.totals);
            // The net already carries the sign: 200.00 at 5 percent gives 10.00, and in a credit
            // note -200.00 gives -10.00. The product is added as it is, without rounding, so the
            // printed commissions may differ by a cent from their total.
            const double commission = rowFigures(row.totals, Prices::NetOfVat, credit).net * provvix / 100;
            totpro += commission;
            if (f.detail) {
                out.same(pic(commission, "@E 999,999,999.99"));
                out.same(")");
            }
        }
        if (f.detail) documentLine(false);
        const Sums doc = documentSums({}, taken, credit);
        out.same(pic(doc.taxable(), "@E 9,999,999,999.99"), 0);
        out.same(pic(doc.toti, "@E 999,999,999.99"), 0);
        out.same(pic(doc.total(), "@E 9,999,999,999.99"), 0);
        grand.add(doc);
        tot4 += totpro;
        if (f.detail) {
            out.line(print::Norm(std::string(80, '-')));
            print::Cond_ON();
        }
        out.pageCheck(8);
    }
    out.line(std::string(120, '='));
    if (which == AgentSource::CustomerOrders) print::Cond_ON();
    out.line("Totali :");
    out.line("Imponibile :" + pic(grand.taxable, "@E 99,999,999,999.99"));
    out.same("Iva :" + pic(grand.vat, "@E 9,999,999,999.99"), 4);
    out.same("Fatturato :" + pic(grand.total, "@E 99,999,999,999.99"), 4);
    out.line("Provvigione:" + pic(tot4, "@E 99,999,999,999.99"));
    out.finish();
}

namespace {

// The form fields and the callback reach the values by variable name, so a name must be the same
// in the declaration, the field table and the callback. The scope has to live until formLoop
// returns.
void run(AgentSource which) {
    const Source& src = sourceOf(which);
    macro::PrivateScope scope;
    scope.declare("cod_artx", std::string(20, ' '));
    scope.declare("datada", ui::sysData());
    scope.declare("dataal", ui::sysData());
    scope.declare("cod_age", std::string(3, ' '));
    scope.declare("codice1", std::string(8, ' '));
    // Blanks to eight Z form the widest range offered: codes made of digits and capitals sort
    // between them, so untouched limits take in every such customer.
    scope.declare("codice2", std::string(8, 'Z'));
    scope.declare("dettag", std::string("N"));
    ui::GSelect(src.header);
    const std::vector<FormField> fields{
        {2, 16, "Agente", "cod_age", "@!", "..."},
        {4, 16, "Articolo", "cod_artx", "", "..."},
        {6, 16, "Dalla data", "datada", "@D", ""},
        {6, 40, src.toLabel, "dataal", "@D", ""},
        {8, 16, "Dal Cliente", "codice1", "@!", "..."},
        {10, 16, "Al Cliente", "codice2", "@!", "..."},
        {12, 23, "Stampa dettaglio", "dettag", "!", "list", {"S", "N"}},
    };
    ui::GForm(std::string_view(src.formTitle), 19, 64, "C");
    // The filter is built anew at each call of the callback, so every print uses the values the
    // form holds at that moment. Any answer but "S" prints without detail.
    formLoop(fields, {"esci", "ok", "match"}, ReadMode::Plain, [which] {
        AgentFilter f;
        f.cod_age = textVar("cod_age", 3);
        f.cod_artx = textVar("cod_artx", 20);
        f.codice1 = textVar("codice1", 8);
        f.codice2 = textVar("codice2", 8);
        f.datada = dateVar("datada");
        f.dataal = dateVar("dataal");
        f.detail = textVar("dettag", 1) == "S";
        printAgentSales(which, f);
    });
    ui::GForm();
}

} // namespace

void pr493() { run(AgentSource::Invoices); }
void pr4931() { run(AgentSource::CustomerOrders); }

} // namespace stats
