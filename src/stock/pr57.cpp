// The stock print: the net quantity of the selected movements per article.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {

// Each round of the outer loop handles one article, and the inner loop consumes its records. This
// needs the article order set below, because an article with scattered records would be printed
// more than once.
void printStock(const report::MovementFilter& f) {
    const std::string firm = report::firmName();
    const std::string cMag = f.nmag1 == f.nmag2 ? report::warehouseCaption(f.nmag1) : std::string();
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& w = *table::current();
    const report::MovementReader reader(w);
    report::ArticleLookup articles;
    w.setOrder(kMovByArticle);
    w.goTop();
    report::TextReport out({"Stampa giacenze Magazzino " + cMag + " - " + firm, std::string(120, '=')}, 95, 10);
    double qtatot = 0;
    bool stop = false;
    while (!w.eof() && !stop) {
        double qtaart = 0, qtaars = 0;
        bool flag = false;
        const std::string art = reader.article();
        const report::ArticleInfo& a = articles.get(art);
        // The range is tested on the codice of the article, not on that of the movement, and at a
        // width of 8 characters.
        const std::string supplier = base::Padr(a.codice, 8);
        if (supplier < f.codice1 || supplier > f.codice2) {
            // Moves on by one record, so an excluded article is tested again for each of its
            // movements until the code changes. Without the skip the loop would stay on the same
            // record.
            w.skip(1);
            continue;
        }
        for (; !w.eof() && reader.article() == art; w.skip(1)) {
            const report::Movement m = reader.read();
            if (!f.passesCommon(m)) continue;
            flag = true;
            // Quantities above zero and the others are summed apart, and the net is their sum
            // because the second group keeps its sign: 8 and -3 give 5.
            if (m.quantit > 0)
                qtaart += m.quantit;
            else
                qtaars += m.quantit;
            if (report::escPending()) {
                stop = true;
                // The break bypasses the skip in the loop header, so the record already counted is
                // passed here. The article is still printed with what was summed so far, and stop
                // then ends the outer loop.
                w.skip(1);
                break;
            }
        }
        // An article is printed when at least one movement passed the filter and the net is not
        // zero. Movements of 5 and -5 give no line and would add nothing to qtatot.
        if (flag && qtaart + qtaars != 0) {
            print::Cond_ON();
            out.line(base::Padr(a.cod_art, 20));
            out.same(base::Padr(a.descriz, 34));
            out.same(base::Padr(a.unimis, 2));
            out.same(report::pic(qtaart + qtaars, "@E 99999999999.999"));
            qtatot += qtaart + qtaars;
        }
        out.pageCheck();
    }
    out.line(print::Norm(std::string(80, '=')));
    print::Cond_ON();
    out.line("        Totale Quantita' : ");
    out.same(report::pic(qtatot, "@E 99999999999.999"), 5);
    out.finish();
}

void pr57() {
    macro::PrivateScope scope;
    ui::GSelect("Q_TABE01");
    // Must come before the form, whose fields and callback reach the filter values through these
    // variables.
    report::declareFilter(scope, report::MovementFilter::defaults());
    ui::GSelect("Q_ARTICO");
    ui::GSelect("MAGAZZ");
    ui::GForm("Stampa giacenze Magazzino", 16, 80, "C");
    std::vector<report::FormField> fields = report::rangeFields();
    using F = report::FormField;
    for (const F& f : report::articleAndWarehouseFields(7)) fields.push_back(f);
    const std::vector<F> more = {
        {11, 16, "Dal codice", "tipo1", "@K!", "", F::PartyType},
        {11, 0, "", "codice1", "@K!", "...", F::None, 2, true},
        {11, 48, "a", "tipo2", "@K!", "", F::PartyType},
        {11, 0, "", "codice2", "@K!", "...", F::None, 2, true},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    // The filter is built from the variables inside the callback, so each print uses the values on
    // the form at that moment.
    report::formLoop(fields, {"esci", "ok", "match"}, [] { printStock(report::filterFromVariables()); });
}

} // namespace stock
