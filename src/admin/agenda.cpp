// The agenda: the calendar panel (month grid, week grid in time slots) beside
// the list of entries, its event loop, and the delete of an entry with its
// note lines.
#include "admin/agenda.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "admin/agenda_table.hpp"
#include "admin/gui_browse_db.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/settings_store.hpp"
#include "ui/cmd_date.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/view_only.hpp"

namespace admin {
namespace {

using base::Date;
using base::Value;
using window::Color;
using namespace event;

constexpr int kWidth = 118;
constexpr int kPickDate = E_PICK_LIST;             // "Vai alla data.."
constexpr int kMonthUp = E_PICK_SPIN_UP + 1, kMonthDown = E_PICK_SPIN_DOWN + 1;
constexpr int kYearUp = E_PICK_SPIN_UP + 2, kYearDown = E_PICK_SPIN_DOWN + 2;
constexpr int kAltRight = K_RIGHT + kAlt, kAltLeft = K_LEFT + kAlt, kAltUp = K_UP + kAlt;
constexpr int kAltEnd = K_END + kAlt, kAltHome = K_HOME + kAlt;
constexpr int kEdit = K_CTRL_ENTER;

const Date kFirstDay = Date::fromYmd(1900, 1, 1), kLastDay = Date::fromYmd(2100, 1, 1);

std::string two(int n) { return base::StrZero(n, 2); }

// Monday 0 ... Sunday 6.
int weekdayIndex(Date d) { return (d.dow() + 5) % 7; }

// The state of one open agenda.
class AgendaScreen {
public:
    explicit AgendaScreen(bool rapportini) : rapportini_(rapportini) {}

    void run();

private:
    // The agenda's work area; opened again with its order and filter when a
    // program run meanwhile closed every table.
    table::WorkArea& agenda() {
        const bool open = table::area("AGENDA") != nullptr;
        ui::GSelect("AGENDA");
        table::WorkArea& w = *table::current();
        if (!open) {
            w.setOrder(1);
            if (filtered_) w.setFilter(visibilityFilter(ui::sysUtnr()));
        }
        return w;
    }
    void readSlots();
    void openForm();
    void addColumns();
    void draw();
    void drawMonth(table::WorkArea& w);
    void drawWeek(table::WorkArea& w);
    void drawToday();
    bool activityOn(table::WorkArea& w, Date d, std::vector<int>* slots);
    void box(double r0, double c0, double r1, double c1, Color c, bool fill);
    void handle(int code, const Event& e);
    void click(int row, int col);
    void remove();
    void edit(bool isNew);
    void reposition();
    void focusList();

