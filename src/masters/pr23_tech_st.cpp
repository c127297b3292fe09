// The technical-sheet prints pr23_tech_st: a list of article blocks with a
// picture each, or a full page per article with two pictures, on a graphic
// printer through GStampa.
#include "masters/pr23_tech.hpp"

#include "masters/article.hpp"
#include "masters/article_picture.hpp"
#include "masters/company.hpp"
#include "masters/form_parts.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

using base::Value;

// A variable that is undefined, not text or empty counts as not set and gives the fallback.
std::string setting(const char* name, const char* fallback) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() && !v->text().empty() ? v->text() : std::string(fallback);
}

std::string text(const table::WorkArea& w, const char* f) {
    const Value v = w.fieldGet(f);
    return v.isText() ? v.text() : std::string();
}

// Prints articles from the record the table stands on, as blocks or as full pages. each() chooses
// the records, list() and sheets() handle the page changes, block() and sheet() draw one article.
// Fonts and decimals are read once, on construction.
class SheetPrint {
public:
    SheetPrint() : pFont_(setting("prn_pFont", "Verdana")), cFont_(setting("prn_cFont", "Lucida Console")),
                   sysFont_(setting("sys_font", "Verdana")), ndecim_(company().ndecim) {}

    void list(table::WorkArea& a, const std::string& last, const std::string& categor) {
        int top = 0;
        bool first = true;
        each(a, last, categor, [&] {
            if (!first) {
                top += 16;
                // A block that would pass the last row moves whole to a new page. With 65 rows the
                // tops are 0, 16, 32 and 48; the next would be 64, and 64 + 16 = 80 is too far, so
                // it starts at 0 again.
                if (top + 16 > ui::prnMaxRow()) {
                    print::NewPage();
                    top = 0;
                }
            }
            first = false;
            block(a, top);
        });
    }

    void sheets(table::WorkArea& a, const std::string& last, const std::string& categor) {
        bool first = true;
        each(a, last, categor, [&] {
            // The page break comes before every sheet but the first, so the print neither begins
            // nor ends with an empty page.
            if (!first) print::NewPage();
            first = false;
            sheet(a);
        });
    }

private:
    template <class Fn>
    void each(table::WorkArea& a, const std::string& last, const std::string& categor, Fn fn) {
        // Needs the table in code order and already on the first article wanted: it stops at the
        // first code beyond last, which itself is included. Skipped categories still pass through
        // skip(1), so the loop moves on.
        for (; !a.eof() && text(a, "COD_ART") <= last; a.skip(1)) {
            // A blank category means all of them; otherwise the comparison is exact, padding
            // included.
            if (!base::Trim(categor).empty() && text(a, "CATEGOR") != categor) continue;
            fn();
        }
    }

    std::string categoryName(const std::string& categor) {
        // The lookup changes the current area while an article is being printed; keep puts the
        // former one back on return. An unknown category gives an empty name.
        table::KeepArea keep;
        if (ui::GSelect("CATSTAT") && ui::GSeek(Value(categor), false, 1)) return text(*table::current(), "DESCRIZ");
        return {};
    }

    void label(double row, double endCol, const std::string& t, bool bold = false) {
        ui::SayStyle s{.justy = 1, .sfont = pFont_};
        if (bold) s.cType = "B";
        ui::GSay(row, endCol, t, s);
    }
    void value(double row, double col, const Value& v, const std::string& font, std::optional<double> height = {}) {
        ui::GSay(row, col, v, {.sfont = font, .gr = height});
    }
    // Transform fills the number out to the width of its picture; without the trim the value would
    // start some columns to the right of its label.
    static std::string trimmed(const Value& v, const std::string& picture) {
        return base::Ltrim(base::Transform(v, picture));
    }

