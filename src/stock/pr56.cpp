// The stock value at last cost: per article the net quantity of the selected
// movements valued at the article's COSTO.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {

// No line is printed per movement: the first callback just collects, and the second writes one
// line when the article is complete.
void printLastCostValue(const report::MovementFilter& f) {
    report::ArticleScan scan;
    if (!scan.ok()) return;
    report::TextReport out({"Stampa Valore Magazzino a Costo Ultimo", std::string(120, '=')}, 54, 10);
    double valtot = 0;
    report::GroupSums sums;
    scan.run(
        f,
        [&](const report::Movement& m) {
            // The article's COSTO is passed where the average valuation passes the movement's own
            // price, so the quotient valart / qtaart comes back to COSTO.
            sums.add(m.quantit, scan.articles.get(m.cod_art).costo);
            return true;
        },
        [&](const std::string& art) {
            // Protects the division by qtaart; an article where it is zero gets no line and adds
            // nothing to the total.
            if (sums.qtaart != 0) {
                const double net = sums.qtaart + sums.qtaars, unit = sums.valart / sums.qtaart;
                // A net quantity of zero or less is valued at 0 but still printed. With qtaart 10
                // and qtaars -12 the line shows a net of -2 and a value of 0, and valtot stays
                // unchanged.
                const double value = net > 0 ? unit * net : 0;
                valtot += value;
                // This callback receives the code alone, so the descriptive fields are looked up
                // again.
                const report::ArticleInfo& a = scan.articles.get(art);
                out.line(base::Padr(a.cod_art, 20));
                out.same(base::Padr(a.descriz, 34));
                out.same(base::Padr(a.unimis, 2));
                out.same(report::pic(net, "@E 99999999999.999"));
                out.same(report::pic(unit, "@E 99999999999.999"));
                out.same(report::pic(value, "@E 99999999999.999"));
            }
            // Has to happen for articles without a line too, so that the next one starts from
            // zero.
            sums = {};
            out.pageCheck();
        });
    report::closingTotal(out, "        Totale Valore : ", report::pic(valtot, "@E 99999999999.999"), 5);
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
