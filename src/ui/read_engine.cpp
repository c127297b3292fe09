#include "ui/read_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/cmd_date.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

using base::Value;
using namespace event;

namespace {

// Keys posted by a replay carry this mark, so that a replay key recorded in
// its own list is not replayed again.
const char* const kReplayMark = "replay";

window::Form* formOf(Get& g) {
    if (g.form()) return g.form();
    return dynamic_cast<window::Form*>(window::AppWindow());
}

// "*" for each character up to the last non-blank one, blanks to the length.
std::string maskOf(const std::string& text) {
    const std::string t = base::Trim(text);
    return std::string(t.size(), '*') + std::string(text.size() - t.size(), ' ');
}

void drawMask(Get& g, const std::string& text, int slot, int cursorCol) {
    window::Form* f = formOf(g);
    if (!f) return;
    f->writeAt(g.row(), g.col(), maskOf(text), slot);
    f->setCursor(g.row(), cursorCol);
}

void setCursorShape(Get& g, int shape) {
    if (window::Form* f = formOf(g)) f->setCursorShape(shape);
}

// The right-click menu of the last opening (made anew each time; it goes with
// its form, or when the next one opens).
window::Menu*& fieldMenu() {
    static window::Menu* m = nullptr;
    return m;
}

class FieldMenu : public window::Menu {
public:
    using window::Menu::Menu;
    ~FieldMenu() override {
        if (fieldMenu() == this) fieldMenu() = nullptr;
    }
};

void openFieldMenu(Get& g) {
    auto* f = dynamic_cast<window::Form*>(window::AppWindow());
    if (!f) return;
    if (fieldMenu()) fieldMenu()->destroy();
    window::Menu* m = f->add<FieldMenu>();
    fieldMenu() = m;
    Get* field = &g;
    auto funz = [field](const char* opt) { return [field, opt] { GetFunz(opt, *field); }; };
    m->addItem("~C Copia", funz("C"));
    m->addItem("~V Incolla", funz("V"));
    m->addItem("~X Taglia", funz("X"));
    m->addItem("~U Undo", funz("U"));
    if (g.type() == 'C') {
        m->addSeparator();
        m->addItem("~A Maiuscole", funz("A"));
        m->addItem("~M Match", [] { PostAppEvent(K_F2); });
    }
    if (g.type() == 'D') {
        m->addSeparator();
        m->addItem("~Data Odierna", funz("D"));
    }
    m->addSeparator();
    m->addItem("~I Info", funz("I"));
    m->popup(*f, {f->cursorCol() * f->cellWidth(), (f->MaxRow() - f->cursorRow()) * f->cellHeight()});
}

int cellOf(const Value& mp1, int i) {
    return mp1.isArray() && static_cast<int>(mp1.array().size()) > i ? static_cast<int>(mp1.array()[i].number()) : -1;
}

void toggleCheck(Get& g) { g.overstrike(g.buffer() == " " ? 'X' : ' '); }

// Auto-skip: a field that a typed character filled (or a check field that a
// letter set) moves on by itself. typedOut() is raised by the event that did
// it; skippedFrom() is the field it left, once its validation accepted it,
// with the count of events taken then, until the next field starts or the
// read ends.
bool& typedOut() {
    static bool t = false;
    return t;
}
struct Skip {
    std::weak_ptr<Get> from;
    std::uint64_t taken = 0;
};
Skip& skippedFrom() {
    static Skip s;
    return s;
}
// The skip that ended the last read, for a read that continues it.
Skip& skipEndingLastRead() {
    static Skip s;
    return s;
}

// A key or a click of the clerk's (not a window's own event).
bool isClerksKey(int code) {
    return (code > 0 && code < E_FIRST) || code == E_KEYBOARD || code == E_LBCLICK || code == E_RBCLICK;
}

// The field obj was reached by auto-skip: the read's last field left (fields
// passed over by their entry condition do not count) is the one the skip
// left, and no event was taken since (a pick list opened by its check took
// the clerk's next key). Gives the field left (none when not reached so), and
// whether that was the end of the read before, which this one continues.
// Clears the mark.
struct Reached {
    GetPtr from;
    bool lastRead = false;
};
Reached reachedBySkip(const Get& obj) {
    const Skip skip = std::exchange(skippedFrom(), {});
    GetPtr from = skip.from.lock();
    const get::ReadStatus& s = get::readStatus();
    if (!from || from.get() == &obj || skip.taken != AppEventsTaken()) return {};
    // The first field of a read that continues one: the field left may be
    // any of the list (the last one, which ended the read before).
    if (s.lastPos == 0) {
        if (std::find(s.getList.begin(), s.getList.end(), from) == s.getList.end()) return {};
        return {std::move(from), true};
    }
    const bool left = s.lastPos <= static_cast<int>(s.getList.size()) &&
                      s.getList[static_cast<std::size_t>(s.lastPos - 1)] == from;
    return left ? Reached{std::move(from), false} : Reached{};
}

} // namespace

