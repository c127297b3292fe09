// The stock value at last cost: per article the net quantity of the selected
// movements valued at the article's COSTO.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {

void printLastCostValue(const report::MovementFilter& f) {
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& w = *table::current();
    const report::MovementReader reader(w);
    report::ArticleLookup articles;
    w.setOrder(kMovByArticle);
    w.goTop();
    report::TextReport out({"Stampa Valore Magazzino a Costo Ultimo", std::string(120, '=')}, 54, 10);
    double valtot = 0;
    bool stop = false;
    while (!w.eof() && !stop) {
        double valart = 0, qtaart = 0, qtaars = 0;
        const std::string art = reader.article();
        for (; !w.eof() && reader.article() == art; w.skip(1)) {
            const report::Movement m = reader.read();
            if (!f.passesCommon(m)) continue;
            const double costo = articles.get(m.cod_art).costo;
            if (m.quantit > 0) {
                valart += costo * m.quantit;
                qtaart += m.quantit;
            } else {
                qtaars += m.quantit;
            }
            if (report::escPending()) {
                stop = true;
                w.skip(1);
                break;
            }
        }
        if (qtaart != 0) {
            const double net = qtaart + qtaars, unit = valart / qtaart;
            const double value = net > 0 ? unit * net : 0;
            valtot += value;
            const report::ArticleInfo& a = articles.get(art);
            out.line(base::Padr(a.cod_art, 20));
            out.same(base::Padr(a.descriz, 34));
            out.same(base::Padr(a.unimis, 2));
            out.same(report::pic(net, "@E 99999999999.999"));
            out.same(report::pic(unit, "@E 99999999999.999"));
            out.same(report::pic(value, "@E 99999999999.999"));
        }
        out.pageCheck();
    }
    out.line(std::string(120, '='));
    out.line("        Totale Valore : ");
    out.same(report::pic(valtot, "@E 99999999999.999"), 5);
    out.finish();
}

void pr56() {
    macro::PrivateScope scope;
    report::declareFilter(scope, report::MovementFilter::defaults());
    ui::GSelect("Q_ARTICO");
    ui::GForm("Stampa Valore Magazzino a Costo Ultimo", 14, 80, "C");
    std::vector<report::FormField> fields = report::rangeFields();
    for (const report::FormField& field : report::articleAndWarehouseFields(7)) fields.push_back(field);
    report::formLoop(fields, {"esci", "ok", "match"}, [] { printLastCostValue(report::filterFromVariables()); });
}

} // namespace stock
