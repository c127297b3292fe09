#include "shell/log_add.hpp"

#include <algorithm>

#include "platform/base/date.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/computer_time.hpp"
#include "shell/shell_settings.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/view_only.hpp"

namespace shell {
namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr int kLogCols = 42;       // width of the log window in cells
constexpr double kCellW = 8, kCellH = 16;

// The mark the log window carries among the main window's children.
const base::Value& logMark() {
    static const base::Value mark(std::string("LOG"));
    return mark;
}

window::Form* mainForm() {
    window::Window* w = ui::sysWindow().main;
    return w && w->kind() == window::Kind::Form ? static_cast<window::Form*>(w) : nullptr;
}

// The log window of the current main window (a main window built again has
// none). Looked up by its mark each time rather than kept by address: a
// window made later at the address of a destroyed log window is not taken
// for it.
window::Mle* liveLogWindow() {
    window::Window* main = ui::sysWindow().main;
    if (!main) return nullptr;
    for (const auto& k : main->children())
        if (k->kind() == window::Kind::Mle && k->cargo() == logMark()) return static_cast<window::Mle*>(k.get());
    return nullptr;
}

void setText(std::string text) {
    macro::setPublic("cNpad", text);
    if (window::Mle* box = liveLogWindow()) box->setText(std::move(text));
}

window::Rect logRect(const window::Form& main) {
    const int t = sysTitle();
    return {(main.MaxCol() - kLogCols - 1) * kCellW, (2 + 3 * t) * kCellH, kLogCols * kCellW,
            (main.MaxRow() - 2 - 3 * t) * kCellH};
}

void writeFileLine(const std::string& text) {
    table::KeepArea keep;
    // The log is the session's own note, written for a user who may only look too.
    const ui::SessionNote note;
    if (table::WorkArea* log = table::area("LOGFILE"); log && ui::lookOnlyRunning() && log->readOnly()) {
        table::select("LOGFILE");
        table::closeArea();
    }
    if (ui::GSelect("LOGFILE") && ui::NetFunz("APPEND BLANK")) {
        table::WorkArea& wa = *table::current();
        wa.fieldPut("DATA", base::Date::today());
        wa.fieldPut("ORA", base::Left(computerTime(), 5));
        wa.fieldPut("CHI", sysUtnrOrBlank());
        wa.fieldPut("COSA", text);
        wa.unlock(wa.recNo());
    }
}

// The text of a logged value: its display form; a list shows its elements
// between braces, a code block its source.
std::string lineOf(const base::Value& v, bool inList = false) {
    switch (v.type()) {
    case base::Type::Nil: return inList ? "NIL" : " ";
    case base::Type::Array: {
        std::string s = "{";
        for (std::size_t i = 0; i < v.array().size(); ++i) s += (i ? ", " : "") + lineOf(v.array()[i], true);
        return s + "}";
    }
    case base::Type::Block: return v.block()->text().empty() ? "{||...}" : v.block()->text();
    default: return inList ? base::Alltrim(base::Transform(v, "")) : base::Transform(v, "");
    }
}

} // namespace

bool LogAdd(const base::Value& cTesto, bool lLogFile) {
    window::Window* previous = window::AppWindow();
    if (window::Window* main = ui::sysWindow().main) window::SetAppWindow(main);
    const std::string text = lineOf(cTesto);
    if (sysLogScr() == 1) {
        window::Mle* box = liveLogWindow();
        setText(text + std::string(CRLF) + (box ? box->text() : logText()));
    }
    if (lLogFile && sysLogFile() == 1) writeFileLine(text);
    window::SetAppWindow(previous);
    return true;
}

void placeLogWindow() {
    window::Form* main = mainForm();
    window::Mle* box = liveLogWindow();
    if (sysLogScr() != 1 || !main) {
        if (box) box->destroy();
        return;
    }
    if (box) {
        box->setRect(logRect(*main));
        return;
    }
    box = main->add<window::Mle>(logRect(*main));
    box->setOptions(true, true, false, false, true);
    box->setColors(window::Color::fromNumber(8), window::Color::fromNumber(0));
    window::Font font;
    font.family = window::kConsoleFont;
    font.points = 12;
    box->setFont(font);
    box->setCargo(logMark());
    setText("Finestra di LOG." + std::string(CRLF));
}

window::Mle* logWindow() { return liveLogWindow(); }

std::string logText() {
    const base::Value* v = macro::findPublic("cNpad");
    return v && v->isText() ? v->text() : std::string();
}

} // namespace shell
