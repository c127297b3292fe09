// tovq_cli, the service-report screen: the filter row (customer, dates, only
// the reports to invoice) kept in the screen's variables and applied to RAPPO
// as a scope on the day order and a record filter, the browse of the reports
// that pass it coloured by their state, and the totals bar with the amount
// at the customer's rates.
#include "service/tovq_cli.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "print/print_job.hpp"
#include "service/rappo.hpp"
#include "shell/session_settings.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/label_fit.hpp"
#include "ui/lookup.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

namespace {

// Points to the ReportScreen on the stack of the running tovq_cli, which restores the former value
// before it returns. The routines below reach the form, browse and totals through it and must
// allow for nullptr.
ReportScreen* running = nullptr;



Value bindCall(std::function<void()> f) {
    f();
    return Value();
}

} // namespace

ReportScreen* reportScreen() { return running; }

// Changes the selected table as a side effect. Code that has selected another table, such as
// Q_CLIENT, calls this again before it relies on RAPPO being current.
table::WorkArea& reports() {
    ui::GSelect(kRappo);
    return *table::current();
}

bool tovq_cli_valid(bool lForceFilter) {
    ReportScreen* s = running;
    if (!s) return true;
    // As a field check it works out which field is being left; with lForceFilter it skips this and
    // goes straight to applying the filter.
    if (!lForceFilter) {
        const get::GetPtr g = get::GETACTIVE();
        if (!g) return true;
        const std::string name = base::Lower(g->name());
        bool ok = true;
        // Only the type can be refused. The code check just refreshes the customer's name next to
        // the field, so an unknown code does not hold the user there.
        if (name == "m->tipo") ok = ui::CmdList({" ", "C", "F"});
        else if (name == "m->codice") ui::Descriz_cli(Value(screenText("tipo") + screenText("codice")), s->desCli);
        // Comes before the refusal, so the fields show their present values even when the type is
        // rejected.
        for (const get::GetPtr& f : s->list)
            if (f) f->display();
        if (!ok) return false;
        // Leaving a field unchanged ends here, which saves the pass over the whole list that the
        // totals need.
        if (!ui::fieldChanged(*g)) return true;
    } else if (!get::GETACTIVE() || get::GETACTIVE()->name() != "GETBROWSE") {
        // The read starts (or resumes) on the browse.
        event::PostAppEvent(event::K_CTRL_END);
    }
    ui::ElincON();
    table::WorkArea& w = reports();
    w.setOrder(kByDay);
    // The old filter and scope are dropped before the first move, so the new ones do not start
    // from a position limited by the old choices.
    w.setFilter(nullptr);
    w.setScope(std::nullopt, std::nullopt);
    w.goTop();
    // The day order's key begins with DTOS(DATA), text in the form yyyymmdd that sorts like the
    // calendar, so the two dates can serve as limits of the scope.
    w.setScope(Value(screenDate("datada").dtos()), Value(screenDate("dataa").dtos()));
    const std::string text = reportFilterText(screenText("tipo"), screenText("codice"), screenText("dafatt"));
    // The text is compiled into a block that looks up m->tipo and the others by name, so those
    // private variables must exist while the filter is in use. With no condition the filter stays
    // off.
    if (!text.empty()) w.setFilter(macro::evaluate("{||" + text + "}").block());
    w.goTop();
    // Runs after goTop, because it keeps the record it finds current: the browse then starts on
    // the first report of the new list.
    tovq_cli_calc();
    ui::Elincoff();
    return true;
}

