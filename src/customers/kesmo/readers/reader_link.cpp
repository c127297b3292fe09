/*
 * Runs the window in which barcodes arrive from a serial reader or from the keyboard. open() takes
 * the configured device, opens its port and draws the form; the caller then repeats cycle(), which
 * yields at most one code or a request to leave, and answers through the show and send methods. A
 * port that fails to open does not stop the session, which goes on by keyboard. close() takes down
 * the window and the port and reports scans nobody consumed.
 */
#include "customers/kesmo/readers/reader_link.hpp"

#include <algorithm>

#include "platform/base/code_page.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/places.hpp"
#include "platform/devices/reader_terminal.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/log_add.hpp"
#include "shell/settings_store.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

constexpr double kWait = 0.5;   // seconds: the reader is polled at least this often

std::string textOf(const Value& v) { return v.isText() ? v.text() : std::string(); }
int numberOf(const Value& v, int fallback) { return v.isNumber() ? static_cast<int>(v.number()) : fallback; }

ui::SayStyle console() { return {.sfont = std::string(window::kConsoleFont)}; }

// The key of an event, 0 when it is not one.
int keyOf(const event::Event& e) {
    // A key comes either as the event code itself or, for a keyboard event, as the number in its
    // first parameter.
    if (event::isKey(e.code)) return e.code;
    if (e.code == event::E_KEYBOARD && e.mp1.isNumber()) return static_cast<int>(e.mp1.number());
    return 0;
}

// The range runs over character codes, so it takes digits, letters and the signs between them such
// as ':' and '_', but not a space or '-'. Enter opens an empty field, Ctrl+V one to paste into.
bool startsInput(int key) { return (key >= '0' && key <= 'z') || key == event::K_CTRL_V || key == event::K_ENTER; }

std::string capitalised(std::string s) {
    // The cast keeps accented bytes above 127 from reaching toupper as negative values, which it
    // does not accept.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

} // namespace

// The device path of a COM port: the place chosen in the settings, else the serial device numbered
// one lower, so port 1 gives /dev/ttyS0 and so does port 0. A refused setting returns an empty
// path, with the reason in `refusal` when the caller passed one.
std::string portDevice(int port, std::string* refusal) {
    const std::string key = "com" + std::to_string(port);
    const devices::PlaceChoice place = devices::choosePlace(key, shell::ReadIni("SYSTEM", key));
    if (place.refused()) {
        if (refusal) *refusal = base::utf8ToCp858(place.refusal);
        return {};
    }
    if (place.chosen()) return place.path.string();
    return "/dev/ttyS" + std::to_string(std::max(0, port - 1));
}

// Row `n` counts from 1, and a number outside the table takes the first row. Without a usable
// table, or where a row is short, the defaults of ReaderDevice stand.
ReaderDevice readerDevice(int n) {
    ReaderDevice d;
    const Value* ports = macro::findVariable("sys_aComPort");
    if (!ports || !ports->isArray() || ports->array().empty()) return d;
    const base::Array& rows = ports->array();
    const Value& row = n >= 1 && n <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(n - 1)] : rows[0];
    if (!row.isArray()) return d;
    const base::Array& r = row.array();
    if (r.size() > 0) d.name = textOf(r[0]);
    if (r.size() > 1) d.port = numberOf(r[1], 1);
    if (r.size() > 2) d.baud = numberOf(r[2], 9600);
    if (r.size() > 3) d.prefix = textOf(r[3]);
    return d;
}

int readerRowInForce() {
    const Value* v = macro::findVariable("nComPen");
    return v ? numberOf(*v, 1) : 1;
}

LinkShape standardShape() { return LinkShape{}; }

// Recoding reads two codes, so it has two areas: index 0 on row 3 for the old code and index 1 on
// row 5 for the new one. Otherwise a single area serves to look a code up.
LinkShape recodingShape(bool recode) {
    LinkShape s;
    s.rows = 12;
    if (recode) s.areas = {{3, 14, "Dal BarCode"}, {5, 14, "Al BarCode"}};
    else s.areas = {{3, 14, "Vedi BarCode"}};
    s.panelTop = 7.5;
    s.panelBottom = 10;
    s.okRow = 8.5;
    s.refusalRow1 = 8;
    s.refusalRow2 = 9;
    // Under the message panel, which covers row 8 in this window.
    s.hintRow = 11;
    s.escLeaves = true;
    return s;
}

// The action list is kept by pointer, so it must outlive the link. With a null one, scans of ">"
// and "<" get no special treatment.
ReaderLink::ReaderLink(LinkShape shape, const ActionList* actions) : shape_(std::move(shape)), actions_(actions) {}

ReaderLink::~ReaderLink() { close(); }

bool ReaderLink::portReady() const { return terminal_ && terminal_->ready(); }