// How soon after the key before a key still belongs to the figure being
// typed (a retype follows a pause, once the refusal shows).
constexpr double kTypedOn = 0.5;

const char* const kClickOnHeld = "Valore rifiutato: correggerlo prima di passare ad un altro campo";
const std::string kFigurePutBack = "Valore rifiutato: il campo lasciato torna a ";

bool continuesNumber(int key, int decimals, bool refusing) {
    const bool point = key == '.' || key == ',', digit = key >= '0' && key <= '9';
    return decimals > 0 ? point || digit : (point && !refusing) || (digit && refusing);
}

namespace {

// A left click on form `obj` at cell (r, c), on no field of the read: on a
// label of the form (or a cell off its edges: a click a few pixels beside
// it), the cell of the field the label names, the first field of the read on
// its row that starts where the label ends. Any other click keeps its cell.
// mp2 holds the click's point in pixels when the screen gives it.
std::pair<int, int> labelledCell(EventTarget* obj, int r, int c, const Value& mp2) {
    auto* f = dynamic_cast<window::Form*>(obj);
    const GetList& list = get::readStatus().getList;
    if (!f || f->labels().empty()) return {r, c};
    for (const GetPtr& g : list)
        if (g && g->posInBuffer(r, c) != 0) return {r, c};
    const double cw = f->cellWidth();
    const double x = mp2.isArray() && !mp2.array().empty() && mp2.array()[0].isNumber() ? mp2.array()[0].number()
                                                                                         : (c + 0.5) * cw;
    const Get* best = nullptr;
    double bestGap = 0;
    for (const window::Form::Label& l : f->labels()) {
        if (static_cast<int>(std::floor(l.row + 0.5)) != r || x < l.left - cw || x > l.right + cw) continue;
        for (const GetPtr& g : list) {
            if (!g || g->row() != r || g->width() <= 0) continue;
            const double gap = g->col() * cw - l.right;
            if (gap < -cw || gap > 2 * cw) continue;
            if (!best || std::abs(gap) < bestGap) {
                best = g.get();
                bestGap = std::abs(gap);
            }
        }
    }
    return best ? std::pair{best->row(), best->col()} : std::pair{r, c};
}

// The key typed at the form (0 for a click, or a key typed into a part).
int keyOf(const Event& e) { return e.code > 0 && e.code < E_FIRST ? e.code : 0; }

// A field's word to the clerk stands in the status bar's middle panel until
// the clerk's next key, when the window's own text comes back.
bool& noticeShown() {
    static bool shown = false;
    return shown;
}

void showNotice(const std::string& text) {
    if (window::StaticText* info = sysWindow().info) {
        info->setCaption(" " + text);
        noticeShown() = true;
    }
}

void clearNotice() {
    if (!std::exchange(noticeShown(), false)) return;
    if (window::StaticText* info = sysWindow().info) info->setCaption(" " + windowKey(2));
}

} // namespace

KeyRecorder& keyRecorder() {
    static KeyRecorder r;
    return r;
}

event::Event& cellClick() {
    static event::Event e;
    return e;
}

get::ReadStatus& ReadStatus() {
    static bool installed = false;
    if (!installed) {
        get::setEventReader([](Get& g) { GetEventReader(g); });
        get::setNoticeHandler(showNotice);
        installed = true;
    }
    return get::readStatus();
}

namespace {

std::function<void(const GetList&)>& readWatch() {
    static std::function<void(const GetList&)> watch;
    return watch;
}

} // namespace

void setReadWatch(std::function<void(const GetList&)> watch) { readWatch() = std::move(watch); }

bool READMODAL(const GetList& list, int nPos, bool continuing) {
    ReadStatus();
    // A skip made before this read, or in it, is no field's of another read,
    // but for a read that continues this one.
    struct ForgetSkip {
        explicit ForgetSkip(bool continuing) {
            skippedFrom() = continuing ? std::exchange(skipEndingLastRead(), {}) : Skip{};
            skipEndingLastRead() = {};
        }
        ~ForgetSkip() { skipEndingLastRead() = std::exchange(skippedFrom(), {}); }
    } forget{continuing};
    tableDomains(list);
    if (readWatch()) readWatch()(list);
    const auto running = macro::runningPrograms();
    return get::READMODAL(list, nPos, running.empty() ? std::string() : running.front());
}