// Adds up the listed reports, draws the figures if there is a form, then puts the record pointer
// and the browse back. It can be called again after any change to the list.
void tovq_cli_calc() {
    ReportScreen* s = running;
    table::WorkArea& w = reports();
    // reportTotals runs to the end of the table, so the position has to be noted first.
    const std::uint32_t oldPos = w.recNo();
    const ReportTotals t = reportTotals(w);
    if (s) s->totals = t;

    window::Form* f = s ? s->form : nullptr;
    if (f) {
        const double m = f->MaxRow();
        const std::string font = shell::sysText("sys_font");
        ui::Ubarra(m - 5.5, 1, m - 3, 68, true);
        // Labels are set to the right and end at `end`; the value starts one column further on, so
        // the figures of a block line up.
        const auto figure = [&font](double row, double end, const char* label, const std::string& value,
                                    std::optional<double> clr = {}) {
            ui::GSay(row, end, Value(std::string(label)), {.justy = 1});
            ui::GSay(row, end + 1, Value(value), {.clr = clr, .sfont = font});
        };
        figure(m - 5, 10, "N. Righe:", base::Alltrim(base::Str(t.righe)) + "   ");
        figure(m - 4, 10, "Annullate:", base::Alltrim(base::Str(t.annullate)) + "   ", 3);
        figure(m - 5, 27, "Ore Lavoro:", base::Str(t.oreLavoro, 6, 1));
        figure(m - 4, 27, "Ore Viaggi:", base::Str(t.oreViaggio, 6, 1));
        figure(m - 5, 53, "Tot. Spese:", base::Str(t.spese, 10, 2));
        // Selecting the customers makes Q_CLIENT current, which is why reports() is called again
        // below before the pointer is restored.
        ui::GSelect("Q_CLIENT");
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        if (ui::GSeek(Value(screenText("tipo") + screenText("codice")), false)) {
            // With 3 work and 1 travel hours at 40, 50 km at 0.5 and 10 of expenses the amount is
            // 160 + 25 + 10 = 195.
            s->totale = t.totale(numberField(c, "LORA"), numberField(c, "LKM"));
            figure(m - 4, 53, "Tot. Generale:", base::Str(*s->totale, 10, 2));
        } else {
            // Without a customer on file there are no rates, so the amount of an earlier customer
            // is cleared and not kept.
            s->totale.reset();
        }
    }
    table::WorkArea& r = reports();
    r.goTo(oldPos);
    if (s && s->browse) {
        // Finds out whether the current report is the last one by going to the bottom and
        // comparing record numbers. If it is, the browse is sent to its own bottom before it is
        // refreshed.
        r.goBottom();
        const bool last = r.recNo() == oldPos;
        r.goTo(oldPos);
        if (last) s->browse->goBottom();
        s->browse->refreshAll();
        s->browse->forceStable();
        s->browse->setHilite(false);
    }
}

bool tovq_cli_UBrowse(int nKey, ui::TableBrowse& b, const Value& aMpos) {
    return editingKeys(nKey, b, aMpos, tovq_cli_ed);
}

bool editingKeys(int nKey, ui::TableBrowse& b, const Value& aMpos,
                 bool (*edit)(ui::TableBrowse*, std::string_view)) {
    switch (nKey) {
    case event::K_CTRL_INS: edit(&b, "ins"); break;
    case event::K_CTRL_DEL: edit(&b, "del"); break;
    case event::K_CTRL_ENTER: edit(&b, "edit"); break;
    case event::E_BROWSE_RBDOWN: {
        const get::GetPtr g = get::GETACTIVE();
        // The menu opens only while the browse is the active field, not while one of the filter
        // fields is being edited.
        if (!g || g->name() != "GETBROWSE") break;
        window::Menu* menu = b.add<window::Menu>();
        ui::TableBrowse* pb = &b;
        // The items hold their own copies of the browse pointer and of `edit`, so they do not
        // refer to this call's local variables.
        menu->addItem("~Aggiungi", [pb, edit] { edit(pb, "ins"); });
        menu->addItem("~Edita", [pb, edit] { edit(pb, "edit"); });
        menu->addItem("~Cancella", [pb, edit] { edit(pb, "del"); });
        window::Point at;
        if (aMpos.isArray() && aMpos.array().size() >= 2) {
            const auto& a = aMpos.array();
            // The position is row, then column, and a column below 1 is taken as 1: {5, 0} opens
            // the menu at row 5, column 1. With no position `at` keeps its default.
            const window::Rect r = b.cellRect(static_cast<int>(a[0].number()), std::max(1, static_cast<int>(a[1].number())));
            at = {r.x, r.y};
        }
        menu->popup(b, at);
        break;
    }
    default: break;
    }
    return true;
}

