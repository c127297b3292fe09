/*
 * Runs a modal read over a list of fields. READMODAL asks settle for a position, hands that field
 * to a reader and repeats until the position is 0. The reader leaves its result in the field's
 * exitState, which settle turns into the next position. Keys, clicks and validation steer the read
 * by setting that state and never move to another field themselves. All of them share the one
 * ReadStatus, which save and restore stack so that a validation or hot key can run a read of its
 * own. The settings, the event reader and the notice handler outlive a single read.
 */
#include "platform/get/read.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"

namespace get {

namespace {

// Built at the first call, so it can be used during static initialisation too. Lookups go through
// operator[], so a setting missing from this list would be added as off.
std::map<ReadSet, bool>& settings() {
    static std::map<ReadSet, bool> s{{ReadSet::Bell, false},   {ReadSet::Confirm, false},
                                     {ReadSet::Escape, true},  {ReadSet::Insert, false},
                                     {ReadSet::Exit, false},   {ReadSet::HandleEvent, true}};
    return s;
}

ReaderBlock& eventReader() {
    static ReaderBlock r;
    return r;
}

// Null when there is no application window or when it is not a Form, so callers test the result.
window::Form* currentForm() { return dynamic_cast<window::Form*>(window::AppWindow()); }

void cursorBelow() {
    if (window::Form* f = currentForm()) f->setCursor(f->MaxRow() - 1, 0);
}

// The platform's invalid-date notice: on the form's top row, right-aligned.
void badDateNotice(Get& g) {
    static const std::string text = "Data non valida";
    // The 15 characters start at column 65 on an 80-column form; on a form narrower than the text
    // they start at column 0.
    if (window::Form* f = g.form()) f->writeAt(0, std::max(0, f->cols() - static_cast<int>(text.size())), text, 0);
    window::Bell();
    g.display();
}

} // namespace

bool readSetting(ReadSet s) { return settings()[s]; }

// Returns the previous state, so a caller can change a setting for a while and put it back.
bool setReadSetting(ReadSet s, bool on) {
    bool old = settings()[s];
    settings()[s] = on;
    return old;
}

// Sounds only with the Bell setting on, unlike notice, which sounds in any case.
void ringBell() {
    if (readSetting(ReadSet::Bell)) window::Bell();
}

namespace {
NoticeHandler& noticeHandler() {
    static NoticeHandler h;
    return h;
}
} // namespace

// Hands back the handler it replaces, so that a caller can reinstall it later.
NoticeHandler setNoticeHandler(NoticeHandler h) { return std::exchange(noticeHandler(), std::move(h)); }

void notice(const std::string& text) {
    window::Bell();
    if (noticeHandler()) noticeHandler()(text);
}

const char* const kNoDecimals = "Il campo non accetta decimali";

namespace {

// How many digits go before the point: a minus sign takes one of their
// places, and the word says so.
// A one-place field the sign fills takes no digit before the point.
std::string wholeDigitsText(int places, bool sign) {
    // Five places with a sign leave 4 ("cifre"), two with a sign leave 1 ("cifra"), and one with a
    // sign leaves 0 and takes the other wording.
    const int n = std::max(0, places - (sign ? 1 : 0));
    if (n == 0) return std::string("non accetta cifre prima della virgola") + (sign ? " con il segno meno" : "");
    return "accetta al massimo " + std::to_string(n) + (n == 1 ? " cifra" : " cifre") + " prima della virgola" +
           (sign ? " con il segno meno" : "");
}

} // namespace

// A number is full in two ways: before the point is typed the whole digits are used up, afterwards
// the decimals are. The message names the limit that was met.
std::string numberFullText(const Get& g) {
    if (!g.pointTyped()) return "Il campo " + wholeDigitsText(g.integerDigits(), g.signTyped());
    return decimalsText(g.decimals());
}

std::string overflowText(const Get& g) { return overflowText(g.integerDigits(), g.signTyped()); }

std::string overflowText(int places, bool sign) {
    return "Valore troppo grande: il campo " + wholeDigitsText(places, sign);
}

std::string decimalsText(int decimals) {
    if (decimals <= 0) return kNoDecimals;
    return "Il campo accetta al massimo " + std::to_string(decimals) + (decimals == 1 ? " decimale" : " decimali");
}

int caretShape(const Get& g) {
    if (g.buffer().empty() || g.clearPending()) return 0;
    return readSetting(ReadSet::Insert) ? 3 : 1;
}

// Works on a copy of the list, because reading a variable runs its get function, which could start
// a read and replace the status's list. The focused field is passed over since its buffer holds an
// edit in progress.
void redrawChanged() {
    const GetList list = readStatus().getList;
    for (const GetPtr& f : list) {
        if (!f || f->hasFocus() || hasTag(*f, "_pwd")) continue;
        try {
            if (f->stale()) f->updateBuffer();
        } catch (const std::exception&) {
            // A field whose table has gone keeps what it shows.
        }
    }
}

ReadStatus& readStatus() {
    static ReadStatus s = [] { ReadStatus r; r.initClass(); return r; }();
    return s;
}

std::string GetVarName(const Get& g) { return base::Upper(g.name()); }

void setEventReader(ReaderBlock reader) { eventReader() = std::move(reader); }

// The assignment resets every member, so useAppEvent has to be set after it. With it on, READMODAL
// prefers the installed event reader to GETREADER.
void ReadStatus::initClass() {
    *this = ReadStatus();
    useAppEvent = true;
}

// Stacks the running read's state and starts a clean one. Because killRead is part of the record,
// a kill inside a nested read ends that read and not the one around it. getList is copied and
// stays in place until READMODAL sets the new list.
void ReadStatus::save() {
    lastStatus.push_back(Saved{killRead, hitTop, hitBottom, getList, activeGet, lastActiveGet, lastExitState,
                               thisPos, lastPos, procName, procLine, readVar});
    // updated is cleared here but is not in the saved record, so after a nested read it holds that
    // read's result. This is why the code around validation blocks and hot keys keeps its own copy
    // and puts it back.
    updated = killRead = hitTop = hitBottom = false;
    lastExitState = nextPos = thisPos = lastPos = procLine = 0;
    procName.clear();
    readVar.clear();
    activeGet.reset();
    lastActiveGet.reset();
}

// Takes back the latest saved state, so calls must pair with save in reverse order. With nothing
// saved it leaves the status alone.
void ReadStatus::restore() {
    if (lastStatus.empty()) return;
    Saved s = std::move(lastStatus.back());
    lastStatus.pop_back();
    killRead = s.lKillRead;
    hitTop = s.lHitTop;
    hitBottom = s.lHitBottom;
    lastExitState = s.nLastExitState;
    procName = std::move(s.cProcName);
    readVar = std::move(s.cReadVar);
    procLine = s.nProcLine;
    getList = std::move(s.aGetList);
    lastPos = s.nLastPos;
    thisPos = s.nThisPos;
    activeGet = std::move(s.oActiveGet);
    lastActiveGet = std::move(s.oLastActiveGet);
}

// Turns the exit state of the field just left into the next position, 0 meaning the read is over.
// Without an argument it goes on from thisPos; READMODAL passes one for the start. Start position
// 0 counts as a Down from above the list, so it gives field 1.
void ReadStatus::settle(std::optional<int> nPosArg) {
    const int size = static_cast<int>(getList.size());
    int nPos = nPosArg.value_or(0);
    if (!nPosArg || nPos < 1 || (nPos > lastPos && lastPos > 0)) nPos = thisPos;
    if (nPos > size) nPos = 0;  // a start outside the list starts at the first field
    int nExit = nPos == 0 ? GE_DOWN : getList[nPos - 1]->exitState;

    if (nExit == GE_ESCAPE || nExit == GE_WRITE) {
        thisPos = 0;
        return;
    }
    if (nExit == GE_WHEN) {
        // Skipped in the direction of the last move; with no move yet, down.
        nExit = lastExitState;
        if (nExit == GE_FOCUS || nExit == GE_NOEXIT) nExit = GE_DOWN;
    } else {
        // lastPos moves only when the field was really entered, not when its pre-validation
        // skipped it. Running off either end therefore returns to the last field the clerk was in,
        // and the end marks are cleared for a new search.
        lastPos = nPos;
        hitTop = hitBottom = false;
    }

    thisPos = nPos;
    switch (nExit) {
    // nextPos is used up by the jump. If a jump from field 2 to 5 is refused by the pre-validation
    // of 5, the repeated GE_JUMP finds 0 and, with Exit off, the read returns to field 2.
    case GE_JUMP: thisPos = nextPos; nextPos = 0; break;
    case GE_UP: --thisPos; break;
    case GE_DOWN:
    case GE_ENTER: ++thisPos; break;
    case GE_TOP: thisPos = 1; hitTop = true; nExit = GE_DOWN; break;
    case GE_BOTTOM: thisPos = size; hitBottom = true; nExit = GE_UP; break;
    // GETACTIVE has put the wanted field in lastActiveGet; one that is not in this list gives 0
    // and is handled as running off the top.
    case GE_FOCUS: {
        thisPos = 0;
        for (int i = 0; i < size; ++i)
            if (getList[i] == lastActiveGet) { thisPos = i + 1; break; }
        break;
    }
    default: break;
    }

    // With Exit off, running off the top turns the search downwards from lastPos. If the bottom
    // was hit already, no field in between accepts the focus, and the read ends instead of
    // bouncing for ever.
    if (thisPos < 1) {
        if (!READEXIT() && !hitBottom) {
            hitTop = true;
            thisPos = lastPos;
            nExit = GE_DOWN;
        } else {
            thisPos = 0;
        }
    } else if (thisPos > size) {
        // Down on field 3 of 3 gives 4, so the read stays on 3 and searches upwards if 3 now
        // refuses entry. Enter is excepted: on the last field it ends the read.
        if (!READEXIT() && nExit != GE_ENTER && !hitTop) {
            hitBottom = true;
            thisPos = lastPos;
            nExit = GE_UP;
        } else {
            thisPos = 0;
        }
    }
    if (thisPos > size) thisPos = 0;
    // Kept as the direction in which the next GE_WHEN goes on skipping.
    lastExitState = nExit;
    if (thisPos != 0) getList[thisPos - 1]->exitState = nExit;
}

// Makes the field settle chose the active one. On the first field of a read there is no earlier
// one, so lastActiveGet becomes the field itself and is not left null.
void ReadStatus::postActiveGet() {
    const GetPtr& at = getList[thisPos - 1];
    if (lastActiveGet != at) lastActiveGet = activeGet;
    activeGet = at;
    readVar = GetVarName(*activeGet);
    if (!lastActiveGet) lastActiveGet = activeGet;
    DISPSCOREBOARD();
}

// In a 20-cell text holding "Rossi", a click on cell 12 gives 6, just past the text, and a click
// on cell 3 gives 3.
int clickedPos(const Get& g, int p) {
    if (g.type() == 'C') return std::min(p, g.textEnd());
    // A blank date is typed from its day, wherever it was clicked.
    if (g.type() == 'D' && g.textEnd() == std::max(1, g.firstEditable())) return g.textEnd();
    return p;
}

// Tries the active field first, then the other fields, then the placeholders that stand for
// browses and memos. A move is only requested through nextPos and GE_JUMP: the active field must
// still pass its post-validation before settle acts on it.
void ReadStatus::LbClick(int nMouseRow, int nMouseCol, event::EventTarget* obj) {
    const int nLen = static_cast<int>(getList.size());
    if (activeGet) {
        const int p = activeGet->posInBuffer(nMouseRow, nMouseCol);
        if (p != 0) {
            // A field drawn fully selected stays so, however often it is
            // clicked: the first key still replaces it. Once typed in, a click
            // puts the caret where it falls; in a text, a click past its end
            // puts it at the end, so that what is typed follows the text and
            // never stands after blanks the clerk did not type.
            if (!activeGet->clearPending()) activeGet->setCursor(clickedPos(*activeGet, p));
            activeGet->display();
            return;
        }
    }
    nextPos = 0;
    for (int i = 0; i < nLen; ++i)
        if (getList[i]->posInBuffer(nMouseRow, nMouseCol) != 0) { nextPos = i + 1; break; }
    if (nextPos != 0) {
        if (activeGet) activeGet->exitState = GE_JUMP;
        return;
    }
    if (obj != static_cast<event::EventTarget*>(window::AppWindow())) {
        // The order of the names decides before the order of the list: with GETMEMO at 2 and
        // GETBROWSE at 5, the click goes to 5.
        for (const char* name : {"GETBROWSE", "GETABROWSE", "GETMEMO"}) {
            for (int i = 0; i < nLen && nextPos == 0; ++i)
                if (getList[i]->name() == name) nextPos = i + 1;
            if (nextPos != 0) break;
        }
        if (nextPos != 0 && activeGet) activeGet->exitState = GE_JUMP;
    }
}

// The event code carries a field position in its last two digits and a key choice in the hundreds.
// E_PICK_LIST + 103 jumps to field 3 and posts F2. Positions above 99 cannot be expressed.
void ReadStatus::UserClick() {
    const int nValue = event::LastAppEvent().code - event::E_PICK_LIST;
    nextPos = nValue % 100;
    if (activeGet) activeGet->exitState = GE_JUMP;
    static const int keys[] = {event::K_ALT_DOWN, event::K_F2, event::K_CTRL_UP, event::K_CTRL_DOWN};
    const int kind = nValue / 100;
    // The key is queued and not applied here, since the jump has not happened yet. A kind outside
    // the table posts nothing.
    if (kind >= 0 && kind < 4) event::PostAppEvent(keys[kind]);
}

// Returns whether an edit was stored. An empty list returns before save, so the surrounding read's
// state is not touched.
bool READMODAL(const GetList& list, int nPos, std::string procName, int procLine) {
    if (list.empty()) {
        cursorBelow();
        return false;
    }
    ReadStatus& s = readStatus();
    s.save();
    // The saved state comes back however the read ends (an error included).
    struct Restore {
        ReadStatus& s;
        ~Restore() { s.restore(); }
    } restore{s};
    s.getList = list;
    s.procName = std::move(procName);
    s.procLine = procLine;
    s.settle(nPos);
    while (s.thisPos != 0) {
        s.postActiveGet();
        // An own pointer keeps the field alive while its reader runs, even if activeGet is changed
        // or cleared meanwhile.
        const GetPtr g = s.activeGet;
        if (g->reader) g->reader(*g);
        else if (s.useAppEvent && eventReader()) eventReader()(*g);
        else GETREADER(*g);
        s.settle();
    }
    cursorBelow();
    return s.updated;
}

// Decides whether the field may be entered and sets its exit state to match. settle left the
// direction of the move there, so it must become GE_NOEXIT or GETREADER's loop would not run at
// all. A killed read wins over the block's answer.
bool GETPREVALIDATE(Get& g) {
    ReadStatus& s = readStatus();
    bool when = true;
    if (g.preBlock) {
        const bool upd = s.updated;
        when = g.preBlock(g);
        g.display();
        DISPSCOREBOARD();
        s.updated = upd;
    }
    if (s.killRead) {
        when = false;
        g.exitState = GE_ESCAPE;
    } else if (!when) {
        g.exitState = GE_WHEN;
    } else {
        g.exitState = GE_NOEXIT;
    }
    return when;
}

// Checks that the typed value can be stored, stores it, then runs postBlock, which therefore finds
// the new value in the variable. Returning false keeps the clerk in the field. Esc and a field
// without the focus pass unchecked.
bool GETPOSTVALIDATE(Get& g) {
    ReadStatus& s = readStatus();
    if (g.exitState == GE_ESCAPE) return true;
    if (!g.hasFocus()) return true;
    if (g.badDate()) {
        g.home();
        badDateNotice(g);
        DISPSCOREBOARD();
        return false;
    }
    // A number typed past its whole digits is refused as a whole, never
    // stored cut to the digits that fit.
    if (g.type() == 'N' && g.overflowed()) {
        notice(overflowText(g));
        g.hold();
        return false;
    }
    // A number its picture lets be typed wider than the table field it is
    // stored in is refused as well, never stored as a field that cannot hold it.
    if (g.type() == 'N' && g.changed()) {
        if (const std::optional<macro::FieldShape> shape = g.shape(); shape && shape->type == 'N' && shape->length > 0) {
            const double v = g.unTransform().number();
            if (base::numericFieldText(v, shape->length, shape->decimals).find('*') != std::string::npos) {
                // A field of length 8 with 2 decimals loses 3 places to the point and decimals,
                // leaving 5 whole digits; without decimals all 8 count.
                const int places = shape->length - (shape->decimals > 0 ? shape->decimals + 1 : 0);
                notice(overflowText(places, v < 0));
                // Marked so that leaving again without retyping is refused by the overflow test
                // above.
                g.markOverflow();
                g.hold();
                return false;
            }
        }
    }
    if (g.changed()) {
        g.assign();
        s.updated = true;
    }
    // Done after the assignment, because it rebuilds the buffer from the variable and clears the
    // changed mark.
    g.reset();
    bool valid = true;
    bool refused = false;
    if (g.postBlock) {
        const bool upd = s.updated;
        if (window::Form* f = g.form()) f->setCursor(g.row(), g.col() + static_cast<int>(g.buffer().size()));
        const base::Value checked = g.varGet();
        valid = g.postBlock(g);
        // Refused as it stands: a value the check put in itself (a blank for
        // a wrong code) is the check's, and stays.
        refused = !valid && g.varGet() == checked;
        g.display();
        DISPSCOREBOARD();
        // The check may have put another value into the variable, so the buffer is taken from it
        // again.
        g.updateBuffer();
        s.updated = upd;
        if (s.killRead) {
            g.exitState = GE_ESCAPE;
            valid = true;
        }
        // What the check computed into other fields shows at once.
        redrawChanged();
    }
    // valid is tested again because a killed read has turned a refusal into a pass after refused
    // was worked out.
    g.setRefused(refused && !valid);
    return valid;
}

// Settles a half-typed edit before other code looks at the variable. An accepted edit counts as an
// update; a refused one is taken back and leaves updated as it was.
void validatePendingEdit(Get& g) {
    ReadStatus& s = readStatus();
    if (!g.changed()) return;
    const int p = g.pos();
    g.assign();
    bool upd = s.updated;
    if (!GETPOSTVALIDATE(g)) {
        // undo restores only the buffer, so assign has to follow to give the variable its focus
        // value back.
        g.undo();
        g.assign();
        g.setRefused(false);
        ringBell();
    } else {
        upd = true;
    }
    g.setCursor(p);
    g.display();
    s.updated = upd;
}

// The pending edit is validated first, so the action finds either an accepted value or the focus
// value. Afterwards the field is refreshed from its variable, which the action may have changed.
void GETDOSETKEY(const std::function<void()>& action, Get& g) {
    ReadStatus& s = readStatus();
    validatePendingEdit(g);
    const bool upd = s.updated;
    if (action) action();
    DISPSCOREBOARD();
    g.updateBuffer();
    redrawChanged();
    s.updated = upd;
    if (s.killRead) g.exitState = GE_ESCAPE;
}

GetPtr GETACTIVE() { return readStatus().activeGet; }

// Returns the previously active field in every case. Null clears it, and a focused field takes its
// place at once. Any other field is only requested: the active one is told to leave with GE_FOCUS,
// and settle finds the target through lastActiveGet.
GetPtr GETACTIVE(const GetPtr& g) {
    ReadStatus& s = readStatus();
    GetPtr old = s.activeGet;
    if (!g) {
        s.activeGet.reset();
    } else if (g->hasFocus()) {
        s.activeGet = g;
    } else if (s.activeGet) {
        s.activeGet->exitState = GE_FOCUS;
        s.lastActiveGet = g;
    }
    return old;
}

void clearActive() { readStatus().activeGet.reset(); }

bool UPDATED() { return readStatus().updated; }

// Returns the value before the call, also when it sets a new one; without an argument it only
// reads. The READ functions below work the same way.
bool READEXIT(std::optional<bool> lNew) {
    return lNew ? setReadSetting(ReadSet::Exit, *lNew) : readSetting(ReadSet::Exit);
}

bool READINSERT(std::optional<bool> lNew) {
    return lNew ? setReadSetting(ReadSet::Insert, *lNew) : readSetting(ReadSet::Insert);
}

bool READKILL(std::optional<bool> lNew) {
    ReadStatus& s = readStatus();
    const bool old = s.killRead;
    if (lNew) s.killRead = *lNew;
    return old;
}

bool READUPDATED(std::optional<bool> lNew) {
    ReadStatus& s = readStatus();
    const bool old = s.updated;
    if (lNew) s.updated = *lNew;
    return old;
}

std::string READVAR(std::optional<std::string> cNew) {
    ReadStatus& s = readStatus();
    std::string old = s.readVar;
    if (cNew) s.readVar = std::move(*cNew);
    return old;
}

// Sets the caret again after blocks and actions, which may have left another shape on the form.
void DISPSCOREBOARD() {
    const GetPtr& g = readStatus().activeGet;
    if (g && g->hasFocus() && g->form()) g->form()->setCursorShape(caretShape(*g));
}

// Moves and commands are tried first; false means that neither function took the key.
bool applyEditKey(Get& g, int key) { return applyMoveKey(g, key) || typeChar(g, key); }

// True means the key was consumed, even if nothing happened. Leaving keys set exitState and
// return; validation follows in the reader.
bool applyMoveKey(Get& g, int key) {
    using namespace event;
    switch (key) {
    case K_ESC:
        // With Escape off the key is swallowed, and the edit and the focus stay.
        if (readSetting(ReadSet::Escape)) {
            g.drop();
            g.exitState = GE_ESCAPE;
        }
        return true;
    case K_PGUP:
    case K_PGDN:
    case K_CTRL_W: g.exitState = GE_WRITE; return true;
    case K_UP:
    case K_SH_TAB: g.exitState = GE_UP; return true;
    case K_DOWN:
    case K_TAB: g.exitState = GE_DOWN; return true;
    case K_ENTER: g.exitState = GE_ENTER; return true;
    case K_CTRL_HOME: g.exitState = GE_TOP; return true;
    case K_CTRL_END: g.exitState = GE_BOTTOM; return true;
    case K_RIGHT: g.right(); return true;
    case K_CTRL_RIGHT: if (g.width() != 0) g.wordRight(); return true;
    case K_LEFT: g.left(); return true;
    case K_CTRL_LEFT: if (g.width() != 0) g.wordLeft(); return true;
    case K_HOME: g.home(); return true;
    case K_END: g.end(); return true;
    case K_INS: {
        const bool on = !readSetting(ReadSet::Insert);
        setReadSetting(ReadSet::Insert, on);
        // Set directly because DISPSCOREBOARD acts on the active field, and g may be another one.
        if (g.form()) g.form()->setCursorShape(caretShape(g));
        DISPSCOREBOARD();
        return true;
    }
    case K_BS: g.backSpace(); return true;
    case K_DEL: g.del(); return true;
    case K_CTRL_T: g.delWordRight(); return true;
    case K_CTRL_Y: g.delEnd(); return true;
    case K_CTRL_BS: g.delWordLeft(); return true;
    case K_CTRL_U: g.undo(); return true;
    default: return false;
    }
}

bool typeChar(Get& g, int key) {
    if (key < 32 || key > 255) return false;
    const char c = static_cast<char>(key);
    if (g.type() == 'N' && (c == '.' || c == ',')) {
        // Clearing first makes a point typed on a fresh number start from a blank field; otherwise
        // the old whole digits would stay in front of it.
        g.condClear();
        g.toDecPos();
        if (g.numberFull()) notice(kNoDecimals);
        return true;
    }
    // A number with no room left refuses the character with a word: it is
    // never typed over the last digit nor carried into the next field.
    if (g.type() == 'N' && g.numberFull()) {
        // In "999.99" the 4 of "1234" is refused and 123 stays shown. The mark makes
        // GETPOSTVALIDATE refuse that shortened number.
        if (!g.pointTyped() && c >= '0' && c <= '9') g.markOverflow();
        notice(numberFullText(g));
        return true;
    }
    // A field tagged "_full" keeps the focus once full: a character it has no
    // room for is refused, never typed over its last one or into the next field.
    const bool keepFull = hasTag(g, "_full");
    if (keepFull && g.typeOut()) {
        ringBell();
        return true;
    }
    if (readSetting(ReadSet::Insert)) g.insert(c);
    else g.overstrike(c);
    if (g.typeOut()) {
        ringBell();
        // With Confirm off a filled field leaves as if Enter had been pressed, so filling the last
        // field ends the read.
        if (!readSetting(ReadSet::Confirm) && !keepFull) g.exitState = GE_ENTER;
    }
    return true;
}

void GETAPPLYKEY(Get& g, int key) {
    if (event::Action a = event::hotKeys().find(key))
        GETDOSETKEY([&] { a({}, {}, nullptr); }, g);
    applyEditKey(g, key);
    // Tested last, so that a killed read overrides whatever exit state the key has set.
    if (readStatus().killRead) g.exitState = GE_ESCAPE;
}

// Reads one field from entry to exit. A refused entry returns before the focus is taken, with the
// exit state already set for settle.
void GETREADER(Get& g) {
    if (!GETPREVALIDATE(g)) return;
    g.setFocus();
    while (g.exitState == GE_NOEXIT) {
        // A field that reports typeOut as soon as it has the focus is left as if by Enter, without
        // waiting for a key.
        if (g.typeOut()) g.exitState = GE_ENTER;
        while (g.exitState == GE_NOEXIT) GETAPPLYKEY(g, event::Inkey(0));
        if (!GETPOSTVALIDATE(g)) {
            // Clearing the exit state sends the loop back to the keys; hold also drops typeOut,
            // which would otherwise make the field leave again at once.
            g.exitState = GE_NOEXIT;
            g.hold();
        }
    }
    g.killFocus();
}

} // namespace get
