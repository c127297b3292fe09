// The movement print: two lines a movement, the algebraic sum of the
// quantities, subtotals per article when grouped.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

// Returns 20 blanks when Q_CLIENT has no work area or holds no record for tipo and codice joined,
// so the column keeps its width on the print. Each lookup leaves Q_CLIENT in order 1 and moves its
// record position.
std::string partyName(const std::string& tipo, const std::string& codice) {
    table::WorkArea* c = table::area("Q_CLIENT");
    if (!c) return std::string(20, ' ');
    c->setOrder(1);
    if (!c->seek(base::Value(tipo + codice), false)) return std::string(20, ' ');
    return base::Padr(c->fieldGet("RAG_SOC").text(), 20);
}

} // namespace

void printMovements(const report::MovementFilter& f, bool prices, bool grouped) {
    const std::string firm = report::firmName();
    // A caption is fetched when the range is a single warehouse, for example 01 to 01. A range
    // such as 01 to 05 leaves it empty.
    const std::string caption = f.nmag1 == f.nmag2 ? report::warehouseCaption(f.nmag1) : std::string();
    ui::GSelect("Q_CLIENT");
    // Q_MOVMAG has to be selected last, because the next line takes the current area as the
    // movement table. The result for Q_CLIENT is not tested, since partyName prints blanks when
    // that area is absent.
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& w = *table::current();
    const report::MovementReader reader(w);
    report::ArticleLookup articles;
    const std::string rule(135, '-');
    report::TextReport out({"Stampa Movimenti Magazzino " + caption + " - " + firm, rule}, 108, 8);
    double totqta = 0, totqtx = 0;
    bool printed = false;
    std::string group;
    // Captures by reference, so it prints totqtx as it stands at the call. It does not clear it:
    // the loop sets it to zero after each change of article.
    auto subtotal = [&] {
        out.line(rule);
        out.line("Totale Quantita' : ");
        out.same(report::pic(totqtx, "@E 999999999999"));
        out.line(rule);
        print::Cond_ON();
    };
    if (grouped) {
        w.setOrder(kMovByArticle);
        // In article order no bounds are set, so the walk covers the whole table and the tests in
        // the loop make the selection.
        w.setScope(std::nullopt, std::nullopt);
        w.goTop();
    } else {
        w.setOrder(kMovByNumber);
        // In number order the years annomag1 to annomag2 bound the walk. The scope has to be in
        // place before goTop, which then starts at the first record inside it.
        w.setScope(base::Value(f.annomag1), base::Value(f.annomag2));
        w.goTop();
    }
    for (; !w.eof(); w.skip(1)) {
        const report::Movement m = reader.read();
        if (!f.passesCommon(m)) continue;
        if (m.tipo < f.tipo1 || m.tipo > f.tipo2) continue;
        // Type and code are two separate inclusive tests, not one joined key. With types A to B
        // and codes 100 to 200, a movement of type A with code 300 is left out.
        if (m.codice < f.codice1 || m.codice > f.codice2) continue;
        if (m.cod_ven < f.cod_ven1 || m.cod_ven > f.cod_ven2) continue;
        // A blank category selects all articles and spares the lookup.
        if (!base::Trim(f.categor).empty() && articles.get(m.cod_art).categor != f.categor) continue;
        // The subtotal belongs to the article just finished, so it goes out before the new
        // article's first line. With 5 and -2 for one article and then 4 for the next, it prints
        // 3, totqtx restarts from zero and the grand total ends at 7.
        if (grouped && printed && m.cod_art != group) {
            subtotal();
            totqtx = 0;
        }
        report::movementLineStart(out, m, articles.get(m.cod_art).descriz, true);
        out.same(report::fixed(m.quantit, 12, 3));
        out.same("Mag." + m.nmag);
        out.same("N.Doc." + m.numdocf);
        out.line(std::string(12, ' '));
        out.same(m.tipo);
        out.same(m.codice);
        if (prices) {
            out.same(report::pic(m.prezzo, "@E 999999999.99"));
            out.same(report::pic(m.quantit * m.prezzo, "@E 999999999.99"));
        } else {
            out.same(partyName(m.tipo, m.codice));
        }
        printed = true;
        group = m.cod_art;
        totqta += m.quantit;
        totqtx += m.quantit;
        out.pageCheck();
        // The test comes after the line is printed and added, so a print broken off here still
        // closes with totals that match its lines.
        if (report::escPending()) break;
    }
    // The last article has no following record to set off its subtotal. Without a printed line
    // there is nothing to close.
    if (grouped && printed) subtotal();
    out.line(rule);
    out.line("Totale Quantita' : ");
    out.same(report::pic(totqta, "@E 999999999999"));
    out.finish();
}

void pr52() {
    macro::PrivateScope scope;
    ui::GSelect("Q_TABE01");
    report::declareFilter(scope, report::MovementFilter::defaults());
    // The form fields and the print callback reach these variables by name, so they must be
    // declared before formLoop runs.
    scope.declare("lav", "N");
    scope.declare("lav1", "N");
    ui::GSelect("Q_ARTICO");
    ui::GSelect("MAGAZZ");
    ui::GSelect("Q_CLIENT");
    ui::GForm("Stampa Movimenti di Magazzino", 24, 80, "C");
    std::vector<report::FormField> fields = report::rangeFields();
    using F = report::FormField;
    const std::vector<F> more = {
        {7, 16, "Causale da", "cod_ven1", "@K!", "..."},
        {7, 48, "a", "cod_ven2", "@K!", "..."},
        {9, 16, "Categ. statistica", "categor", "@K!", "..."},
        {11, 16, "Articolo da", "cod_art1", "@K!", "..."},
        {11, 48, "a", "cod_art2", "@K!", "..."},
        {13, 16, "Dal codice", "tipo1", "@K!", "", F::PartyType},
        {13, 0, "", "codice1", "@K!", "...", F::None, 2, true},
        {13, 48, "a", "tipo2", "@K!", "", F::PartyType},
        {13, 0, "", "codice2", "@K!", "...", F::None, 2, true},
        {15, 16, "Dal magazzino", "nmag1", "@K!", "..."},
        {15, 48, "a", "nmag2", "@K!", "..."},
        {17, 16, "Prezzi/Costi", "lav", "!", "list"},
        {19, 16, "Ragg.Articoli", "lav1", "!", "list"},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    report::formLoop(fields, {"esci", "ok"}, [] {
        // "S" in lav prints price and amount in place of the party name, and "S" in lav1 groups by
        // article. Both start as "N".
        printMovements(report::filterFromVariables(), print::text("lav") == "S", print::text("lav1") == "S");
    }, true);
}

} // namespace stock
