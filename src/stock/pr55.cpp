// The article list at last cost: the article master with its stock valued at
// COSTO, as a text print or as an HTML page opened in the browser.
#include <filesystem>

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/movement.hpp"
#include "stock/prints.hpp"
#include "ui/dbf2htm.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

// Gives an empty string for a value that is not text, so callers can pad or trim the result
// without checking its type.
std::string textOf(const table::WorkArea& w, const char* f) {
    const base::Value v = w.fieldGet(f);
    return v.isText() ? v.text() : std::string();
}
// A value that is not a number counts as 0, which keeps the sums and products of the list defined.
double numberOf(const table::WorkArea& w, const char* f) {
    const base::Value v = w.fieldGet(f);
    return v.isNumber() ? v.number() : 0;
}

// The warehouse of the article's last movement (highest year and number),
// blank when it has none.
std::string lastWarehouse(const std::string& code) {
    // Relies on kMovByArticle sorting an article's records by year and number, so that the last
    // match is the latest movement. The order and position of Q_MOVMAG are changed by the call.
    // All returns are 2 characters wide, as the comparison in printArticleList needs.
    table::WorkArea* m = table::area("Q_MOVMAG");
    if (!m) return "  ";
    m->setOrder(kMovByArticle);
    if (!m->seek(base::Value(code), false, true)) return "  ";
    return base::Padr(textOf(*m, "NMAG"), 2);
}

// Any mark other than blanks counts as ticked; pr55 starts the boxes with "X".
bool ticked(const std::string& box) { return !base::Trim(box).empty(); }

} // namespace

// Walks the article master and sums no movements: quantity and cost come from GIACENZ and COSTO of
// the article record. A warehouse in the filter decides which articles are listed, while the
// quantity printed remains that of the article record.
void printArticleList(const ArticleListFilter& f) {
    const bool byWarehouse = !base::Trim(f.nMag).empty();
    // Selected before Q_ARTICO, which must be the current area when table::current() is read
    // below.
    if (byWarehouse) ui::GSelect("Q_MOVMAG");
    if (!ui::GSelect("Q_ARTICO")) return;
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    report::TextReport out(
        {std::string(10, ' ') + "Stampa Magazzino a Costo Ultimo",
         " Codice             Descrizione                         UM         Prezzo       C.iva  Costo  Ult.Movim."
         "      Giacenza    Valore Tot.",
         std::string(131, '-')},
        105, 8);
    double tot = 0, totval = 0;
    const std::string last = base::Padr(f.cod_art2, 20), first = base::Padr(f.cod_art1, 20);
    for (a.goTop(); !a.eof(); a.skip(1)) {
        const std::string code = base::Padr(textOf(a, "COD_ART"), 20);
        // Order 1 must run by article code, since the first code past the upper bound ends the
        // walk. Codes below the lower bound are read and passed over.
        if (code > last) break;
        if (report::escPending()) break;
        if (code < first) continue;
        // With warehouse 01 asked for, an article whose latest movement was in 02 is left out. An
        // article without movements gives blanks and so cannot match a filled warehouse.
        if (byWarehouse && lastWarehouse(code) != base::Padr(f.nMag, 2)) continue;
        const double giacenz = numberOf(a, "GIACENZ"), costo = numberOf(a, "COSTO");
        // The three tests split the articles by the sign of the stock. With only zeri ticked,
        // quantities of 5 and -2 are dropped and an exact 0 is listed.
        if (giacenz > 0 && !ticked(f.positivi)) continue;
        if (giacenz == 0 && !ticked(f.zeri)) continue;
        if (giacenz < 0 && !ticked(f.negativi)) continue;
        const base::Value ult = a.fieldGet("ULT_MOV");
        out.line(code);
        out.same(base::Padr(textOf(a, "DESCRIZ"), 34));
        out.same(base::Padr(textOf(a, "UNIMIS"), 2));
        out.same(report::fixed(numberOf(a, "PREZZO"), 14, 4));
        out.same(base::Padr(textOf(a, "COD_IVA"), 3));
        out.same(report::fixed(costo, 14, 4));
        out.same(report::dateText(ult.isDate() ? ult.date() : base::Date()));
        out.same(report::fixed(giacenz, 13, 3));
        out.same(report::pic(giacenz * costo, "@E 9999999999.999"));
        // Negative stock is listed with its own value but kept out of the totals. With 10 at 2.5
        // and -4 at 3 the lines show 25 and -12, while the totals are 10 and 25.
        if (giacenz > 0) {
            tot += giacenz;
            totval += giacenz * costo;
        }
        // The second description takes a line of its own, indented by 21 columns, and is skipped
        // when blank.
        const std::string d2 = textOf(a, "DESCRI2");
        if (!base::Trim(d2).empty()) out.line(std::string(21, ' ') + d2);
        out.pageCheck();
    }
    out.line(std::string(131, '='));
    out.line("    Giacenza totale :");
    out.same(report::pic(tot, "@E 99999999.999"));
    out.same("    Totale Valore :");
    out.same(report::pic(totval, "@E 999999999999.999"));
    out.finish(true);
}

