/*
 * Prints article stock in two ways, each started from its own option form. Giac_stampa checks the
 * options and has printStock gather all the rows first, because each page head shows the total
 * number of pages; stockPage and stockRow then draw them on the graphic printer. giac_merc has
 * printSeasonStock add up the movements article by article and write text lines as it goes. Both
 * forms pass their range through the private variables cod_art1 and cod_art2, which must be
 * declared before the print functions read them, and both leave Q_ARTICO in code order, which the
 * range loops rely on.
 */
#include "customers/kesmo/haberdashery/giac_stampa.hpp"

#include <vector>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/order_commitments.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "stock/movement.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

// Compared as text with the movement's NMAG. The article list does not use it, as it prints the
// figures stored on the article.
constexpr const char* kWarehouse = "02";

// The figures stand in the order of the printed columns, so a change of order here must be matched
// in the headings of stockPage.
struct StockRow {
    std::string cod_art, descriz;
    double figures[5];  // stock, loads, unloads, on order, committed
};

// The left edges of the list's columns and the right edge of the last.
constexpr double kColumns[] = {0, 21, 56, 70, 84, 97, 110, 123};

// Draws the head and the empty grid of one page; the rows are written over it afterwards. NewPage
// is called from the second page on, so the first uses the page the print was opened with.
void stockPage(int page, int pages, const std::string& categor) {
    if (page > 1) print::NewPage();
    const double alt = ui::sysAlt();
    const std::string pFont = variableText("prn_pFont", 0);
    const int maxCol = ui::prnMaxCol(), maxRow = ui::prnMaxRow();
    pageSay(2, 30, "Stampa Giacenze", 1, pFont, alt * 2);
    pageSay(2, 31, "(Categoria Statistica: " + (base::Trim(categor).empty() ? std::string("tutte") : categor) + " )",
            -1, pFont, alt);
    pageSay(1, maxCol - 3, "pag" + base::Str(page, 3) + "/" + std::to_string(pages), 1, pFont, alt);
    pageSay(3, maxCol - 3, base::Dtoc(ui::sysData()), 1, pFont, alt);
    ui::XBox(0, 0, 999, 999, 1);
    ui::XBox(4, 0, 5.5, maxCol, 5, true);
    for (double x : kColumns) ui::XBox(4, x, maxRow, x, 1, false);
    const char* headings[] = {"Cod. Articolo", "Descrizione", "Giacenza", "Carichi", "Scarichi", "Ord.Residuo",
                              "Imp.Residuo"};
    // Each heading is centred between the edges of its column: the first at (0 + 21) / 2 = 10.5.
    // Seven headings need the eight edges of kColumns.
    for (int i = 0; i < 7; ++i) pageSay(5, (kColumns[i] + kColumns[i + 1]) / 2, headings[i], 0, pFont, alt);
}

void stockRow(int line, const StockRow& r) {
    const double alt = ui::sysAlt();
    const std::string pFont = variableText("prn_pFont", 0), cFont = variableText("prn_cFont", 0);
    ui::XBox(line + 0.1, 0, line + 0.1, 999, 1, false);
    pageSay(line, 1, r.cod_art, -1, cFont, alt);
    pageSay(line, 23, r.descriz, -1, pFont, alt);
    // Figures are right-aligned one unit inside their column's right edge: the stock ends at 70 -
    // 1 = 69 and the committed quantity at 123 - 1 = 122.
    for (int i = 0; i < 5; ++i)
        pageSay(line, kColumns[i + 3] - 1, base::Transform(Value(r.figures[i]), "999999999.999"), 1, cFont, alt);
}