// Builds the screen in a fixed order: private variables, filter fields, browse, first filter,
// buttons, key bindings, read. The later steps use what the earlier ones have set up.
Value tovq_cli() {
    macro::RunningProgram program("tovq_cli");
    macro::PrivateScope scope;
    ReportScreen s;
    const base::Date today = ui::sysData();
    scope.declare("tipo", Value(std::string(" ")));
    scope.declare("codice", Value(std::string(8, ' ')));
    // Day and month are both 01, so Ctod reads the same date whether the format puts the day or
    // the month first.
    scope.declare("datada", Value(base::Ctod("01-01-" + base::StrZero(today.year(), 4))));
    scope.declare("dataa", Value(today));
    scope.declare("dafatt", Value(std::string(" ")));
    // The former screen is kept so that it can be put back at the end, should this program be
    // started from within another run of itself.
    ReportScreen* before = running;
    running = &s;

    table::WorkArea& w = reports();
    w.setOrder(kByDay);
    // 173 columns at most, or two fewer than the main window has when that is less.
    int width = 173;
    if (auto* mainWin = dynamic_cast<window::Form*>(ui::sysWindow().main)) width = std::min(173, mainWin->cols() - 2);
    ui::GForm(std::string_view("Gestione Clienti TOVQ"), std::nullopt, width, std::string_view("L"));
    s.form = ui::currentForm();
    window::Form& f = *s.form;
    ui::Puli("UP_DN");
    ui::Ubarra(3, 0, 3, f.MaxCol());
    get::GetList& list = s.list;
    const auto valid = [](get::Get&) { return tovq_cli_valid(false); };

    ui::labelTo(1, 12, "Cliente");
    get::addGetAtCursor(list, get::varByName("tipo"), "m->tipo", "!");
    ui::GetSet("list", list);
    ui::cursorPastLast(list);
    f.setCursor(1, ui::endOfLast(list) + 3 + 2);
    get::addGetAtCursor(list, get::varByName("codice"), "m->codice", "@!");
    ui::GetSet("...", list);
    s.desCli = ui::Descriz_cli(Value(screenText("tipo") + screenText("codice")));
    ui::labelTo(1, 68, "dal");
    // The customer's name stops short of "dal".
    if (s.desCli) ui::endLabelBefore(*s.desCli, 68 * f.cellWidth() - ui::GSayWidth(Value(std::string("dal")), {.justy = 1}));
    get::addGetAtCursor(list, get::varByName("datada"), "m->datada", "");
    ui::GetSet("date", list);
    ui::labelTo(1, 84, "al");
    get::addGetAtCursor(list, get::varByName("dataa"), "m->dataa", "");
    ui::GetSet("date", list);
    {
        // Clear of the date's picker button: smaller when it would run under it.
        const Value text(std::string("solo rapportini da fatturare"));
        ui::SayStyle style{.justy = 1};
        const double wide = ui::GSayWidth(text, style), room = (f.MaxCol() - 4 - f.cursorCol() - 1) * f.cellWidth();
        // Shrinks the text in proportion to the room, with 5 percent to spare. For a room of 150,
        // a width of 200 and a cell height of 20 the size is 18 * 0.75 * 0.95, about 12.8.
        if (wide > room && room > 0) style.gr = (f.cellHeight() - 2) * room / wide * 0.95;
        ui::GSay(1, f.MaxCol() - 4, text, style);
    }
    get::addGetAtCursor(list, get::varByName("dafatt"), "m->dafatt", "@K!");
    ui::GetSet("check", list);
    // Done before the browse joins the list, so the filter fields get this check and the browse
    // does not.
    for (const get::GetPtr& g : list) g->postBlock = valid;

    reports();
    s.browse = ui::GetBrowse(list, 4, Value(), f.MaxRow() - 9, Value(), Value(), Value(std::string("N")));
    if (s.browse) {
        ui::TableBrowse* b = s.browse;
        b->goTop();
        b->onKey([b](int k) { tovq_cli_UBrowse(k, *b); });
        b->onItemSelected([b] { tovq_cli_ed(b, "edit"); });
        b->onRightClick([b](const Value& pos) { tovq_cli_UBrowse(event::E_BROWSE_RBDOWN, *b, pos); });
        for (int k = 1; k <= static_cast<int>(b->columns().size()); ++k)
            b->setColumnColors(k, [b]() -> std::pair<window::Color, window::Color> {
                table::WorkArea* a = b->area();
                if (a && !a->eof()) {
                    // Tested before the articles, so a cancelled report keeps the cancelled colour
                    // even when it lists some. Past the end of the table the browse's own colours
                    // apply.
                    if (textField(*a, "FATTSN") == kAnnullato) return {window::Color::index(3), b->backgroundColor()};
                    if (!base::Trim(textField(*a, "ARTICOLI")).empty())
                        return {window::Color::index(12), b->backgroundColor()};
                }
                return {b->foreground(), b->backgroundColor()};
            });
    }
    const double fw = ui::defFontWidth();
    const double bar = f.MaxRow() - 7.8;
    const auto rowButton = [&](double col, double cells, double extra, const char* caption, const char* azione) {
        std::array<double, 2> at{bar, col};
        ui::TableBrowse* b = s.browse;
        // A null action becomes an empty text, and the button then does nothing when pressed; the
        // last one of the row is such a blank button. The browse pointer is copied here, so the
        // browse has to be made first.
        std::string a = azione ? azione : "";
        ui::PushButton(at, {cells * fw + extra, 20}, std::string(caption), [b, a] {
            if (!a.empty()) tovq_cli_ed(b, a);
        });
    };
    rowButton(1, 6, 0, "Ins.", "ins");
    rowButton(7, 6, 0, "Edit", "edit");
    rowButton(13, 6, 0, "Canc.", "del");
    rowButton(19, f.MaxCol() - 20, 6, "", nullptr);

    // The first filter and totals come after the browse exists, because tovq_cli_calc positions
    // and redraws it.
    tovq_cli_valid(true);
    ui::PBUTT("esci");
    ui::PBUTT("stampa");
    // The buttons post the Alt key's code and do not call the routine, so button and key both go
    // through the bindings below.
    const auto post = [](int code) { return [code] { event::PostAppEvent(code); }; };
    const int altL = event::altLetter('L'), altF = event::altLetter('F'), altA = event::altLetter('A');
    for (const auto& [col, caption, code] : {std::tuple<int, const char*, int>{48, "~Lista Clienti", altL},
                                             {32, "~Fattura Lista", altF},
                                             {16, "~Azzera lista ", altA}}) {
        std::array<double, 2> at{static_cast<double>(f.MaxRow() - 4), static_cast<double>(f.MaxCol() - col)};
        ui::PushButton(at, {15 * fw, 24}, std::string(caption), post(code));
    }
    {
        using event::ScopedBinding;
        const auto act = [](std::function<void()> fn) {
            return [fn](const Value&, const Value&, event::EventTarget*) { return bindCall(fn); };
        };
        // The bindings last until the end of this block, that is, for the read. Three of them hold
        // a reference to `s`, so they must be gone before it is.
        ScopedBinding f9(event::K_F9, act([] { print::GStampa("tovq_cli_st_lista", 1, 2, 5, 1, 4); }));
        ScopedBinding f4(event::K_F4, act([] { macro::callFunction("prcomm_F4CliArt"); }));
        ScopedBinding l(altL, act([&s] { tovq_cli_fattur("L", s.list); }));
        ScopedBinding fa(altF, act([&s] { tovq_cli_fattur("F", s.list); }));
        ScopedBinding a(altA, act([&s] { tovq_cli_fattur("A", s.list); }));
        ui::GRead(list, 0);
    }
    // Cleared before the form is closed, so that no routine reaches for a browse that belongs to a
    // closed form.
    s.browse = nullptr;
    ui::GForm();
    // Has to happen before the return: `running` would otherwise point to a ReportScreen that no
    // longer exists.
    running = before;
    return Value();
}

} // namespace service