void GetEventReader(Get& obj) {
    const bool lpwd = get::hasTag(obj, "_pwd");
    if (!get::GETPREVALIDATE(obj)) return;
    obj.setFocus();
    // An error raised by an action while the field is read leaves it without
    // the focus, so the next read of it starts afresh.
    struct Unfocus {
        Get& g;
        ~Unfocus() { if (std::uncaught_exceptions() > 0 && g.hasFocus()) g.killFocus(); }
    } unfocus{obj};
    // The click that moved the read here enters the field as Return does: at
    // its start, the first key typed there clearing a number or an "@K" field
    // (setFocus left it so); only later clicks inside it place the cursor. A
    // check field entered by a click is ticked once. Only a click on this
    // field's cells counts: a click left over from another window or form is
    // not this field's.
    const Event& last = LastAppEvent();
    if (last.code == E_LBCLICK && obj.posInBuffer(cellOf(last.mp1, 0), cellOf(last.mp1, 1)) != 0 &&
        get::hasTag(obj, "_check"))
        PostAppEvent(K_SPACE);
    setCursorShape(obj, get::caretShape(obj));
    // Reached by auto-skip, the field takes a Return typed as the very next
    // key as the clerk's own "go on" from the field before, which the skip
    // has already done: the cursor stays here. Not so when the skip ended the
    // read before (the form's last field) and this read starts again at the
    // top: the form's Return there goes on as ever. A number that moved on
    // filled to its last digit takes no more, in either case: the digits (and
    // points) typed next are its refused decimals, or with no decimals a point
    // and the digits after it are; none of them is this field's.
    const Reached reached = reachedBySkip(obj);
    const GetPtr& left = reached.from;
    bool skipPending = left != nullptr;
    const bool returnGoneOn = skipPending && !reached.lastRead;
    const bool fromNumber = left && left->type() == 'N' && left->leftFull();
    const int decimals = fromNumber ? left->decimals() : 0;
    bool refusingDecimals = false;
    // A number filled by typing and refused as it moved on is held: the
    // digits and points typed on straight after, each within a moment of the
    // key before (kTypedOn), are still its own, refused with the word; a key
    // typed after a pause, once the refusal shows, is a retype, which
    // replaces the held figure as its selection shows.
    int heldDecimals = -1;  // its decimals while so held, -1 not held so
    bool refusingHeld = false;
    double keyAt = -kTypedOn;  // when the clerk's last key was taken
    bool skipped = false;  // this field was left by auto-skip
    std::uint64_t taken = 0;  // events taken before the last one was handled
    int previous = -1;  // no event yet
    while (obj.exitState == get::GE_NOEXIT) {
        if (obj.typeOut()) obj.exitState = get::GE_ENTER;
        skipped = false;
        while (obj.exitState == get::GE_NOEXIT) {
            if (lpwd && previous != 0 && previous != E_MOTION)
                drawMask(obj, obj.buffer(), 1, obj.col() + obj.pos() - 1);
            const Event e = AppEvent();
            previous = e.code;
            if (isClerksKey(e.code)) clearNotice();
            if (skipPending && isClerksKey(e.code)) {
                const int k = keyOf(e);
                if (fromNumber && continuesNumber(k, decimals, refusingDecimals)) {
                    refusingDecimals = true;
                    get::notice(get::decimalsText(decimals));
                    continue;
                }
                skipPending = refusingDecimals = false;
                if (k == K_ENTER && returnGoneOn) continue;
            }
            const double before = keyAt;
            if (isClerksKey(e.code)) keyAt = event::clock().now();
            if (heldDecimals >= 0 && isClerksKey(e.code)) {
                if (keyAt - before < kTypedOn && continuesNumber(keyOf(e), heldDecimals, refusingHeld)) {
                    refusingHeld = true;
                    get::notice(get::decimalsText(heldDecimals));
                    continue;
                }
                heldDecimals = -1;
            }
            typedOut() = false;
            taken = AppEventsTaken();
            GetHandleEvent(obj, e.code, e.mp1, e.mp2, e.target);
            skipped = typedOut() && obj.exitState == get::GE_ENTER && taken == AppEventsTaken();
        }
        // Day and month typed, year blank: this year.
        const std::string& b = obj.buffer();
        if (obj.type() == 'D' && !obj.badDate() && b.size() >= 10 && b.substr(0, 2) != "  " &&
            b.substr(b.size() - 4) == "    ")
            obj.setBuffer(b.substr(0, 6) + std::to_string(base::Date::today().year()));
        const bool filled = obj.type() == 'N' && obj.typeOut();
        if (!get::GETPOSTVALIDATE(obj)) {
            // A click on another field, cell or button of the form while the
            // value is refused never leaves the caret where the clerk no
            // longer looks: a figure is put back to its value before the
            // edit, with the word, and the click moves on; any other value
            // keeps the caret, and the word says so at the click. Either way
            // the figure typed next goes where the caret is shown.
            const bool clickedAway =
                obj.exitState == get::GE_JUMP || (get::hasTag(obj, "_cell") && cellClick().code != 0);
            if (clickedAway && obj.type() == 'N') {
                obj.drop();
                get::notice(kFigurePutBack + base::Alltrim(obj.buffer()));
                break;
            }
            // A move refused by the field's check leaves it the keys, also
            // when a part of the form (a browse) took them on the way.
            if (obj.exitState == get::GE_JUMP)
                if (window::Form* f = formOf(obj)) window::SetAppFocus(f);
            obj.exitState = get::GE_NOEXIT;
            // A click that would have acted once the cell was left does not.
            if (get::hasTag(obj, "_cell")) cellClick() = {};
            // Held as typed: the next event is taken, whatever the refused
            // value reported (a field filled by typing would leave again).
            heldDecimals = filled && skipped ? obj.decimals() : -1;
            refusingHeld = false;
            obj.hold();
            if (clickedAway) get::notice(kClickOnHeld);
        }
    }
    if (skipped && obj.exitState == get::GE_ENTER && taken == AppEventsTaken())
        for (const GetPtr& g : get::readStatus().getList)
            if (g.get() == &obj) skippedFrom() = Skip{g, taken};
    setCursorShape(obj, 0);
    obj.killFocus();
    if (lpwd) {
        const Value v = obj.varGet();
        drawMask(obj, v.isText() ? v.text() : obj.buffer(), 4, obj.col());
        if (window::Form* f = formOf(obj)) f->setCursor(obj.row(), obj.col());
    }
}