// The print of the options; the text of the check that stopped it, or "".
std::string printStock() {
    table::WorkArea& a = *table::area("Q_ARTICO");
    // The caller has just gone to the top, so end of file here means that the table has no
    // articles.
    if (a.eof()) return "Archivio articoli VUOTO!";
    const std::string from = base::Trim(variableText("cod_art1", 20)), to = base::Trim(variableText("cod_art2", 20));
    if (to < from) return "Errore cod. articolo 'A'";
    // A soft seek: a first code not on file starts at the next one, and end of file means that no
    // article lies at or after it.
    a.seek(Value(from), true);
    if (a.eof()) return "Errore Articolo 'DA'";
    if (!print::Stampa_ON(std::string("Stampa Anagrafica Articoli"))) return "Stampa Annullata";
    const std::string categor = variableText("categor", 3);
    const bool positive = variableText("giac0", 1) == "X";
    std::vector<StockRow> rows;
    // The upper limit works as a prefix: with "AB" the code "AB7" is cut to "AB" and still
    // printed. An empty limit gets past the check above only when the first code is empty too, and
    // then takes in the whole table.
    for (; !a.eof() && raw(a, "COD_ART").substr(0, to.size()) <= to; a.skip(1)) {
        if (!base::Trim(categor).empty() && base::Padr(raw(a, "CATEGOR"), 3) != categor) continue;
        const double stock = a.fieldGet("GIACENZ").number();
        // With the option ticked, negative stock is left out as well as zero.
        if (positive && stock <= 0) continue;
        const std::string code = raw(a, "COD_ART");
        const std::uint32_t rec = a.recNo();
        const masters::OrderQuantities q = masters::art_ord_imp(code);
        ui::GSelect("Q_ARTICO");
        // Back on the article whatever art_ord_imp did to the selected area and record: the fields
        // read below and the skip of the loop both depend on it.
        a.goTo(rec);
        rows.push_back({code, raw(a, "DESCRIZ"),
                        {stock, a.fieldGet("CARICHI").number(), a.fieldGet("SCARICH").number(), q.ordinat, q.impegna}});
    }
    const int perPage = std::max(1, ui::prnMaxRow() - 8);
    // Rounded up: with 52 rows to a page, 53 rows give (53 + 51) / 52 = 2 pages. No rows give 0
    // pages, and the loop below draws nothing.
    const int pages = (static_cast<int>(rows.size()) + perPage - 1) / perPage;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int line = static_cast<int>(i) % perPage + 1;
        if (line == 1) stockPage(static_cast<int>(i) / perPage + 1, pages, categor);
        stockRow(line + 6, rows[i]);
    }
    print::Stampa_OFF();
    return {};
}

} // namespace

Value Giac_stampa() {
    if (ui::ProcLoop("Giac_stampa")) return Value(false);
    macro::RunningProgram program("Giac_stampa");
    macro::PrivateScope scope;
    ui::GSelect("Q_ARTICO");
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    // The range offered runs from the first code on file to the last, so an untouched form takes
    // in every article.
    a.goBottom();
    scope.declare("cod_art2", Value(base::Padr(raw(a, "COD_ART"), 20)));
    a.goTop();
    scope.declare("cod_art1", Value(base::Padr(raw(a, "COD_ART"), 20)));
    scope.declare("categor", Value(std::string(3, ' ')));
    scope.declare("giac0", Value(std::string(" ")));
    ui::GForm(std::string_view("Stampa Generale Articoli"), 12, 50, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("merc\\giac_st"), std::string_view("Stampa generale articoli"));
    window::Form& f = *ui::currentForm();
    // The form comes back after each print with the options last typed, since the variables
    // outlive the field list built anew each time. Esc leaves; a key other than PgDn only shows
    // the fields again.
    for (;;) {
        get::GetList list;
        const struct {
            int row;
            const char* label;
            const char* name;
            const char* picture;
            const char* kind;
        } inputs[] = {{1, "Categoria Statistica", "categor", "@K!", "..."},
                      {2, "Dal Codice articolo", "cod_art1", "@K!", "..."},
                      {3, "Al Codice articolo", "cod_art2", "@K!", "..."},
                      {5, "Giacenza maggiore di 0", "giac0", "!", "check"}};
        for (const auto& in : inputs) {
            ui::labelTo(in.row, 22, in.label);
            get::addGet(list, in.row, 23, get::varByName(in.name), std::string("m->") + in.name, in.picture);
            ui::GetSet(in.kind, list);
        }
        ui::GSay(f.MaxRow() - 3, 1, Value(std::string("NOTA: Articoli NON filtrati per stagione")));
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        int key;
        {
            // The inner block limits the F4 binding to the read, so it is gone before the print
            // starts.
            event::ScopedBinding f4(event::K_F4, runByName("FineArt2"));
            key = ui::GRead(list, 0);
        }
        if (isEsc(key)) break;
        if (key != event::K_PGDN) continue;
        ui::GSelect("Q_ARTICO");
        if (const std::string error = printStock(); !error.empty()) ui::Msg("Errore Stampa", error, "K", "X");
        ui::GSelect("Q_ARTICO");
        // The print may leave the table at end of file, which the next printStock would take for
        // an empty one.
        table::current()->goTop();
    }
    ui::GForm();
    return Value(true);
}

