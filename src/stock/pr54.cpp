// The article card: opening balance, the period's movements with the running
// balance, closing balance.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "stock/stock_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

// A variable that is missing or not text gives an empty string, which passes() takes as no
// restriction on the season.
std::string season() {
    const base::Value* v = macro::findVariable("sys_stag");
    return v && v->isText() ? v->text() : std::string();
}

// Holds the tests common to both walks of printArticleCard. Dates are left to the caller, because
// the opening balance and the period need different limits. The code ranges are inclusive text
// comparisons, and pr54 pads their bounds to 2 characters.
bool passes(const report::Movement& m, const CardFilter& f, const std::string& stag) {
    if (!base::Trim(stag).empty() && m.stag != base::Padr(stag, 3)) return false;
    if (m.nmag < f.nmag1 || m.nmag > f.nmag2) return false;
    if (m.cod_ven < f.cod_ven1 || m.cod_ven > f.cod_ven2) return false;
    return true;
}

} // namespace

void printArticleCard(const CardFilter& f) {
    if (!ui::GSelect("Q_MOVMAG") || !ui::GSelect("Q_ARTICO")) return;
    // Fetched by name, because Q_ARTICO was selected last and is now the current area.
    table::WorkArea& w = *table::area("Q_MOVMAG");
    const report::MovementReader reader(w);
    report::ArticleLookup articles;
    const std::string stag = season();
    report::TextReport out({"Scheda Articoli", std::string(135, '-')}, 54, 8);

    w.setOrder(kMovByArticle);
    // One balance runs through both walks: the first brings it to the opening figure, the second
    // carries it on to the closing one.
    double totqta = 0;
    // The loops compare this with the whole article field, so it must be padded to 20 characters
    // or a shorter code would not match.
    const std::string code = base::Padr(f.cod_art, 20);
    if (w.seek(base::Value(code), false)) {
        for (; !w.eof() && reader.article() == code; w.skip(1)) {
            const report::Movement m = reader.read();
            // Strictly before datada: a movement on that day belongs to the period and is counted
            // once. With 10 and -3 before the period and 5 within it, the card opens at 7 and
            // closes at 12.
            if (passes(m, f, stag) && m.dat_mag < f.datada) totqta += m.quantit;
            if (report::escPending()) break;
        }
    }
    out.line("Saldo iniziale Quantita' : ");
    out.same(report::pic(totqta, "@E 99999999999"));

    // The first walk has moved past the article's records, so the seek is repeated to start again
    // from the first.
    if (w.seek(base::Value(code), false)) {
        for (; !w.eof() && reader.article() == code; w.skip(1)) {
            const report::Movement m = reader.read();
            // Movements outside the period are passed over rather than ending the loop, so the
            // walk does not depend on the records being in date order.
            if (!passes(m, f, stag) || m.dat_mag < f.datada || f.dataa < m.dat_mag) continue;
            totqta += m.quantit;
            report::movementLineStart(out, m, articles.get(m.cod_art).descriz, true);
            out.same(report::fixed(m.quantit, 12, 3));
            out.same(report::fixed(totqta, 12, 3));
            out.same(m.barcode);
            out.pageCheck();
            if (report::escPending()) break;
        }
    }
    out.line(std::string(135, '-'));
    out.line("Totale Quantita' : ");
    out.same(report::pic(totqta, "@E 99999999999"));
    out.finish();
    // Leaves the movement table in number order after the print.
    w.setOrder(kMovByNumber);
}

void pr54() {
    macro::PrivateScope scope;
    const base::Date today = sysData();
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("datada", today);
    scope.declare("dataa", today);
    // Blanks to ZZ take in all two-character codes made of digits and capitals, so the ranges
    // exclude none of these until the user narrows them.
    scope.declare("cod_ven1", "  ");
    scope.declare("cod_ven2", "ZZ");
    scope.declare("nmag1", "  ");
    scope.declare("nmag2", "ZZ");
    ui::GSelect("Q_MOVMAG");
    ui::GSelect("Q_ARTICO");
    const std::string stag = base::Trim(season());
    ui::GForm((stag.empty() ? std::string() : stag + " - ") + "Scheda Articolo", 14, 68, "C");
    const std::vector<report::FormField> fields = {
        {2, 16, "Articolo", "cod_art", "@!", "..."},
        {4, 16, "Data da", "datada", "", ""},
        {4, 40, "a", "dataa", "", ""},
        {6, 16, "Causale da", "cod_ven1", "", "..."},
        {6, 40, "a", "cod_ven2", "", "..."},
        {8, 16, "Dal magazzino", "nmag1", "", "..."},
        {8, 40, "a", "nmag2", "", "..."},
    };
    while (true) {
        const int key = report::readForm(fields, {"esci", "ok", "match"}, true);
        if (key == 27) break;
        CardFilter f;
        f.cod_art = print::text("cod_art");
        // Printing needs both a filled article code and key 65570. Otherwise the form is shown
        // again with the values kept in the variables.
        if (base::Trim(f.cod_art).empty() || key != 65570) continue;
        const base::Value* d1 = macro::findVariable("datada");
        const base::Value* d2 = macro::findVariable("dataa");
        // A variable that is missing or holds no date falls back to a default-built Date.
        f.datada = d1 && d1->isDate() ? d1->date() : base::Date();
        f.dataa = d2 && d2->isDate() ? d2->date() : base::Date();
        f.cod_ven1 = base::Padr(print::text("cod_ven1"), 2);
        f.cod_ven2 = base::Padr(print::text("cod_ven2"), 2);
        f.nmag1 = base::Padr(print::text("nmag1"), 2);
        f.nmag2 = base::Padr(print::text("nmag2"), 2);
        ui::GSelect("Q_MOVMAG");
        // Without a chosen printer the user returns to the form and nothing is printed.
        if (!report::choosePrinter()) continue;
        printArticleCard(f);
    }
    ui::GForm();
}

} // namespace stock