void GetHandleEvent(Get& oGet, int nEvent, const Value& mp1, const Value& mp2, EventTarget* obj) {
    get::ReadStatus& status = get::readStatus();
    // A browse cell's editor lies inside its form, which stays on the screen
    // to the mouse: a click on another cell of the browse, on the form's
    // cells or on one of its buttons ("Ins.", OK) ends the cell as Return
    // does (its value checked) and then acts, once the editor has gone;
    // whatever else the form's parts are sent meanwhile is not for them
    // while the cell is edited.
    if (get::hasTag(oGet, "_cell") && nEvent > E_FIRST && nEvent != E_KEYBOARD && obj &&
        obj != static_cast<EventTarget*>(formOf(oGet))) {
        auto* w = dynamic_cast<window::Window*>(obj);
        if (w && !w->acceptsInput()) {
            const window::Form* editor = formOf(oGet);
            const bool ownersPart = editor && w->form() && w->form() == editor->owner();
            if (ownersPart && (nEvent == E_LBCLICK || (nEvent == E_ACTIVATE && w->kind() == window::Kind::PushButton))) {
                cellClick() = Event{nEvent, mp1, mp2, obj};
                oGet.exitState = get::GE_ENTER;
            }
            return;
        }
    }
    // A function or Alt key typed into a memo counts as itself when the read
    // binds it (the keys that move between tab pages, a print key): a memo
    // has no use for them.
    if (nEvent == E_KEYBOARD && mp1.isNumber() && mp1.number() > 255 && obj &&
        dynamic_cast<window::Window*>(obj) &&
        dynamic_cast<window::Window*>(obj)->kind() == window::Kind::Mle &&
        boundEvents().find(static_cast<int>(mp1.number())))
        nEvent = static_cast<int>(mp1.number());
    // 1. bound events
    if (Action bound = boundEvents().find(nEvent)) {
        const Value xRet = GetDoSetEvent(bound, mp1, mp2, obj, oGet);
        if (!xRet.isNumber()) return;
        nEvent = static_cast<int>(xRet.number());
        if (nEvent == E_KEYBOARD) nEvent = mp1.isNumber() ? static_cast<int>(mp1.number()) : 0;
    }
    const bool key = nEvent > 0 && nEvent < E_FIRST;
    // 2. hot keys
    if (key) {
        if (Action hot = hotKeys().find(nEvent))
            get::GETDOSETKEY([&] { hot(mp1, mp2, obj); }, oGet);
    }
    // 3. the keystroke recorder
    if (key) {
        KeyRecorder& r = keyRecorder();
        if (r.lBuffer) {
            if (nEvent == K_CTRL_B || nEvent == K_PGDN || nEvent == K_ESC) {
                r.lBuffer = false;
                for (int i = 0; i < 3; ++i) window::Tone(200, 2);
            } else {
                r.aBuffer.push_back(nEvent);
            }
        } else if (nEvent == K_CTRL_B) {
            r.lBuffer = true;
            r.recorded = true;
            r.aBuffer.clear();
            window::Tone(200, 1);
        } else if (nEvent == K_CTRL_J && !(mp2.isText() && mp2.text() == kReplayMark)) {
            for (int k : r.aBuffer) PostAppEvent(k, {}, Value(kReplayMark));
        }
    }
    // 4. stepping
    if (nEvent == K_CTRL_UP || nEvent == K_CTRL_DOWN) {
        const int step = nEvent == K_CTRL_UP ? 1 : -1;
        if (oGet.type() == 'D' || oGet.type() == 'N') {
            const Value v = oGet.unTransform();
            const Value next = v.isDate() ? Value(v.date() + step) : Value(v.number() + step);
            oGet.setBuffer(oGet.editText(next));
            oGet.setChanged(true);
            oGet.display();
        } else if (get::hasTag(oGet, "_list")) {
            get::GETPOSTVALIDATE(oGet);
        } else if (get::hasTag(oGet, "_time")) {
            GetTime(step);
            get::GETPOSTVALIDATE(oGet);
        }
        return;
    }
    // 5. pickers
    if (nEvent == K_ALT_DOWN) {
        if (get::hasTag(oGet, "_list")) get::GETPOSTVALIDATE(oGet);
        else if (oGet.type() == 'D') CmdDate();
        return;
    }
    // 6. case toggle of the character left of the cursor
    if (nEvent == K_SH_F12) {
        if (oGet.type() == 'C' && oGet.pos() > 1) {
            std::string b = oGet.buffer();
            char& c = b[oGet.pos() - 2];
            c = base::upperChar(c) == c && base::lowerChar(c) != c ? base::lowerChar(c) : base::upperChar(c);
            oGet.setBuffer(b);
            oGet.left();
            oGet.setChanged(true);
            oGet.display();
        }
        return;
    }
    // 7. the right-click menu
    if ((nEvent == K_CTRL_K && oGet.width() > 0) ||
        (nEvent == E_RBCLICK && obj == static_cast<EventTarget*>(window::AppWindow()) &&
         oGet.posInBuffer(cellOf(mp1, 0), cellOf(mp1, 1)) != 0)) {
        openFieldMenu(oGet);
        return;
    }
    // 8. clipboard and undo keys
    switch (nEvent) {
    case K_CTRL_C: GetFunz("C", oGet); return;
    case K_CTRL_V: GetFunz("V", oGet); return;
    case K_CTRL_X: GetFunz("X", oGet); return;
    case K_CTRL_Z: GetFunz("Z", oGet); return;
    default: break;
    }
    // 9. picker buttons
    if (nEvent > E_PICK_LIST && nEvent < E_PICK_END) {
        status.UserClick();
        return;
    }
    // 10. close request
    if (nEvent == E_CLOSE) {
        oGet.drop();
        oGet.exitState = get::GE_ESCAPE;
        return;
    }
    // 11. nothing
    if (nEvent == 0 || nEvent == E_MOTION) return;
    // 12. left click
    if (nEvent == E_LBCLICK) {
        // A click on the rows of a browse of the read (its cells, not the
        // form's) moves the read to the browse's field, which takes the click.
        if (auto* b = dynamic_cast<TableBrowse*>(obj); b && b->takeRead) {
            if (b->takeRead()) b->enteringClick = Event{nEvent, mp1, mp2, obj};
            return;
        }
        const int r = cellOf(mp1, 0), c = cellOf(mp1, 1);
        const auto [lr, lc] = labelledCell(obj, r, c, mp2);
        status.LbClick(lr, lc, obj);
        if (get::hasTag(oGet, "_check") && r == oGet.row() && c == oGet.col()) toggleCheck(oGet);
        return;
    }
    // 13. other window events
    if (nEvent > E_FIRST) {
        if (obj) {
            if (get::readSetting(get::ReadSet::HandleEvent)) obj->handleEvent(Event{nEvent, mp1, mp2, obj});
            // A key typed into the browse of the field (an array browse): the
            // browse has moved; the keys that leave a field leave this one too.
            // Esc typed into a memo leaves it as well (a memo has no use for
            // it), and so do Tab and Shift+Tab in a memo that takes no tabs; a
            // key the screen bound to an action runs that action (in a browse,
            // a function key: the browse moves on the others).
            if (nEvent == E_KEYBOARD && mp1.isNumber()) {
                const auto* w = dynamic_cast<window::Window*>(obj);
                const int k = static_cast<int>(mp1.number());
                const auto* mle = dynamic_cast<const window::Mle*>(w);
                const bool boundFKey = k >= K_F1 && k <= K_F12 && boundEvents().bound(k);
                if (w && ((w->kind() == window::Kind::Browse && (k == K_ESC || k == K_TAB || k == K_SH_TAB || boundFKey)) ||
                          (mle && (k == K_ESC || ((k == K_TAB || k == K_SH_TAB) && mle->ignoreTab()) || boundEvents().bound(k))))) {
                    GetHandleEvent(oGet, k, {}, {}, nullptr);
                    return;
                }
            }
            if (status.killRead) oGet.exitState = get::GE_ESCAPE;
            else if (!oGet.hasFocus()) oGet.setFocus();
        }
        return;
    }
    // 14. the key table
    if (get::applyMoveKey(oGet, nEvent)) return;
    // 15. check fields
    if (get::hasTag(oGet, "_check")) {
        if (nEvent == K_SPACE) {
            toggleCheck(oGet);
            return;
        }
        if (nEvent < 32 || nEvent > 255) return;
        const char c = base::upperChar(static_cast<char>(nEvent));
        if (std::string_view("YSTVX").find(c) != std::string_view::npos) oGet.overstrike('X');
        else if (c == 'N' || c == 'F') oGet.overstrike(' ');
        else return;
        get::ringBell();
        if (!get::readSetting(get::ReadSet::Confirm)) {
            oGet.exitState = get::GE_ENTER;
            typedOut() = true;
        }
        return;
    }
    // 16. a typed character (auto-skip: a full field ends with Return's state)
    const int before = oGet.exitState;
    if (get::typeChar(oGet, nEvent) && before == get::GE_NOEXIT && oGet.exitState == get::GE_ENTER) typedOut() = true;
}