void ReaderLink::open() {
    row_ = readerRowInForce();
    device_ = readerDevice(row_);
    // Keys struck before the window opened must not be taken as the start of a code.
    event::ClearTypeahead();
    terminal_ = std::make_unique<devices::ReaderTerminal>(device_.port, device_.prefix);
    std::string refusal;
    const std::string device = portDevice(device_.port, &refusal);
    // After a refused setting the path is empty, and the message then shows the refusal instead of
    // the port's own failure text.
    if (!terminal_->open(device, device_.baud, shape_.flushOnOpen)) {
        const std::string title = terminal_->openFailed() ? "Porta NON aperta" : "Porta NON Inizializzata";
        ui::Msg(title,
                "La porta COM" + std::to_string(device_.port) + " non e' disponibile/funzionante.;" +
                    (refusal.empty() ? capitalised(devices::portFailureText(terminal_->failure())) + "." : refusal) + ";" +
                    "Verificare l'hardware e/o i parametri di configurazione della porta.;;" +
                    "E' comunque possibile inserire i codici a barre via tastiera,;" +
                    "o attraverso lettore emulatore di tastiera via USB",
                "K", "!");
    }
    caller_ = window::AppWindow();
    ui::GForm(std::string_view("BarCode"), shape_.rows, 28, std::string_view("B"));
    form_ = ui::currentForm();
    open_ = true;
    // The fallback is the middle of the 28 columns asked for above: 0 to 27 gives 13.5.
    const double middle = form_ ? form_->MaxCol() / 2.0 : 13.5;
    ui::GSay(1, middle, Value(std::string("LETTURA BARCODE")), {.justy = 0, .sfont = std::string("Impact"), .gr = 24});
    for (const LinkShape::CodeArea& a : shape_.areas) {
        if (!a.label.empty()) ui::labelTo(a.row, a.col - 2, a.label);
        ui::G_Frame(a.row, a.col, 1, 12, ui::defVga());
        ui::G_Frame(a.row, a.col, 1, 12, 0);
    }
    clearPanel();
    ui::GSay(shape_.hintRow, middle, Value(std::string("(Premi Esc per uscire)")), {.justy = 0});
    // Only reader row 1 gets the ready display; close() sends the end display under the same
    // condition.
    if (portReady() && row_ == 1) terminal_->send(terminal_->display().ready());
}

void ReaderLink::clearPanel() {
    const int last = form_ ? form_->MaxCol() : 27;
    ui::Ubarra(shape_.panelTop, 1, shape_.panelBottom, last - 1, true);
}

// One round of the session. Leaving is checked first, then a key that starts a code, and the
// reader is polled only when neither came. A result with no code and no leave means nothing
// happened, and the caller simply calls again.
Cycle ReaderLink::cycle(std::size_t area) {
    Cycle c;
    const event::Event e = event::AppEvent(kWait);
    if (e.code == event::K_ESC || e.code == event::E_CLOSE || keyOf(e) == event::K_ESC) {
        c.leave = true;
        return c;
    }
    if (const int key = keyOf(e); startsInput(key)) {
        c.code = keyboardCode(area, key, c.leave);
        return c;
    }
    // Any other event (a click, another key, none at all) is dropped; the
    // reader is looked at instead.
    if (!portReady()) return c;
    std::optional<std::string> scan = terminal_->poll();
    // Logged before the scan is looked at, so refusals are recorded even in a round that brought
    // no code.
    logRefusals();
    if (!scan) return c;
    // Tested before the length check, which is meant for whole codes, while these commands are a
    // single character.
    if (actions_ && (*scan == ">" || *scan == "<")) {
        cycleAction(*scan == ">");
        return c;
    }
    // A scan is a whole code: any other length is no code of these sessions.
    if (scan->size() != kCodeLength) {
        shell::LogAdd(Value("BarCode: Lettura scartata, lunghezza " + std::to_string(scan->size()) + " invece di " +
                            std::to_string(kCodeLength) + ": " + base::shownText(*scan)),
                      true);
        return c;
    }
    c.code = *scan;
    c.fromReader = true;
    return c;
}

