#include "ui/cmd_date.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/popup_window.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

using base::Date;
using namespace event;

namespace {

const std::vector<std::string> kFeste{"00/00", "01/01", "06/01", "25/04", "01/05",
                                      "15/08", "01/11", "08/12", "25/12", "26/12"};
const std::vector<std::string> kMesi{"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                     "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
const std::vector<std::string> kGiorni{"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"};

base::Array textArray(const std::vector<std::string>& texts) {
    base::Array a;
    for (const auto& t : texts) a.emplace_back(t);
    return a;
}

// The texts of a public list; `fallback` when it is not a list of texts.
std::vector<std::string> publicTexts(std::string_view name, const std::vector<std::string>& fallback) {
    const base::Value* v = macro::findPublic(name);
    if (!v || !v->isArray()) return fallback;
    std::vector<std::string> out;
    for (const base::Value& e : v->array()) out.push_back(e.isText() ? e.text() : std::string());
    return out.size() == fallback.size() ? out : fallback;
}

// Day and month of a holiday entry: the first two runs of digits.
std::pair<int, int> entryDayMonth(std::string_view e) {
    int parts[2] = {0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 2; ++k) {
        while (i < e.size() && (e[i] < '0' || e[i] > '9')) ++i;
        if (i == e.size()) return {0, 0};
        for (; i < e.size() && e[i] >= '0' && e[i] <= '9'; ++i) parts[k] = parts[k] * 10 + (e[i] - '0');
    }
    return {parts[0], parts[1]};
}

} // namespace

base::Array& sysAFeste() {
    if (const base::Value* v = macro::findPublic("sys_aFeste"); v && v->isArray()) return v->array();
    static base::Array own = textArray(kFeste);
    return own;
}

bool isHoliday(Date d) {
    for (const base::Value& e : sysAFeste())
        if (e.isText() && entryDayMonth(e.text()) == std::pair{d.day(), d.month()}) return true;
    return false;
}

std::vector<std::string> sysAMesi() { return publicTexts("sys_aMesi", kMesi); }
std::vector<std::string> sysAGiorni() { return publicTexts("sys_aGiorni", kGiorni); }

namespace {

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}


// Picker events of the month and year spins (PBUTT adds the text's length).
constexpr int kMonthUp = E_PICK_SPIN_UP + 1, kMonthDown = E_PICK_SPIN_DOWN + 1;
constexpr int kYearUp = E_PICK_SPIN_UP + 2, kYearDown = E_PICK_SPIN_DOWN + 2;

class Picker {
public:
    explicit Picker(window::Form& w, Date start) : w_(w), sel_(start) {}

    void redraw() {
        redraw_ = false;
        days_.clear();
        if (sel_.empty()) sel_ = sysData();
        sel_ = std::clamp(sel_, Date::fromYmd(1900, 1, 1), Date::fromYmd(2100, 1, 1));
        base::Array& feste = sysAFeste();
        if (!feste.empty()) feste[0] = base::Value(G_Pasqua(sel_.year()));
        const Date first = sel_ - (sel_.day() - 1);
        month_ = first.month();
        year_ = first.year();
        const int s = (first.dow() + 5) % 7;
        const SayStyle console{.sfont = defFontName()};
        G_Frame(9.5, 1.5, 8, 29, defVga());
        G_Frame(9.5, 1.5, 8, 29, 0);
        G_Frame(1, 1.5, 1, 10, defVga());
        G_Frame(1, 1.5, 1, 10, 0);
        GSay(1, 2, base::Value(sysAMesi().at(month_ - 1)), console);
        G_Frame(1, 17.5, 1, 10, defVga());
        G_Frame(1, 17.5, 1, 10, 0);
        GSay(1, 18, base::Value(base::Str(year_, 4)), console);
        const std::vector<std::string> giorni = sysAGiorni();
        for (int k = 1; k <= 7; ++k) GSay(2.6, 4 * k, base::Value(giorni.at(k - 1)), {.justy = 0, .cType = "B"});
        Ubarra(3.6, 2, 3.6, 29);
        const double fw = defFontWidth(), fh = defFontHeight();
        const int last = w_.MaxRow();
        for (int k = 1; (first + (k - 1)).month() == month_; ++k) {
            const Date d = first + (k - 1);
            const int row = 3 + (k + s + 6) / 7, col = 2 + 4 * ((k + s + 6) % 7);
            const bool holiday = d.dow() == 1 || isHoliday(d);
            const int clr = holiday ? 3 : 1;
            if (d == sel_) {
                window::PresSpace& ps = w_.ps();
                ps.save();
                ps.setColor(window::Color::index(15), window::Color::index(15));
                ps.box({(col + 0.5) * fw - 1, (last - row + 0.8) * fh + 2}, {(col + 3.5) * fw - 1, (last - row - 0.1) * fh + 1},
                       window::FillMode::Fill);
                ps.restore();
            }
            SayStyle style = console;
            style.clr = clr;
            GSay(row, col + 1, base::Value(two(d.day())), style);
            days_.push_back(two(row) + two((col - 2) / 4));
        }
    }

