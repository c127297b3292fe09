/*
 * Counts garments per article and size from their movements, lists them on a screen and prints
 * them whole or by range. spaccio_giacenza takes the count from outletStock once, keeps it in a
 * local StockScreen and publishes that through openScreen, because the print routine is started by
 * name and gets no arguments. spaccio_giac_st reads the same list, turns the entered codes into
 * positions with stockRange and lets printRange lay out the pages. The range search needs the
 * order outletStock sorts in.
 */
#include "customers/kesmo/outlets/stock_list.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/form.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "ui/array_browse.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Array;
using base::Value;

constexpr const char* kTitle = "Stampa Giacenza Spaccio";

// A column of the list: width, caption, picture.
struct Column {
    int width;
    const char* caption;
    const char* picture;
};
// The order is shared: rowsValue fills its cells in it, and printRange finds the columns by index,
// so a column added or moved here must be changed there too.
constexpr Column kColumns[] = {{20, "Articolo", ""}, {2, "Tg", ""}, {34, "Descrizione", ""}, {6, "Qta.", "999999"}};

// The open stock screen: its list and the column definitions the browse
// shows and the print reads. Set only while spaccio_giacenza runs.
struct StockScreen {
    std::vector<StockEntry> aCapi;
    std::vector<Column> aHeading;
};
StockScreen* openScreen = nullptr;

// An article code against an entered code (trailing blanks gone), over as
// many leading characters as the entered code has.
int compareCode(const std::string& article, const std::string& code) {
    // Only the article is cut: "AB123" against "AB" compares "AB" with "AB" and gives 0. An
    // article shorter than the code and equal as far as it goes comes out smaller, and an empty
    // code gives 0 for any article.
    return article.compare(0, code.size(), code);
}

Value headingValue(const std::vector<Column>& heading) {
    Array out;
    for (const Column& c : heading) {
        Array col{Value(static_cast<double>(c.width)), Value(std::string(c.caption))};
        // A column without a picture gets a two-element array, not an empty third element.
        if (*c.picture) col.push_back(Value(std::string(c.picture)));
        out.push_back(Value(std::move(col)));
    }
    return Value(std::move(out));
}

Value rowsValue(const std::vector<StockEntry>& entries) {
    Array out;
    for (const StockEntry& e : entries)
        out.push_back(Value(Array{Value(e.cod_art), Value(e.taglia), Value(e.descriz),
                                  Value(static_cast<double>(e.stock))}));
    return Value(std::move(out));
}

std::string whole6(double n) { return base::Str(n, 6, 0); }

// Text on the print page in the page's proportional or fixed-pitch font.
void pageSay(double row, double col, const std::string& text, int justy, bool fixed, double cells = 1,
             bool bold = false) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = fixed ? print::text("prn_cFont", "Lucida Console") : print::text("prn_pFont", "Verdana");
    s.gr = cells * ui::sysAlt();
    if (bold) s.cType = std::string("B");
    ui::GSay(row, col, Value(text), s);
}

struct PrintLayout {
    // For the widths 20, 2, 34 and 6 the starts are 0, 21, 24, 59 and 66: each column takes one
    // cell more than its width, and the last value is the right edge of the table.
    std::vector<double> starts;  // 0 and the start of each column after
    int maxRow = 0, maxCol = 0, perPage = 1, pages = 1;
    std::string company;
};

// The frame of a page whose first entry is at `first`.
void pageFrame(const PrintLayout& l, const std::vector<Column>& heading, int page, int first, int to) {
    window::PresSpace* ps = ui::sysOPS();
    // Without a print surface the frame is skipped.
    if (!ps) return;
    const bool fill = print::logical("prn_fill");
    const double bottom = l.maxRow - 1.9;
    ps->setColor(window::Color::index(18), window::Color::index(18));
    // Bands one row high on alternate rows, drawn first so that lines and text lie over them. `to
    // - first` counts the entries after the page's first: with 5 entries left it is 4, giving
    // bands from row 7 to 8 and from 9 to 10, and a single entry gets none.
    for (int k = 1; k <= std::min(to - first, l.perPage); k += 2) ui::XBox(k + 6, 0, k + 7, l.maxCol, 1, fill);
    ps->setColor(window::Color::index(16), window::Color::index(17));
    pageSay(2, l.maxCol / 2.0, l.company, 0, false, 1.75, true);
    pageSay(3, l.maxCol / 2.0, kTitle, 0, false);
    pageSay(3, l.maxCol - 2, "Pag. " + std::to_string(page) + "/" + std::to_string(l.pages), 1, false);
    ui::XBox(4, 0, bottom, l.maxCol, 5, false);
    ui::XBox(4, 0, 6, l.maxCol, 5, true);
    for (double x : l.starts) ui::XBox(4, x, bottom, x, 1, false);
    // starts has one element more than heading, so each caption can be centred between its
    // column's start and the next one.
    for (std::size_t i = 0; i < heading.size() && i + 1 < l.starts.size(); ++i)
        pageSay(5, (l.starts[i] + l.starts[i + 1]) / 2, heading[i].caption, 0, false);
}

