// The LIFO valuation: each selected load is a layer of the work table LIFO at
// its own price; the article's unloads consume the layers from the newest date
// backwards; what is left is valued at the layers' prices.
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/queue.hpp"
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

// Marks every visible row of LIFO deleted.
void clearLayers(table::WorkArea& l) {
    for (l.goTop(); !l.eof(); l.goTop()) l.deleteRecord();
}

} // namespace

bool prepareLifo() {
    if (!ui::NetFunz("XUSE LIFO")) return false;
    table::WorkArea& l = *table::current();
    l.setOrder(0);
    clearLayers(l);
    l.pack();
    if (!l.createTags({{"lifo", "dtos(data)"}})) return false;
    l.setOrder(1);
    return true;
}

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
    bool flag = false;
    w.setOrder(kMovByArticle);
    w.goTop();
    report::TextReport out({"Stampa Valore Magazzino LIFO", std::string(120, '=')}, 54, 10);
    double valtot = 0;
    while (!w.eof()) {
        double qtaars = 0;
        const std::string art = reader.article();
        clearLayers(l);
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
                }
            } else {
                qtaars += m.quantit;
            }
            out.pageCheck();
        }
        // Consumption from the newest layer backwards.
        for (l.goBottom(); !l.eof() && !l.bof(); l.skip(-1)) {
            const double q = l.fieldGet(lQty).number();
            if (q >= -qtaars) {
                l.fieldPut(lRes, base::Value(q + qtaars));
                break;
            }
            l.fieldPut(lRes, base::Value(0.0));
            qtaars += q;
        }
        double xxx = 0, yyy = 0;
        for (l.goTop(); !l.eof(); l.skip(1)) {
            const double r = l.fieldGet(lRes).number();
            xxx += l.fieldGet(lPrice).number() * r;
            yyy += r;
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
    out.line(std::string(120, '='));
    out.line("        Totale Valore : ");
    out.same(report::pic(valtot, "@E 9999999999.99"), 89);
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