    // One event; returns the key that ends the loop (Enter, Esc, close) or 0.
    int step(const Event& e) {
        const int code = e.code;
        const Date before = sel_;
        bool compare = true;
        int end = 0;
        if (code == E_LBCLICK && e.target == static_cast<EventTarget*>(&w_)) {
            const int row = e.mp1.isArray() ? static_cast<int>(e.mp1.array()[0].number()) : -1;
            const int col = e.mp1.isArray() ? static_cast<int>(e.mp1.array()[1].number()) : -1;
            if (row > 3 && row < 10 && col > 2 && col < 30) {
                const std::string key = two(row) + two((col - 2) / 4);
                auto it = std::find(days_.begin(), days_.end(), key);
                if (it != days_.end()) sel_ = sel_ - (sel_.day() - 1) + static_cast<long>(it - days_.begin());
                redraw_ = true;
                compare = false;
                end = K_ENTER;
            }
        } else {
            switch (code) {
            case E_RBCLICK: end = K_ESC; break;
            case K_F10: end = K_ENTER; break;
            case K_RIGHT: sel_ = sel_ + 1; redraw_ = true; break;
            case K_LEFT: sel_ = sel_ - 1; redraw_ = true; break;
            case K_DOWN: sel_ = sel_ + 7; redraw_ = true; break;
            case K_UP: sel_ = sel_ - 7; redraw_ = true; break;
            case K_END:
            case kMonthUp:
                month_ = month_ % 12 + 1;
                if (month_ == 1) ++year_;
                redraw_ = true;
                break;
            case K_HOME:
            case kMonthDown:
                month_ = (month_ + 10) % 12 + 1;
                if (month_ == 12) --year_;
                redraw_ = true;
                break;
            case K_PGDN:
            case kYearUp: ++year_; redraw_ = true; break;
            case K_PGUP:
            case kYearDown: --year_; redraw_ = true; break;
            case E_WHEEL: {
                const bool up = e.mp2.isArray() && e.mp2.array().size() >= 2 && e.mp2.array()[1].number() > 0;
                PostAppEvent(up ? K_UP : K_DOWN);
                break;
            }
            case E_CLOSE:
            case K_ESC:
            case K_ENTER: end = code; break;
            default: break;
            }
        }
        if (redraw_ && compare && sel_ == before) sel_ = Date::fromYmd(year_, month_, 1);
        return end;
    }

    bool needsRedraw() const { return redraw_; }
    Date selected() const { return sel_; }

private:
    window::Form& w_;
    Date sel_;
    bool redraw_ = true;
    std::vector<std::string> days_;
    int month_ = 1, year_ = 1900;
};

} // namespace

std::string dayMonth(Date d) { return two(d.day()) + "/" + two(d.month()); }

std::string G_Pasqua(int anno) {
    const int a = anno % 19, b = anno % 4, c = anno % 7;
    const int d = (19 * a + 24) % 30;
    int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    if (d + e == 35 || (d + e == 34 && d == 28 && e == 6 && a > 10)) e -= 7;
    return dayMonth(Date::fromYmd(anno, 3, 1) + (22 + d + e));
}

bool CmdDate() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const base::Value ev = g->unTransform();
    const Date edited = ev.isDate() ? ev.date() : Date();
    const base::Value fv = g->original();
    const Date focus = fv.isDate() ? fv.date() : Date();
    if (LastAppEvent().code != K_ALT_DOWN) return true;
    window::Form* owner = g->form();
    if (!owner) return true;

    window::Form* w = popupUnder(*owner, g->row() + 1, g->col(), 11, 32);
    w->setColorSet("N/BG, W+/B");
    w->clearCells();
    window::PresSpace& ps = w->ps();
    ps.setColor(defClrSh(), defClrSh());
    ps.box({0, 0}, {32 * w->cellWidth(), 11 * w->cellHeight()}, window::FillMode::Fill);
    ps.setColor(defClrFg(), defClrBg());
    w->setCursor(1, 12);
    PBUTT("spin", 1);
    w->setCursor(1, 28);
    PBUTT("spin", 2);

    Picker picker(*w, edited);
    int end = 0;
    while (end == 0) {
        if (picker.needsRedraw()) picker.redraw();
        const Event e = AppEvent();
        if (Action bound = boundEvents().find(e.code)) bound(e.mp1, e.mp2, e.target);
        else if (e.target && e.target != static_cast<EventTarget*>(w)) e.target->handleEvent(e);
        end = picker.step(e);
    }

    ClearTypeahead();
    const Date chosen = end == K_ENTER ? picker.selected() : edited;
    bool result = false;
    if (chosen != edited) {
        if (chosen != focus) get::READUPDATED(true);
        putChosen(*g, g->editText(base::Value(chosen)));
        result = true;
    } else {
        g->undo();
    }
    closePopup(w, owner);
    return result;
}

} // namespace ui