// Entries from..to (1-based) on the open print.
void printRange(const StockScreen& s, const StockRange& r) {
    PrintLayout l;
    l.starts.push_back(0);
    for (const Column& c : s.aHeading) l.starts.push_back(l.starts.back() + 1 + c.width);
    // The company name is optional: if the table can't be selected or has no record, the heading
    // line stays empty.
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        if (!c.eof()) l.company = base::Alltrim(c.fieldGet("DES_DIT").text());
    }
    l.maxRow = ui::prnMaxRow();
    l.maxCol = ui::prnMaxCol();
    // A page too short for its frame still takes one line, so the count
    // of pages below never divides by nothing.
    l.perPage = std::max(1, l.maxRow - 8);
    // Both ends count, so `to - from` is one less than the number of entries: with 58 a page, 58
    // entries give 57 / 58 + 1 = 1 page and 59 give 58 / 58 + 1 = 2.
    l.pages = (r.to - r.from) / l.perPage + 1;
    const double sizeAt = l.starts[1] + 0.5, descAt = l.starts[2] + 0.5, qtyAt = l.starts[4] - 0.5;
    int line = 1, page = 0;
    double total = 0;
    for (int i = r.from; i <= r.to; ++i) {
        const StockEntry& e = s.aCapi[static_cast<std::size_t>(i - 1)];
        if (line == 1) {
            // The first page is written without NewPage; only the later ones ask for it.
            if (++page > 1) print::NewPage();
            pageFrame(l, s.aHeading, page, i, r.to);
        }
        const int row = line + 6;
        pageSay(row, 0.5, e.cod_art, -1, true);
        pageSay(row, sizeAt, e.taglia, -1, true);
        pageSay(row, descAt, e.descriz, -1, false);
        pageSay(row, qtyAt, whole6(e.stock), 1, true);
        total += e.stock;
        // Runs from 1 to perPage and back to 1, which makes the next entry, if there is one, open
        // a new page.
        line = line % l.perPage + 1;
    }
    // Reached after the loop, so the total and the footer stand on the last page only, and the
    // total covers the printed range, not the whole list.
    ui::XBox(l.maxRow - 1.9, l.starts[3] - 10, l.maxRow - 0.9, l.starts[4], 1, false);
    pageSay(l.maxRow - 1, l.starts[3], "Totale Capi", 1, false, 1, true);
    pageSay(l.maxRow - 1, l.starts[4], whole6(total), 1, true, 1, true);
    pageSay(l.maxRow, 2, "Stampa del: " + base::Dtoc(ui::sysData()) + " - Op: " + ui::sysUtnr(), -1, true, 0.66);
}

} // namespace

std::vector<StockEntry> outletStock() {
    // The codes and signs are looked up once, before the walk, rather than for each row.
    const MovementType types[] = {movementType(Movement::Sale), movementType(Movement::Return),
                                  movementType(Movement::Load), movementType(Movement::Unload)};
    std::vector<StockEntry> entries;
    std::map<std::string, std::size_t> byPair;
    // A data folder without the table (told by the open) holds nothing.
    if (!ui::GSelect(kOutletRows)) return entries;
    table::WorkArea& w = *table::current();
    w.setOrder(kTagNumber);
    w.setScope(std::nullopt, std::nullopt);
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (!isOutletRow(w)) continue;
        const std::string art = w.fieldGet("COD_ART").text(), size = w.fieldGet("TAGLIA").text();
        // The map holds positions in entries, not entries: size() is where a new pair is about to
        // be pushed. A known pair leaves the map untouched and gives back its earlier position.
        const auto [at, fresh] = byPair.try_emplace(art + size, entries.size());
        if (fresh) entries.push_back({art, size, w.fieldGet("DESCRIZ").text(), 0});
        const std::string code = w.fieldGet("COD_VEN").text();
        // A row whose code is none of the four adds nothing, yet its pair has been entered; if
        // nothing else moves the pair, it stays at 0 and is dropped below.
        for (const MovementType& t : types)
            if (t.code == code) {
                entries[at->second].stock += t.sign;
                break;
            }
    }
    // Only after the walk: removing or sorting entries makes the positions held in byPair
    // meaningless.
    std::erase_if(entries, [](const StockEntry& e) { return e.stock == 0; });
    // The codes are read at their field's full width, so comparing code and
    // then size is comparing the two joined.
    std::sort(entries.begin(), entries.end(), [](const StockEntry& a, const StockEntry& b) {
        return std::tie(a.cod_art, a.taglia) < std::tie(b.cod_art, b.taglia);
    });
    return entries;
}