namespace {

// The blanks push the page label towards the right end of the 120 character rule printed under it.
std::string firstPageLabel() { return std::string(95, ' ') + textPageLabel(); }

void printSeasonStock(macro::PrivateScope& scope) {
    macro::assignVariable("sys_model", Value(std::string("printer")));
    macro::assignVariable("sys_prn", Value(std::string("lpt1")));
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    if (!print::openPrintOutput()) return;
    print::put("prn_lmar", 0);
    print::PgHd_Init();
    std::string firm;
    // The name comes from the first record of Q_TABE01 and stays empty when the table has none.
    // The comma makes goTop run before the test for end of file.
    if (table::WorkArea* t = table::area("Q_TABE01"); t && (t->goTop(), !t->eof())) firm = text(*t, "DES_DIT");
    scope.declare("header_", Value(base::Array{Value("Stampa giacenze Magazzino Merceria " + firm),
                                               Value(firstPageLabel()), Value(std::string(120, '='))}));
    ui::StincON();
    print::Cond_ON();
    print::PageHead();
    const std::string from = variableText("cod_art1", 20), to = variableText("cod_art2", 20), stag = season();
    table::WorkArea& a = *table::area("Q_ARTICO");
    table::WorkArea& m = *table::area("Q_MOVMAG");
    a.setOrder(1);
    m.setOrder(stock::kMovByArticle);
    // Both sides are padded to twenty characters, so the upper limit is an exact code: "AB" stops
    // before "AB1", unlike in printStock.
    for (a.seek(Value(from), true); !a.eof() && base::Padr(raw(a, "COD_ART"), 20) <= to; a.skip(1)) {
        const std::string code = base::Padr(raw(a, "COD_ART"), 20);
        double stock = 0;
        bool counted = false;
        // The movements are in article order, so those of one article lie together and the loop
        // ends at the first with another code. Warehouse and season are tested on each one.
        for (m.seek(Value(code), true); !m.eof() && base::Padr(raw(m, "COD_ART"), 20) == code; m.skip(1))
            if (raw(m, "NMAG") == kWarehouse && raw(m, "STAG") == stag) {
                stock += m.fieldGet("QUANTIT").number();
                // Tells a sum of zero from no movements: +5 and -5 print a line with 0, while an
                // article without movements in this warehouse and season gets no line.
                counted = true;
            }
        if (counted) {
            print::Cond_ON();
            print::NextLine(1, Value(code));
            print::SameLine(1, Value(base::Padr(raw(a, "DESCRIZ"), 34)));
            print::SameLine(1, Value(base::Padr(raw(a, "UNIMIS"), 2)));
            print::SameLine(1, Value(base::Transform(Value(stock), "@E 99,999,999,999.999")));
        }
        newPageWithin(10);
    }
    print::Norm_ON();
    print::PrnEject();
    print::PrintOff();
    print::put("prn_lmar", 0);
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

Value giac_merc() {
    macro::RunningProgram program("giac_merc");
    macro::PrivateScope scope;
    scope.declare("sys_model", Value(std::string()));
    scope.declare("sys_prn", Value(std::string()));
    for (const char* t : {"Q_TABE01", "Q_ARTICO"}) {
        ui::GSelect(t);
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GSelect("Q_MOVMAG");
    table::current()->setOrder(stock::kMovByArticle);
    table::current()->goTop();
    scope.declare("cod_art1", Value(std::string(20, ' ')));
    // Blanks and twenty Zs span the codes between them without reading the table for its first and
    // last article.
    scope.declare("cod_art2", Value(std::string(20, 'Z')));
    ui::GForm(std::string_view(season() + " - Giac. Merceria"), 8, 42, std::string_view("C"));
    ui::Puli("DN");
    for (;;) {
        get::GetList list;
        ui::rangeFields(list, 1, 14, {"Articolo da", get::varByName("cod_art1"), "m->cod_art1"},
                        {"a", get::varByName("cod_art2"), "m->cod_art2"});
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        int key;
        {
            event::ScopedBinding f4(event::K_F4, runByName("FineArt2"));
            key = ui::GRead(list);
        }
        if (isEsc(key)) break;
        // Any key but Esc prints, and then the form is shown again with the same range.
        printSeasonStock(scope);
    }
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::haberdashery
