/*
 * Shows a card with two tabs for the current garment, one listing its release and one its customer
 * order, then puts the garments table back. Bar_ass_scheda holds the tab number and on each turn
 * of its loop builds the pages and a new control list, has releaseTab or orderTab fill them, and
 * lets the key that ended the read choose the next tab. Both tabs work on the one shared garments
 * table by changing its order and scope, which is why the season scopes, the order and the record
 * are restored at the end.
 */
#include "customers/kesmo/readers/bar_ass_scheda.hpp"

#include <array>
#include <vector>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

constexpr int kAltR = event::altLetter('R');
constexpr int kAltO = event::altLetter('O');
constexpr int kReleaseTab = 1, kOrderTab = 2;

// A null browse is passed over, so orderTab need not test what GetBrowse gave it.
void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->forceStable();
    b->refreshAll();
}

// The page in front is the first one not minimized, numbered from 1: with the first minimized and
// the second open the answer is 2. If none is open the current number stays.
int frontTab(const std::vector<window::TabPage*>& tabs, int current) {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] && !tabs[i]->minimized()) return static_cast<int>(i) + 1;
    return current;
}

// The release tab: every garment of the release, accessories highlighted.
void releaseTab(get::GetList& list, window::Form& f, table::WorkArea& g, const std::string& stag,
                const std::string& codRil, std::uint32_t rec) {
    ui::labelTo(3, 12, "RILASCIO:");
    ui::GSay(3, 13, Value(codRil));
    g.setOrder(kTagGarmentRelease);
    // The same key as both limits leaves just this release in the list. Going back to `rec`
    // afterwards opens the browse on the garment the card was called for.
    g.setScope(Value(stag + codRil), Value(stag + codRil));
    g.goTop();
    g.goTo(rec);
    ui::TableBrowse* b = ui::GetBrowse(list, 5, 3, f.MaxRow() - 5, f.MaxCol() - 8, Value(std::string("ril_scheda")),
                                       Value(std::string("N")));
    if (!b) return;
    for (int col = 1; col <= 7; ++col)
        b->setColumnColors(col, [] {
            // The area is looked up at each call, and a missing area or the end of the table falls
            // back to the plain colours.
            table::WorkArea* w = table::area(kGarments);
            const bool accessory = w && !w->eof() && raw(*w, "MOD_ACC") == kAccessoryRow;
            return accessory ? std::pair{window::Color::index(3), window::Color::index(0)}
                             : std::pair{window::Color::black(), window::Color::index(0)};
        });
    refresh(b);
}