    // Draws one article into the 16 rows from t. The five table rows go to t + 2 up to t + 10,
    // description and price follow at t + 12 and t + 14, and the picture takes the right-hand 17
    // columns.
    void block(table::WorkArea& a, int t) {
        const int maxCol = ui::prnMaxCol();
        ui::XBox(t, 0, t + 16, maxCol, 2, true);
        const std::string categor = text(a, "CATEGOR");
        const std::pair<const char*, Value> rows[] = {
            {"Categoria", Value(categor + " - " + categoryName(categor))},
            {"Marca", a.fieldGet("MARCA")},
            {"Modello", a.fieldGet("MODELLO")},
            {"Anno", a.fieldGet("ANNO")},
            {"Ore", a.fieldGet("ORE")}};
        int r = t + 2;
        for (const auto& [l, v] : rows) {
            label(r, 12, l);
            value(r, 13, v, cFont_);
            r += 2;
        }
        label(t + 12, 12, "Descrizione");
        value(t + 12, 13, Value(base::Trim(text(a, "DESCRIZ")) + " " + text(a, "DESCRI2")), pFont_);
        label(t + 14, 12, "Prezzo Euro");
        // Cuts the picture to the company's decimals: the first 14 characters reach up to the
        // point, so 2 decimals give "@K! 999999999.99". The text holds four decimals at most.
        value(t + 14, 13, Value(base::Transform(a.fieldGet("PREZZO"), base::Left("@K! 999999999.9999", 14 + ndecim_))),
              pFont_);
        GDraw(GLoadArt(text(a, "COD_ART")), t + 1, maxCol - 19, t + 15, maxCol - 2);
    }

    void sheet(table::WorkArea& a) {
        const int maxCol = ui::prnMaxCol();
        // With 2 decimals this is "@K 9,999,999,999.99". The count is converted to an unsigned
        // size, so ndecim_ must not be negative.
        const std::string money = "@K 9,999,999,999." + std::string(static_cast<std::size_t>(ndecim_), '9');
        ui::XBox(0, 0, 65, maxCol, 2, true);
        // Top and bottom row are equal, so this box and the next are lines across the page,
        // parting the code line, the data and the pictures.
        ui::XBox(3, 0, 3, maxCol, 1);
        ui::XBox(24, 0, 24, maxCol, 1);
        label(2, 16, "Codice Articolo", true);
        value(2, 17, a.fieldGet("COD_ART"), sysFont_, ui::sysAlt() * 2);
        label(2, maxCol - 20, "Giacenza");
        value(2, maxCol - 19, Value(trimmed(a.fieldGet("GIACENZ"), "@K")), sysFont_);
        label(6, 16, "Descrizione");
        value(6, 17, a.fieldGet("DESCRIZ"), sysFont_);
        value(7, 17, a.fieldGet("DESCRI2"), sysFont_);
        const std::string categor = text(a, "CATEGOR");
        label(9, 16, "Cat. Statistica");
        value(9, 17, Value(categor), sysFont_);
        value(9, 25, Value(categoryName(categor)), pFont_);
        // end is the column where the label stops; the value starts one column after it.
        struct Item { double row, end; const char* label; Value v; };
        const Item items[] = {
            {11, 16, "Marca", a.fieldGet("MARCA")},
            {11, 46, "modello", a.fieldGet("MODELLO")},
            {13, 16, "Targa", a.fieldGet("TARGA")},
            {13, 36, "Serial", a.fieldGet("SERIAL")},
            {15, 16, "Anno", a.fieldGet("ANNO")},
            {15, 36, "Ore", Value(trimmed(a.fieldGet("ORE"), "@K 99,999"))},
            {15, 53, "Peso Kg", Value(trimmed(a.fieldGet("PESO"), "@K 9,999,999,999.99"))},
            {19, 16, "Costo", Value(trimmed(a.fieldGet("COSTO"), money))},
            {19, 46, "Prezzo", Value(trimmed(a.fieldGet("PREZZO"), money))},
            {22, 16, "Note", a.fieldGet("NOTE")}};
        for (const Item& i : items) {
            label(i.row, i.end, i.label);
            value(i.row, i.end + 1, i.v, sysFont_);
        }
        value(23, 17, a.fieldGet("NOTE1"), sysFont_);
        const std::string code = text(a, "COD_ART");
        // Two pictures of the same article share the lower part, split at the middle. For maxCol =
        // 100 they span columns 1 to 49 and 51 to 98.
        GDraw(GLoadArt(code, "001", "S"), 25, 1, 64, maxCol / 2 - 1);
        GDraw(GLoadArt(code, "002", "S"), 25, maxCol / 2 + 1, 64, maxCol - 2);
    }