StockRange stockRange(const std::vector<StockEntry>& entries, const std::string& fromCode,
                      const std::string& toCode) {
    const std::string from = base::Trim(fromCode), to = base::Trim(toCode);
    const int n = static_cast<int>(entries.size());
    // Gives the 1-based position of the first match, or 0 for none, so 0 can never be mistaken for
    // an entry.
    auto first = [&](auto pred) {
        for (int i = 1; i <= n; ++i)
            if (pred(entries[static_cast<std::size_t>(i - 1)].cod_art)) return i;
        return 0;
    };
    StockRange r;
    // For the articles A10, A20 and B05, the code "A" starts at 1. "A15" equals none of them, so
    // the second search takes A20, at 2.
    r.from = first([&](const std::string& a) { return compareCode(a, from) == 0; });
    if (r.from == 0) r.from = first([&](const std::string& a) { return compareCode(a, from) > 0; });
    // With the same articles, "A" as the last code meets B05 first, at 3, and ends at 2. "C" finds
    // nothing greater, gives 0 - 1 = -1 and so ends at the last entry, 3.
    r.to = first([&](const std::string& a) { return compareCode(a, to) > 0; }) - 1;
    if (r.to <= 0) r.to = n;
    return r;
}

bool spaccio_giac_st() {
    if (!openScreen || openScreen->aCapi.empty()) {
        ui::Msg(kTitle, "Nessun dato da stampare.", "K", "X");
        return false;
    }
    const StockScreen& s = *openScreen;
    // The first and last articles are proposed, which selects the whole list. Both values live
    // outside the loop, so what the user typed is still there on the next round.
    Value from(s.aCapi.front().cod_art), to(s.aCapi.back().cod_art);
    ui::GForm(kTitle, 10, 40, "C");
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        ui::rangeFields(list, 2, 12, {"da Articolo", get::varOf(from), "cod_art_da"},
                        {" a Articolo", get::varOf(to), "cod_art_a"});
        ui::PBUTT("exit");
        ui::PBUTT("ok");
        int key = ui::GRead(list, 0);
        // Closing the window counts as Esc. Of the other keys only PgDn goes on to print; the rest
        // show the form again.
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        const StockRange r = stockRange(s.aCapi, from.isText() ? from.text() : std::string(),
                                        to.isText() ? to.text() : std::string());
        if (r.empty()) {
            ui::Msg(kTitle, "Nessun Articolo nei parametri di ricerca.", "K", "!");
            continue;
        }
        // If the print isn't opened, the range form returns and Stampa_OFF is not called; it
        // belongs only to a print that was opened.
        if (!print::Stampa_ON(std::string("Giacenza Spaccio"))) continue;
        printRange(s, r);
        print::Stampa_OFF();
    }
    ui::GForm();
    return true;
}

bool spaccio_giacenza() {
    macro::RunningProgram running("spaccio_giacenza");
    StockScreen screen;
    screen.aHeading.assign(std::begin(kColumns), std::end(kColumns));
    ui::GForm("Giacenza Spaccio", {}, 75, "C");
    ui::GInfo("spc\\giacenza", "Lista Articoli in giacenza in Spaccio");
    ui::ElincON();
    screen.aCapi = outletStock();
    ui::Elincoff();
    // The earlier pointer is kept and put back by the guard on any way out, so openScreen never
    // points to a screen that has ended.
    StockScreen* before = std::exchange(openScreen, &screen);
    struct Restore {
        StockScreen* before;
        ~Restore() { openScreen = before; }
    } restore{before};

    // Declared after the guard and so destroyed before it: F9 is given back while openScreen still
    // points to this screen.
    const event::ScopedBinding f9(event::K_F9, [](const Value&, const Value&, event::EventTarget*) {
        print::GStampa("spaccio_giac_st", 1, 1, 1, 1, 2);
        return Value();
    });
    window::Form& f = *ui::currentForm();
    for (;;) {
        ui::Puli("DN");
        ui::GSay(1, 3, Value(std::string("Lista Giacenza Articoli in Spaccio")));
        get::GetList list;
        // Each round rebuilds the browse from the same counted list; movements entered meanwhile
        // don't show until the screen is opened again.
        ui::GetABrowse(list, 2, 3, f.MaxRow() - 4, f.MaxCol() - 6, rowsValue(screen.aCapi),
                       headingValue(screen.aHeading));
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
    }
    ui::GForm();
    return true;
}

} // namespace kesmo::outlets