// Reads a code typed in the area's field. Esc returns an empty string, whereas Enter on an
// untouched field returns twelve blanks, so the two can be told apart. The shape must have at
// least one area, since an index too high is brought down to the last.
std::string ReaderLink::keyboardCode(std::size_t area, int firstKey, bool& leave) {
    const LinkShape::CodeArea& a = shape_.areas[std::min(area, shape_.areas.size() - 1)];
    clearPanel();
    if (area > 0) ui::G_Frame(a.row, a.col, 1, 12, 0);
    Value code(std::string(12, ' '));
    get::GetList list;
    get::addGet(list, static_cast<int>(a.row), static_cast<int>(a.col), get::varOf(code), "cBarcode", "@K!");
    // The key that opened the field goes back to the front of the queue, to become its first
    // character. Enter is left out because it would end the field at once.
    if (firstKey != event::K_ENTER) event::PostAppEventFirst(firstKey);
    // A keyboard reader ends its code with Enter: the field waits for it even
    // when the site lets full fields end by themselves, so that Enter never
    // opens a second, empty field.
    const bool confirm = get::setReadSetting(get::ReadSet::Confirm, true);
    const int key = ui::GRead(list, 0);
    // Put back before the key is examined, so that the Esc path restores the site's setting too.
    get::setReadSetting(get::ReadSet::Confirm, confirm);
    if (key == event::K_ESC) {
        // Where Esc does not leave the session it only abandons this field, but a close event
        // leaves in either case.
        leave = shape_.escLeaves || event::LastAppEvent().code == event::E_CLOSE;
        return {};
    }
    return base::Padr(textOf(code), 12);
}

void ReaderLink::logRefusals() {
    for (const std::string& r : terminal_->refusals()) shell::LogAdd(Value("BarCode: " + r), true);
}

// Moves the action one place on or back, wrapping at both ends, and brings the variable, the
// reader's display and any attached field into step.
void ReaderLink::cycleAction(bool forward) {
    const std::vector<std::string>& items = actions_->items;
    if (items.empty()) return;
    const Value* v = macro::findVariable(actions_->variable);
    const std::string current = v ? textOf(*v) : std::string();
    const int n = static_cast<int>(items.size());
    // A current value not found in the list counts as the first item, so going forward from it
    // chooses the second when there are several.
    int i = 1;
    for (int k = 0; k < n; ++k)
        if (items[static_cast<std::size_t>(k)] == current) i = k + 1;
    // Positions count from 1. With three items, forward from 3 gives 3 % 3 + 1 = 1, and back from
    // 1 gives (-1 % 3 + 3) % 3 + 1 = 3; adding n keeps the remainder from being negative.
    const int next = forward ? i % n + 1 : ((i - 2) % n + n) % n + 1;
    const std::string chosen = items[static_cast<std::size_t>(next - 1)];
    macro::assignVariable(actions_->variable, Value(chosen));
    // Needs no port check of its own, as cycle() gets here only with a scan from a ready port.
    terminal_->send(terminal_->display().choice(chosen));
    if (get::Get* g = actions_->field) {
        g->varPut(Value(chosen));
        g->updateBuffer();
        g->display();
    }
}

void ReaderLink::showCode(std::size_t area, const std::string& code) {
    const LinkShape::CodeArea& a = shape_.areas[std::min(area, shape_.areas.size() - 1)];
    ui::G_Frame(a.row, a.col, 1, 12, 0);
    // Into the area's own text cells, in the fixed-pitch font of the cells:
    // it covers what the keyboard field left there, cell for cell.
    if (form_) form_->writeAt(static_cast<int>(a.row), static_cast<int>(a.col), base::Padr(code, 12), 0);
    clearPanel();
}

void ReaderLink::showOk(const std::string& text) {
    ui::GSay(shape_.okRow, 13, Value(text), {.clr = 13, .justy = 0, .sfont = std::string("IMPACT"), .gr = 32});
}

void ReaderLink::showRefusal(const std::string& l1, const std::string& l2) {
    ui::SayStyle s = console();
    s.clr = 3;
    s.justy = 0;
    ui::GSay(shape_.refusalRow1, 13, Value(l1), s);
    ui::GSay(shape_.refusalRow2, 13, Value(l2), s);
}

// Does nothing without a ready port, so callers may answer a code typed at the keyboard the same
// way as a scanned one.
void ReaderLink::sendOk(const std::string& l1, const std::string& l2, const std::string& l3, bool twice) {
    if (portReady()) terminal_->send(terminal_->display().ok(l1, l2, l3, twice));
}

void ReaderLink::sendError(const std::string& l1, const std::string& l2, const std::string& l3,
                           const std::string& l4) {
    if (portReady()) terminal_->send(terminal_->display().error(l1, l2, l3, l4, shape_.errorSignals));
}

// May be called more than once: the flag drops first, so the destructor's call after an explicit
// close, or with no open() before it, returns at once.
void ReaderLink::close() {
    if (!open_) return;
    open_ = false;
    std::vector<std::string> left;
    if (terminal_) {
        // Unread scans are collected while the terminal is still open, and shown only after the
        // window and the port are closed.
        left = terminal_->unread();
        logRefusals();
        if (portReady() && row_ == 1) terminal_->send(terminal_->display().end());
    }
    ui::GForm();
    if (terminal_) terminal_->close();
    if (!left.empty()) {
        std::string lines;
        for (const std::string& s : left) lines += ";" + s;
        ui::Msg("BarCode", "Letture del lettore non elaborate (sessione chiusa):" + lines, "K", "!");
    }
}

} // namespace kesmo::readers
