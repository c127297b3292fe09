// The weighted-average valuation: every selected movement, then per article
// the net quantity, the average load price and the value.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {

void printAverageValue(const report::MovementFilter& f) {
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& w = *table::current();
    const report::MovementReader reader(w);
    report::ArticleLookup articles;
    w.setOrder(kMovByArticle);
    w.goTop();
    report::TextReport out({"Stampa Valore Magazzino", std::string(120, '=')}, 54, 10);
    const bool byCategory = !base::Trim(f.categor).empty();
    double valtot = 0;
    bool stop = false;
    while (!w.eof() && !stop) {
        double valart = 0, qtaart = 0, qtaars = 0;
        const std::string art = reader.article();
        for (; !w.eof() && reader.article() == art; w.skip(1)) {
            const report::Movement m = reader.read();
            if (!f.passesCommon(m)) continue;
            const report::ArticleInfo& a = articles.get(m.cod_art);
            if (byCategory && base::Padr(a.categor, 3) != f.categor) continue;
            report::movementLineStart(out, m, a.descriz, false);
            report::valuedQuantity(out, m);
            if (m.quantit > 0) {
                valart += m.prezzo * m.quantit;
                qtaart += m.quantit;
            } else {
                qtaars += m.quantit;
            }
            out.pageCheck();
            if (report::escPending()) {
                stop = true;
                w.skip(1);
                break;
            }
        }
        if (qtaart != 0) {
            const double average = valart / qtaart, net = qtaart + qtaars, value = average * net;
            valtot += value;
            out.line(std::string(135, '-'));
            out.line("      Totale Articolo : ");
            out.same(report::pic(net, "@E 9999999999.999"), 67);
            out.same(report::pic(average, "@E 999999999.99"));
            out.same(report::pic(value, "@E 99999999999.99"));
            out.line("");
        }
        out.pageCheck();
    }
    out.line(std::string(120, '='));
    out.line("        Totale Valore : ");
    out.same(report::pic(valtot, "@E 9999999999.99"), 89);
    out.finish();
}

void pr53() {
    macro::PrivateScope scope;
    report::declareFilter(scope, report::MovementFilter::defaults());
    ui::GSelect("Q_ARTICO");
    ui::GForm("Stampa Valore Magazzino (Media)", 16, 80, "C");
    std::vector<report::FormField> fields = report::rangeFields();
    const std::vector<report::FormField> more = {
        {7, 16, "Categ. statistica", "categor", "@K!", "..."},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    for (const report::FormField& f : report::articleAndWarehouseFields(9)) fields.push_back(f);
    report::formLoop(fields, {"esci", "ok", "match"}, [] { printAverageValue(report::filterFromVariables()); });
}

} // namespace stock