Value GetDoSetEvent(const Action& bEventBlock, const Value& mp1, const Value& mp2, EventTarget* obj, Get& oGet) {
    get::ReadStatus& s = get::readStatus();
    get::validatePendingEdit(oGet);
    const bool lUpdated = s.updated;
    const Value xRet = bEventBlock(mp1, mp2, obj);
    get::DISPSCOREBOARD();
    oGet.updateBuffer();
    get::redrawChanged();
    s.updated = lUpdated;
    if (s.killRead) oGet.exitState = get::GE_ESCAPE;
    return xRet;
}

bool GetKillActive() {
    get::ReadStatus& s = get::readStatus();
    const GetPtr g = s.activeGet;
    if (!g) return true;
    bool lUpdated = s.updated;
    if (g->changed()) {
        g->assign();
        lUpdated = true;
    }
    if (!get::GETPOSTVALIDATE(*g)) {
        g->undo();
        g->assign();
        g->exitState = get::GE_WHEN;
        lUpdated = s.updated;
    }
    s.updated = lUpdated;
    g->killFocus();
    return true;
}

GetPtr GetLastActive() { return get::readStatus().lastActiveGet; }
const GetList& Getlist() { return get::readStatus().getList; }
int GetListPos() { return get::readStatus().thisPos; }

bool GetEnableEvents(const Value& lOnOff) {
    get::ReadStatus& s = ReadStatus();
    const bool old = s.useAppEvent;
    if (lOnOff.isLogical()) s.useAppEvent = lOnOff.logical();
    return old;
}

void GetToMousePos(Get& oGet, int nMouseCol) {
    const int nOffSet = std::max(0, oGet.pos() - oGet.width());
    if (!oGet.hasFocus()) return;
    oGet.setCursor(get::clickedPos(oGet, nOffSet + nMouseCol - oGet.col() + 1));
    oGet.display();
}

} // namespace ui