    std::string pFont_, cFont_, sysFont_;
    int ndecim_;
};

} // namespace

bool pr23_tech_st() {
    table::KeepArea keep;
    ui::GSelect("CATSTAT");
    ui::GSelect("Q_ARTICO");
    table::WorkArea& a = *table::current();
    // Noted before the order and the record are changed below, as printing walks the table.
    keep.position(a);
    a.setOrder(kArticleByCode);
    // "LISTA " carries a trailing blank to be as long as "SCHEDA", and the comparisons further
    // down include it. Three blanks as category select everything.
    Value cod1(std::string(kArticleCodeWidth, ' ')), cod2(cod1), categor(std::string(3, ' ')), kind("LISTA ");
    // Proposes the whole table as the range: last code first, then the first one. An empty table
    // is at eof both times and leaves the codes blank.
    a.goBottom();
    if (!a.eof()) cod2 = a.fieldGet("COD_ART");
    a.goTop();
    if (!a.eof()) cod1 = a.fieldGet("COD_ART");

    ui::GForm("Stampa Scheda tecnica", 15, 50, "C");
    ui::Puli("DN");
    get::GetList list;
    // Binds the caller's variable itself, so the four values must live as long as the list; they
    // do, being locals of this function.
    auto code = [&list](int row, const char* l, Value& v, const char* name) {
        labelTo(row, 14, l);
        get::addGetAtCursor(list, get::varOf(v), name, "@K!");
        pastLast(list);
        ui::GetSet("...", list);
    };
    code(2, "Da Cod.Art.", cod1, "m->cod_art1");
    code(4, "a Cod.Art.", cod2, "m->cod_art2");
    code(7, "Categ. Statistica", categor, "m->categor");
    ui::Descriz(list, "DESCRIZ", 20, false, true);
    labelTo(8, 14, "(vuota = tutte)");
    labelTo(10, 14, "tipo di stampa");
    get::addGetAtCursor(list, get::varOf(kind), "m->tstampa", "@k!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"LISTA ", "SCHEDA"}); });
    for (const char* b : {"ok", "exit"}) ui::PBUTT(b);
    // The form stays open for further prints until Esc. Keys other than Esc and PgDn just start
    // the read again.
    for (;;) {
        int key = 0;
        {
            ScopedBinding f4(event::boundEvents(), event::K_F4, f4CliArt);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        ui::GSelect("Q_ARTICO");
        // Besides checking the range, this seek puts the table on the record where printing
        // begins, so nothing may move it before list() or sheets().
        ui::GSeek(cod1, true, kArticleByCode);
        // Refuses a start beyond the last article and a reversed range such as "B" to "A"; the
        // entries stay in the form for correction.
        if (a.eof() || cod2.text() < cod1.text()) {
            ui::Msg("Stampa", "Range codici errato", "K", "X");
            continue;
        }
        // When the print is not started the form is read again, and Stampa_OFF is not called.
        if (!print::Stampa_ON("stampa " + kind.text())) continue;
        // Built anew for each print, after Stampa_ON, so the font settings are those in force at
        // that moment.
        SheetPrint p;
        if (kind.text() == "LISTA ") p.list(a, cod2.text(), categor.text());
        else if (kind.text() == "SCHEDA") p.sheets(a, cod2.text(), categor.text());
        print::Stampa_OFF();
    }
    ui::GForm();
    return true;
}

} // namespace masters