// The order tab: the order's garments and its situation, or the notice
// that the order is not among the order rows.
void orderTab(get::GetList& list, window::Form& f, table::WorkArea& g, const std::string& stag,
              const std::string& ordext, std::uint32_t rec) {
    const std::string key = base::Left(base::Padr(ordext, 20), 15);
    g.setOrder(kTagOrderRow);
    // The row kind sits between season and order in the key, so accessory rows of the same order
    // stay out of both the list and the counts.
    const std::string scope = stag + kGarmentRow + key;
    g.setScope(Value(scope), Value(scope));
    g.goTop();
    g.goTo(rec);
    ui::labelTo(3, 12, "ORDINE:");
    ui::GSay(3, 13, Value(key));
    ui::labelTo(3, 40, "Riga ");
    ui::GSay(3, 41, Value(base::Right(ordext, 4)));
    bool found = false;
    double qty = 0;
    if (ui::GSelect("Q_RIORD")) {
        table::WorkArea& r = *table::current();
        r.setOrder(3);
        found = r.seek(Value(stag + key), false);
        // Adds up the quantities of all rows of the order and stops at the first row of another
        // season or order.
        for (; found && !r.eof() && raw(r, "STAG") == stag && base::Left(raw(r, "SGL_ORDEXT"), 15) == key; r.skip(1))
            qty += r.fieldGet("QTAORD").isNumber() ? r.fieldGet("QTAORD").number() : 0;
    }
    ui::GSelect(kGarments);
    if (!found) {
        ui::GSay(f.MaxRow() / 2.0, f.MaxCol() / 2.0, Value(std::string("ORDINE NON TROVATO!")),
                 {.clr = 3, .justy = 0, .sfont = std::string(window::kConsoleFont), .gr = 2 * ui::defFontHeight()});
        // This page has no browse, so a blank entry is put in the list instead. Its value is
        // static because the list is read after this function has returned.
        static Value nothing(std::string{});
        get::addGet(list, 0, 0, get::varOf(nothing), "", "");
        return;
    }
    std::array<double, 6> counters{};
    // The scope already limits the walk to the order, so no season or order test is needed. It
    // ends past the last row, hence the goTo before the browse is made.
    for (g.goTop(); !g.eof(); g.skip(1))
        if (const int p = statusPosition(raw(g, "X_STATUS")); p > 0) counters[static_cast<std::size_t>(p - 1)] += 1;
    counters[0] = qty;
    static const std::array<const char*, 6> kLabels{"ORD:", "MAN:", "ASS:", "FAL:", "APP:", "SPE:"};
    for (int k = 1; k <= 6; ++k) {
        // The sixth label ends 8 columns from the right edge and each earlier one 12 further left,
        // so the first stands 60 columns before the sixth.
        const double end = f.MaxCol() - 8 - (6 - k) * 12;
        ui::labelTo(f.MaxRow() - 5, end, kLabels[static_cast<std::size_t>(k - 1)]);
        ui::GSay(f.MaxRow() - 5, end + 1, Value(base::Alltrim(base::Str(counters[static_cast<std::size_t>(k - 1)], 3, 0))),
                 {.sfont = std::string(window::kConsoleFont)});
    }
    g.goTo(rec);
    ui::TableBrowse* b = ui::GetBrowse(list, 5, 3, f.MaxRow() - 7, f.MaxCol() - 6, Value(std::string("ril_scheda_2")),
                                       Value(std::string("N")));
    refresh(b);
    ui::GSelect(kGarments);
}

} // namespace

bool Bar_ass_scheda() {
    const std::string stag = currentSeason();
    ui::GForm(std::string_view(stag + " - Scheda Relazioni Barcode"), 42, 88, std::string_view("C"));
    window::Form& f = *ui::currentForm();
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    const int order = g.order();
    const std::uint32_t rec = g.recNo();
    // Taken once, before the loop: browsing moves the record, and both tabs must keep to the
    // garment the card was opened for.
    const std::string codRil = raw(g, "COD_RIL"), ordext = raw(g, "SGL_ORDEXT");
    int tab = kReleaseTab;
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        const std::vector<window::TabPage*> tabs =
            ui::Creatab(2, 1, f.MaxRow() - 3, f.MaxCol() - 2, {"~Rilascio", "~Ordine"}, tab, &list);
        if (tab == kReleaseTab) releaseTab(list, f, g, stag, codRil, rec);
        else orderTab(list, f, g, stag, ordext, rec);
        ui::PBUTT("exit");
        int key;
        {
            // The bindings last only for this block, so the four keys end the read here and regain
            // their former meaning afterwards.
            event::ScopedBinding r(kAltR, ui::endReadAction);
            event::ScopedBinding o(kAltO, ui::endReadAction);
            event::ScopedBinding up(event::K_ALT_PGUP, ui::endReadAction);
            event::ScopedBinding dn(event::K_ALT_PGDN, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        // With two tabs next and previous come to the same: 1 gives 2 and 2 gives 1 in both
        // formulas. A read ended by another key takes the page now in front.
        if (key == kAltR) tab = kReleaseTab;
        else if (key == kAltO) tab = kOrderTab;
        else if (key == event::K_ALT_PGDN) tab = tab % 2 + 1;
        else if (key == event::K_ALT_PGUP) tab = (tab + 2) % 2 + 1;
        else tab = frontTab(tabs, tab);
    }
    ui::GForm();
    ui::GSelect(kGarments);
    // The tabs narrowed the scope of two orders; every season-led order gets the whole season
    // back. The loop moves both order and record, so those are restored after it.
    for (int n = 1; n <= g.orderCount(); ++n) {
        if (!seasonBoundKey(g.orderKey(n))) continue;
        g.setOrder(n);
        g.setScope(Value(stag), Value(stag));
        g.goTop();
    }
    g.setOrder(order);
    g.goTo(rec);
    return true;
}

} // namespace kesmo::readers
