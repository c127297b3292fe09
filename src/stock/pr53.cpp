// The weighted-average valuation: every selected movement, then per article
// the net quantity, the average load price and the value.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {

// The scan drives the print through two callbacks: the first prints and sums a movement, the
// second closes an article with its totals. Both share sums, which therefore must hold one article
// at a time.
void printAverageValue(const report::MovementFilter& f) {
    report::ArticleScan scan;
    if (!scan.ok()) return;
    report::TextReport out({"Stampa Valore Magazzino", std::string(120, '=')}, 54, 10);
    const bool byCategory = !base::Trim(f.categor).empty();
    double valtot = 0;
    report::GroupSums sums;
    scan.run(
        f,
        [&](const report::Movement& m) {
            const report::ArticleInfo& a = scan.articles.get(m.cod_art);
            // The article's category is padded to 3 characters before the comparison, so the
            // filter value must have that width too. Returning false leaves the movement out of
            // both print and sums.
            if (byCategory && base::Padr(a.categor, 3) != f.categor) return false;
            report::movementLineStart(out, m, a.descriz, false);
            report::valuedQuantity(out, m);
            sums.add(m.quantit, m.prezzo);
            out.pageCheck();
            return true;
        },
        [&](const std::string&) {
            // Guards the division below. With qtaart 10, valart 50 and qtaars -4, the average is
            // 5, the net 6 and the value 30. An article with qtaart zero gets no total lines and
            // adds nothing to valtot.
            if (sums.qtaart != 0) {
                const double average = sums.valart / sums.qtaart, net = sums.qtaart + sums.qtaars,
                             value = average * net;
                valtot += value;
                out.line(std::string(135, '-'));
                out.line("      Totale Articolo : ");
                out.same(report::pic(net, "@E 9999999999.999"), 67);
                out.same(report::pic(average, "@E 999999999.99"));
                out.same(report::pic(value, "@E 99999999999.99"));
                out.line("");
            }
            // Cleared even when no total was printed, otherwise the quantities would run into the
            // next article.
            sums = {};
            out.pageCheck();
        });
    report::closingTotal(out, "        Totale Valore : ", report::pic(valtot, "@E 9999999999.99"), 89);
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