    bool rapportini_;
    std::string title_;
    Date sel_;
    std::optional<Date> before_;
    int month_ = 1, year_ = 1900;
    std::vector<std::pair<int, int>> slots_;
    std::vector<std::string> dayKeys_;
    bool redraw_ = true;
    window::Form* form_ = nullptr;
    ui::TableBrowse* list_ = nullptr;
    bool done_ = false;
    bool filtered_ = false;
};

void AgendaScreen::readSlots() {
    const std::string stored = shell::ReadIni("AGENDA", "orari");
    slots_ = parseTimeSlots(stored);
    if (slots_.empty()) {
        slots_ = defaultTimeSlots();
        // A missing or blank setting is written with the defaults (not by a
        // user who may only look); one that spells no list of pairs is left
        // for the administrator to mend.
        if (base::Trim(stored).empty() && !ui::viewOnly()) shell::SaveIni("AGENDA", "orari", kDefaultSlots);
    }
}

void AgendaScreen::addColumns() {
    table::WorkArea& w = agenda();
    const double fw = ui::defFontWidth();
    const std::vector<std::pair<std::string, std::string>> columns{
        {"N_EVENTO", "N.Progr."},
        {"DATA", "Data"},
        {"ORA", "Ora"},
        {"UTN_DA", "Da"},
        rapportini_ ? std::pair<std::string, std::string>{"COD_AGE", "Age"} : std::pair<std::string, std::string>{"UTN_A", "Per"},
        {"DESCRIZ", "Descrizione"},
        {"STATO", "Stato"}};
    ui::TableBrowse* b = list_;
    const std::string utnr = ui::sysUtnr();
    for (const auto& [field, heading] : columns) {
        const int pos = w.fieldPos(field);
        const int width = pos ? w.field(pos).length : 8;
        // A date shows ten characters from its eight stored ones.
        const int shown = pos && w.field(pos).type == 'D' ? 10 : width;
        window::BrowseColumn c;
        c.heading = heading;
        c.width = std::max<double>(shown, heading.size()) * fw + 4 + fw - 7;
        c.data = [b, pos, width]() -> std::string {
            table::WorkArea* a = b->area();
            if (!a || !pos || a->eof()) return std::string();
            return ui::browseCellText(a->fieldGet(pos), "", width, 0);
        };
        c.colors = [b, utnr]() -> std::pair<Color, Color> {
            table::WorkArea* a = b->area();
            if (a && !a->eof()) {
                const Entry e = readEntry(*a);
                if (e.stato == kStatoMessaggio && (e.utn_a == "   " || e.utn_a == utnr))
                    return {Color::index(3), b->backgroundColor()};
                if (e.stato == kStatoChiuso) return {Color::index(15), b->backgroundColor()};
            }
            return {b->foreground(), b->backgroundColor()};
        };
        b->addColumn(std::move(c));
    }
}

void AgendaScreen::openForm() {
    const int height = 23 + static_cast<int>(slots_.size());
    ui::GForm(std::string_view(title_), height, kWidth, std::string_view("L"));
    form_ = ui::currentForm();
    ui::GInfo(std::string_view(title_), std::string_view("Agenda e calendario"));
    ui::Puli("DN_FR");
    const double fw = ui::defFontWidth(), fh = ui::defFontHeight();
    auto button = [fw, fh](double row, double col, double w, double h, const std::string& caption, int code) {
        std::array<double, 2> pos{row, col};
        ui::PushButton(pos, {w * fw, h * fh}, caption, [code] {
            if (code) PostAppEvent(code);
        });
    };
    button(2, 18, 12, 2, "Vai alla data..", kPickDate);
    form_->setCursor(4, 12);
    ui::PBUTT("spin", 1);
    form_->setCursor(4, 28);
    ui::PBUTT("spin", 2);
    button(17.5, 3, 2.5, 2, "-", kAltUp);
    button(17.5, 5.5, 2.5, 2, "+", K_ALT_DOWN);
    ui::Ubarra(0, 31, height - 3, 31);

    // The list, in a frame that holds its button row as well.
    const int last = height - 6;
    ui::G_Frame(height - 5, 33, height - 5, 83, ui::defVga());
    agenda();
    list_ = GuiBrowseDB(form_, {33 * fw, (form_->MaxRow() - last) * fh}, {83 * fw, last * fh});
    addColumns();
    list_->onItemSelected([] { PostAppEvent(kEdit); });
    const int row = height - 5;
    button(row, 33, 6, 1, "Ins.", K_CTRL_INS);
    button(row, 39, 6, 1, "Edit", kEdit);
    button(row, 45, 6, 1, "Canc.", K_CTRL_DEL);
    button(row, 51, 65, 1, "", 0);
    ui::PBUTT("exit");
    ui::PBUTT("apri");
    focusList();
}

void AgendaScreen::focusList() {
    window::SetAppFocus(list_);
    list_->setHilite(true);
    list_->refreshAll();
    list_->forceStable();
}

void AgendaScreen::box(double r0, double c0, double r1, double c1, Color c, bool fill) {
    // From the top-left cell corner (r0, c0) to the bottom-right (r1, c1).
    window::PresSpace& ps = form_->ps();
    const double fw = form_->cellWidth(), fh = form_->cellHeight(), m = form_->MaxRow();
    ps.save();
    ps.setColor(c, ui::defClrBg());
    ps.box({c0 * fw, (m - r1) * fh}, {c1 * fw, (m - r0 + 1) * fh}, fill ? window::FillMode::Fill : window::FillMode::Outline);
    ps.restore();
}

// Whether an activity falls on `d` (that day's entries on tag 1); with
// `slots` the slot of each one.
bool AgendaScreen::activityOn(table::WorkArea& w, Date d, std::vector<int>* slots) {
    bool any = false;
    table::eachOfKey(w, 1, Value(d.dtos()), [&](table::WorkArea&) {
        const Entry e = readEntry(w);
        if (e.stato != kStatoAttivita) return true;
        any = true;
        if (slots) slots->push_back(slotOf(slots_, e.ora));
        return slots != nullptr;
    });
    return any;
}

void AgendaScreen::drawMonth(table::WorkArea& w) {
    const std::vector<std::string> mesi = ui::sysAMesi(), giorni = ui::sysAGiorni();
    const Date first = sel_ - (sel_.day() - 1);
    month_ = first.month();
    year_ = first.year();
    const int s = weekdayIndex(first);
    ui::G_Frame(4, 1.5, 1, 10, ui::defVga());
    ui::G_Frame(4, 1.5, 1, 10, 0);
    ui::GSay(4, 2, Value(mesi.at(month_ - 1)), {.clr = 2});
    ui::G_Frame(4, 18, 1, 9.5, ui::defVga());
    ui::G_Frame(4, 18, 1, 9.5, 0);
    ui::GSay(4, 18.5, Value(base::StrZero(year_, 4)), {.clr = 2});
    ui::G_Frame(13.4, 1.5, 7.3, 29, ui::defVga());
    ui::G_Frame(13.4, 1.5, 7.3, 29, 0);
    for (int k = 0; k < 7; ++k) ui::GSay(6.5, 4 + 4 * k, Value(giorni.at(k)), {.justy = 0, .sfont = ui::defFontName()});
    ui::Ubarra(7.6, 2, 7.6, 29);
    for (int k = 1; (first + (k - 1)).month() == month_; ++k) {
        const Date d = first + (k - 1);
        const int p = k - 1 + s;
        const int row = 8 + p / 7, wk = p % 7;
        const double centre = 4 + 4 * wk;
        const int clr = d.dow() == 1 || ui::isHoliday(d) ? 3 : 1;
        if (d == sel_) box(row, centre - 1.5, row, centre + 1.5, Color::index(15), false);
        if (activityOn(w, d, nullptr)) {
            window::PresSpace& ps = form_->ps();
            const double fw = form_->cellWidth(), fh = form_->cellHeight(), y = (form_->MaxRow() - row) * fh + 1;
            ps.save();
            ps.setColor(Color::index(2), ui::defClrBg());
            ps.line({(centre - 1) * fw, y}, {(centre + 1) * fw, y});
            ps.restore();
        }
        ui::GSay(row, centre, Value(two(d.day())), {.clr = clr, .justy = 0});
        dayKeys_.push_back(two(row) + two(wk));
    }
}

void AgendaScreen::drawWeek(table::WorkArea& w) {
    const std::vector<std::string> giorni = ui::sysAGiorni();
    const int n = static_cast<int>(slots_.size());
    const Date monday = sel_ - weekdayIndex(sel_);
    ui::G_Frame(18.5 + n, 1.5, n + 2.6, 29, ui::defVga());
    ui::G_Frame(18.5 + n, 1.5, n + 2.6, 29, 0);
    for (int k = 0; k < 7; ++k) {
        const Date d = monday + k;
        const double centre = 10 + 3 * k;
        if (d == sel_) box(16.6, 9 + 3 * k, 18 + n, 11 + 3 * k, Color::index(15), false);
        const int clr = k == 6 || ui::isHoliday(d) ? 3 : 1;
        const ui::SayStyle style{.clr = clr, .justy = 0, .sfont = ui::defFontName()};
        ui::GSay(16.6, centre, Value(giorni.at(k).substr(0, 1)), style);
        ui::GSay(17.6, centre, Value(two(d.day())), style);
    }
    for (int i = 1; i <= n; ++i) {
        const auto& [from, to] = slots_[static_cast<std::size_t>(i - 1)];
        ui::GSay(18 + i, 8, Value(two(from) + "-" + two(to)), {.justy = 1});
        for (int k = 0; k < 7; ++k) ui::G_Frame(18 + i, 9 + 3 * k, 0.9, 2, 2);
    }
    for (int k = 0; k < 7; ++k) {
        std::vector<int> found;
        activityOn(w, monday + k, &found);
        // An activity at an hour of no slot gets no mark.
        for (int i : found)
            if (i > 0) box(18 + i, 9 + 3 * k, 18 + i, 11 + 3 * k, Color::index(2), false);
    }
}

void AgendaScreen::drawToday() {
    const Date today = ui::sysData();
    ui::G_Frame(2, 2, 2, 14, ui::defVga());
    box(1, 2, 2, 16, Color::white(), true);
    ui::GSay(1, 9, Value(std::string("- OGGI -")), {.clr = 1, .justy = 0});
    ui::GSay(2, 9, Value(ui::sysAGiorni().at(weekdayIndex(today)) + " " + slashDate(today)), {.clr = 1, .justy = 0});
}

void AgendaScreen::draw() {
    redraw_ = false;
    dayKeys_.clear();
    sel_ = std::clamp(sel_, kFirstDay, kLastDay);
    base::Array& feste = ui::sysAFeste();
    if (!feste.empty()) feste[0] = Value(ui::G_Pasqua(sel_.year()));
    table::WorkArea& w = agenda();
    const std::uint32_t rec = w.recNo();
    // The panel is painted afresh: its area cleared first.
    box(3, 0.5, form_->MaxRow() - 2.5, 30.8, ui::defClrBg(), true);
    drawMonth(w);
    drawWeek(w);
    drawToday();
    w.goTo(rec);
}

void AgendaScreen::reposition() {
    // Only the month or the year changed: the first day of the month shown.
    if (before_ && sel_ == *before_) sel_ = Date::fromYmd(year_, month_, 1);
    sel_ = std::clamp(sel_, kFirstDay, kLastDay);
    table::WorkArea& w = agenda();
    if (!w.seekIn(1, Value(sel_.dtos()), true) && w.eof()) w.goBottom();
    focusList();
}

void AgendaScreen::click(int row, int col) {
    const int n = static_cast<int>(slots_.size());
    if (row > 7 && row < 14 && col > 2 && col < 30) {
        const std::string key = two(row) + two((col - 2) / 4);
        const auto it = std::find(dayKeys_.begin(), dayKeys_.end(), key);
        if (it != dayKeys_.end()) sel_ = sel_ - (sel_.day() - 1) + static_cast<long>(it - dayKeys_.begin());
        before_.reset();
        redraw_ = true;
    } else if (row > 15 && row < 19 + n && col > 8 && col < 29) {
        sel_ = sel_ - weekdayIndex(sel_) + (col - 9) / 3;
        before_.reset();
        redraw_ = true;
    }
}

void AgendaScreen::edit(bool isNew) {
    table::WorkArea& w = agenda();
    if (!isNew) {
        const Entry e = readEntry(w);
        if (!mayOpen(e, ui::sysUtnr(), ui::sysLiv())) {
            ui::Msg("Agenda", "Privilegi insufficienti per aprire la scheda selezionata.", "K", "X");
            return;
        }
    }
    if (Ag_Edit(sel_, isNew, rapportini_)) {
        const Value d = agenda().fieldGet("DATA");
        if (d.isDate() && !d.date().empty()) sel_ = d.date();
        before_.reset();
        redraw_ = true;
    }
    focusList();
}

void AgendaScreen::remove() {
    table::WorkArea& w = agenda();
    if (!ui::IsRecord()) return;
    const Entry e = readEntry(w);
    if (!mayChange(e, ui::sysUtnr(), ui::sysLiv())) {
        ui::Msg("AGENDA", "Non hai il permesso per cancellare questa scheda", "K", "X");
        return;
    }
    if (ui::Msg("Cancellazione record", "Confermi cancellazione?", "KA", "!", 2) != "K") return;
    const std::uint32_t rec = w.recNo();
    bool locked = ui::NetFunz("RLOCK");
    std::vector<std::uint32_t> lines;
    if (locked && ui::GSelect("AG_MEMO")) {
        table::WorkArea& m = *table::current();
        m.setOrder(1);
        m.setScope(Value(e.n_evento), Value(e.n_evento));
        for (m.goTop(); locked && !m.eof(); m.skip()) {
            locked = ui::NetFunz("RLOCK");
            if (locked) lines.push_back(m.recNo());
        }
        if (locked) {
            for (std::uint32_t r : lines) {
                m.goTo(r);
                m.deleteRecord();
            }
        }
        m.setScope(std::nullopt, std::nullopt);
        m.goTop();
    }
    table::WorkArea& a = agenda();
    if (locked) {
        a.goTo(rec);
        a.deleteRecord();
        a.skip();
        if (a.eof()) a.goBottom();
    }
    if (table::WorkArea* m = table::area("AG_MEMO")) m->unlock();
    a.unlock();
    before_.reset();
    redraw_ = true;
    focusList();
}

void AgendaScreen::handle(int code, const Event& e) {
    switch (code) {
    case kAltRight: sel_ = sel_ + 1; redraw_ = true; break;
    case kAltLeft: sel_ = sel_ - 1; redraw_ = true; break;
    case K_ALT_DOWN: sel_ = sel_ + 7; redraw_ = true; break;
    case kAltUp: sel_ = sel_ - 7; redraw_ = true; break;
    case kMonthUp:
    case kAltEnd:
        month_ = month_ % 12 + 1;
        if (month_ == 1) ++year_;
        redraw_ = true;
        break;
    case kMonthDown:
    case kAltHome:
        month_ = (month_ + 10) % 12 + 1;
        if (month_ == 12) --year_;
        redraw_ = true;
        break;
    case kYearUp:
    case K_ALT_PGDN: ++year_; redraw_ = true; break;
    case kYearDown:
    case K_ALT_PGUP: --year_; redraw_ = true; break;
    case kPickDate:
    case K_ALT_ENTER:
        sel_ = Ag_Date(sel_);
        before_.reset();
        redraw_ = true;
        break;
    case K_CTRL_DEL: remove(); break;
    case K_CTRL_INS: edit(true); break;
    case kEdit:
    case K_F10: edit(false); break;
    case E_LBCLICK:
        if (e.target == static_cast<EventTarget*>(form_) && e.mp1.isArray() && e.mp1.array().size() >= 2) {
            window::SetAppFocus(list_);
            click(static_cast<int>(e.mp1.array()[0].number()), static_cast<int>(e.mp1.array()[1].number()));
        }
        break;
    case K_ESC:
    case E_CLOSE: done_ = true; break;
    default: break;
    }
}

void AgendaScreen::run() {
    title_ = rapportini_ ? "Calendario Appuntamenti" : "Agenda";
    sel_ = ui::sysData();
    readSlots();
    table::WorkArea& w = agenda();
    w.setOrder(1);
    // Each user sees only the entries addressed to him or to all and his own
    // from the first opening; level 1 sees every entry, as it may open any.
    filtered_ = ui::sysLiv() > 1;
    if (filtered_) w.setFilter(visibilityFilter(ui::sysUtnr()));
    w.goTop();
    while (!w.eof() && readEntry(w).stato == kStatoChiuso) w.skip();
    if (w.eof()) w.goBottom();
    openForm();

    while (!done_) {
        // A program run meanwhile (from the menu bar) closed every table.
        if (!table::area("AGENDA")) {
            agenda();
            focusList();
        }
        if (redraw_) draw();
        const Event e = AppEvent();
        before_ = sel_;
        if (Action bound = boundEvents().find(e.code)) {
            // The bound action is the event's whole handling (F10 confirms,
            // posting the edit event).
            bound(e.mp1, e.mp2, e.target);
            continue;
        }
        if (e.target) e.target->handleEvent(e);
        const int code = e.code == E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
        handle(code, e);
        if (redraw_ && !done_) reposition();
    }
}

} // namespace

void Agenda(bool lRapportini) {
    macro::RunningProgram running("AGENDA");
    table::KeepArea keep;
    const base::SeekMiss seek = base::seekMiss();
    base::setSeekMiss(base::SeekMiss::NextGreater);
    if (!ui::GSelect("AGENDA")) {
        base::setSeekMiss(seek);
        return;
    }
    AgendaScreen screen(lRapportini);
    struct Restore {
        base::SeekMiss seek;
        ~Restore() {
            if (table::WorkArea* w = table::area("AGENDA")) {
                w->setFilter(nullptr);
                w->goTop();
            }
            base::setSeekMiss(seek);
        }
    } restore{seek};
    screen.run();
    ui::GForm();
    ClearTypeahead();
}

} // namespace admin
