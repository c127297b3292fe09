// The LIFO valuation: each selected load is a layer of the work table LIFO at
// its own price; the article's unloads consume the layers from the newest date
// backwards; what is left is valued at the layers' prices.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/private_table.hpp"
#include "platform/table/workspace.hpp"
#include "print/text_print.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

// Marks every visible row of LIFO deleted, in record order (one pass over the
// file), the controlling order kept.
void deleteVisibleRows(table::WorkArea& l) {
    const int order = l.order();
    l.setOrder(0);
    for (l.goTop(); !l.eof(); l.skip(1)) l.deleteRecord();
    l.setOrder(order);
}

} // namespace

bool prepareLifo() {
    // The run's layers are its own: a table of the workstation, made anew.
    static table::PrivateTable lifo("LIFO");
    if (!lifo.make(dict::engineFields("LIFO"), {{"lifo", "dtos(data)"}})) {
        ui::Msg("Stampa Valore Magazzino LIFO",
                "L'archivio di lavoro LIFO non si puo' creare;nella cartella privata della postazione.", "K", "!");
        return false;
    }
    lifo.area()->setOrder(1);
    table::select("LIFO");
    return true;
}

namespace {

// One layer of the article being valued: its row of LIFO and what was written.
struct Layer {
    std::uint32_t rec;
    base::Date date;
    double quantit, prezzo, residuo;
};

// The layers in the order of the tag "lifo": by date, rows of one date in the
// order they were appended.
void sortByDate(std::vector<Layer>& layers) {
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.date < b.date; });
}

} // namespace

void printLifoValue(const report::MovementFilter& f) {
    table::WorkArea* lp = table::area("LIFO");
    if (!lp || !ui::GSelect("Q_ARTICO") || !ui::GSelect("Q_MOVMAG")) return;
    table::WorkArea& l = *lp;
    table::WorkArea& w = *table::area("Q_MOVMAG");
    const report::MovementReader reader(w);
    report::ArticleLookup articles;
    const int lArt = l.fieldPos("COD_ART"), lData = l.fieldPos("DATA"),
              lCaus = l.fieldPos("CAUSALE"), lQty = l.fieldPos("QUANTIT"),
              lPrice = l.fieldPos("PREZZO"), lRes = l.fieldPos("RESIDUO");
    // The rows left by the last article of an earlier run go first. From then
    // on the visible rows are the layers of the article being valued, which
    // this run appended and keeps by record number: walking the tag would pass
    // over the keys of every deleted layer of the run, article after article.
    deleteVisibleRows(l);
    std::vector<Layer> layers;
    bool flag = false;
    w.setOrder(kMovByArticle);
    w.goTop();
    report::TextReport out({"Stampa Valore Magazzino LIFO", std::string(120, '=')}, 54, 10);
    double valtot = 0;
    while (!w.eof()) {
        double qtaars = 0;
        const std::string art = reader.article();
        for (const Layer& x : layers) {
            l.goTo(x.rec);
            l.deleteRecord();
        }
        layers.clear();
        for (; !w.eof() && reader.article() == art; w.skip(1)) {
            print::Cond_ON();
            const report::Movement m = reader.read();
            if (!f.passesCommon(m)) continue;
            if (!flag && ui::currentForm()) ui::GSay(12, 0, base::Value(m.cod_art));
            flag = true;
            report::movementLineStart(out, m, articles.get(m.cod_art).descriz, false);
            report::valuedQuantity(out, m);
            if (m.quantit > 0) {
                // The table is held exclusively: a refused append can only be
                // a failure of the file, and writes nothing anywhere else.
                if (l.appendBlank()) {
                    l.fieldPut(lArt, base::Value(art));
                    l.fieldPut(lQty, base::Value(m.quantit));
                    l.fieldPut(lRes, base::Value(m.quantit));
                    l.fieldPut(lPrice, base::Value(m.prezzo));
                    l.fieldPut(lCaus, base::Value(m.causale));
                    l.fieldPut(lData, base::Value(m.dat_mag));
                    layers.push_back({l.recNo(), m.dat_mag, l.fieldGet(lQty).number(), l.fieldGet(lPrice).number(),
                                      l.fieldGet(lRes).number()});
                }
            } else {
                qtaars += m.quantit;
            }
            out.pageCheck();
        }
        // Consumption from the newest layer backwards.
        sortByDate(layers);
        for (auto x = layers.rbegin(); x != layers.rend(); ++x) {
            const double q = x->quantit;
            x->residuo = q >= -qtaars ? q + qtaars : 0.0;
            l.goTo(x->rec);
            l.fieldPut(lRes, base::Value(x->residuo));
            x->residuo = l.fieldGet(lRes).number();
            if (q >= -qtaars) break;
            qtaars += q;
        }
        double xxx = 0, yyy = 0;
        for (const Layer& x : layers) {
            xxx += x.prezzo * x.residuo;
            yyy += x.residuo;
        }
        valtot += xxx;
        if (flag) {
            out.line(print::Norm(std::string(80, '-')));
            print::Cond_ON();
            out.line("      Totale Articolo : ");
            out.same(report::pic(yyy, "@E 9999999999.999"), 67);
            out.same(report::pic(xxx, "@E 999999999.99"));
            out.same(report::pic(xxx, "@E 99999999999.99"));
            out.line("");
            flag = false;
        }
        out.pageCheck();
        if (report::escPending()) {
            ui::Msg("", "Elaborazione interrotta", "K");
            break;
        }
    }
    report::closingTotal(out, "        Totale Valore : ", report::pic(valtot, "@E 9999999999.99"), 89);
    out.finish();
}

void pr58() {
    if (!prepareLifo()) return;
    macro::PrivateScope scope;
    report::MovementFilter f = report::MovementFilter::defaults();
    f.datada = base::Date::fromYmd(static_cast<int>(base::Val(f.annomag1)), 1, 1);
    f.dataa = base::Date::fromYmd(static_cast<int>(base::Val(f.annomag2)), 12, 31);
    report::declareFilter(scope, f);
    ui::GSelect("Q_ARTICO");
    ui::GForm("Stampa Valore Magazzino LIFO", 15, 80, "C");
    std::vector<report::FormField> fields = report::rangeFields();
    for (const report::FormField& field : report::articleAndWarehouseFields(7)) fields.push_back(field);
    report::formLoop(fields, {"esci", "ok", "match"}, [] { printLifoValue(report::filterFromVariables()); });
}

} // namespace stock