// Returns false when the table cannot be selected, the page is not written or its path is not
// resolved, and otherwise passes on the result of openWith.
bool writeArticleListHtml(const ArticleListFilter& f) {
    if (!ui::GSelect("Q_ARTICO")) return false;
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    // The bounds are padded to 20 characters, the width the text print also uses for codes. The
    // HTML writer receives no filter of its own, so the code range has to be set on the table.
    a.setScope(base::Value(base::Padr(f.cod_art1, 20)), base::Value(base::Padr(f.cod_art2, 20)));
    a.goTop();
    // The user number in the name keeps the pages of users with different numbers apart.
    const std::string name = "file" + print::userNumber() + ".htm";
    const bool ok = ui::dbf2htm(name, "Anagrafica Articoli",
                                std::vector<std::string>{"cod_art", "descriz", "unimis", "prezzo", "cod_iva", "giacenz"},
                                std::vector<std::string>{"Codice", "Descrizione", "UM", "Prezzo", "C.Iva", "Giacenza"});
    // The scope is removed before the result is tested, so Q_ARTICO is left unbounded after a
    // failure as well.
    a.setScope(std::nullopt, std::nullopt);
    if (!ok) return false;
    // The page is handed to the browser of the setting as one argument: no
    // command text is put together or run through a shell.
    const std::optional<std::filesystem::path> path = base::resolveDataPath(name);
    return path && prn::openWith(print::commandSetting("sys_browser"), path->string(), false);
}

void pr55() {
    event::hotKeys().unbind(65656);
    macro::PrivateScope scope;
    ui::GSelect("MAGAZZ");
    table::current()->setOrder(1);
    scope.declare("nMag", "  ");
    ui::GSelect("Q_ARTICO");
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    // These values remain when the table is empty. Otherwise the form opens with the first and
    // last codes of order 1, so it proposes the whole master.
    std::string first(20, ' '), last(20, '9');
    a.goBottom();
    if (!a.eof()) last = base::Padr(textOf(a, "COD_ART"), 20);
    a.goTop();
    if (!a.eof()) first = base::Padr(textOf(a, "COD_ART"), 20);
    scope.declare("cod_art1", first);
    scope.declare("cod_art2", last);
    // With all three boxes ticked, no article is excluded by the sign of its stock until the user
    // clears one.
    for (const char* box : {"positivi", "zeri", "negativi"}) scope.declare(box, "X");

    ui::GForm("Stampa Anagrafica Articoli a Costo Ultimo", 13, 62, "C");
    const std::vector<report::FormField> fields = {
        {3, 14, "Dal Codice", "cod_art1", "@K!", "..."},
        {5, 14, "Al Codice", "cod_art2", "@K!", "..."},
        {7, 14, "Magazzino", "nMag", "@K!", "..."},
        {3, 52, "Positiva", "positivi", "!", "check"},
        {5, 52, "Nulla", "zeri", "!", "check"},
        {7, 52, "Negativa", "negativi", "!", "check"},
    };
    while (true) {
        // The callback draws the headings and the dividing bar around the fields. The bar's length
        // depends on the open form, so it is drawn only if there is one.
        const int key = report::readForm(fields, {"ok", "esci"}, false, [] {
            ui::GSay(1, 20, base::Value(std::string("FILTRI")), {.sfont = print::text("sys_font", "Verdana")});
            ui::GSay(1, 50, base::Value(std::string("GIACENZA")), {.sfont = print::text("sys_font", "Verdana")});
            ui::GSay(7, 18, base::Value(std::string("(vuoto = TUTTI)")), {.clr = 2});
            if (window::Form* form = ui::currentForm()) ui::Ubarra(1, 40, form->MaxRow() - 4, 40);
        });
        if (key == 27) break;
        if (key != 65570) continue;
        ArticleListFilter f;
        f.cod_art1 = base::Padr(print::text("cod_art1"), 20);
        f.cod_art2 = base::Padr(print::text("cod_art2"), 20);
        f.nMag = base::Padr(print::text("nMag"), 2);
        f.positivi = print::text("positivi");
        f.zeri = print::text("zeri");
        f.negativi = print::text("negativi");
        // A reversed range, such as B to A, returns to the form before a printer is asked for.
        if (f.cod_art2 < f.cod_art1) continue;
        if (!report::choosePrinter()) continue;
        // The setting is read after choosePrinter, so a change made there takes effect. The
        // comparison ignores case and outer blanks. The HTML branch ends the dialog, while a text
        // print returns to the form for another run.
        if (base::Upper(base::Trim(print::text("sys_prn"))) == "HTML") {
            writeArticleListHtml(f);
            break;
        }
        printArticleList(f);
    }
    ui::GForm();
}

} // namespace stock
