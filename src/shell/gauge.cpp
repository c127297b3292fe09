// The progress display of long operations (Gauge2).
#include "shell/gauge.hpp"

#include <cstdint>
#include <exception>
#include <string>

#include "platform/base/strings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/shell_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"

namespace shell {
namespace {

constexpr std::string_view kDefaultNote = "Attivita'...";
constexpr int kLogTop = 3;     // first row of the scrolling log
constexpr int kLogCols = 59;   // columns 1 to 59 scroll

struct GaugeState {
    bool open = false;            // lGauge
    bool windowMode = false;
    std::uint64_t id = 0;         // this opening's number (GaugeGuard)
    std::string oldColor;         // colours of the window current at opening
    std::uint64_t target = 0;     // serial of the window the log is written in
    std::uint64_t progress = 0;   // serial of oProgress, window mode only
    int logBottom = 0;
};

std::uint64_t lastId = 0;

// The gauge, which counts as closed once its window has gone (closed by
// someone else's form handling, or a main window built again). Its windows
// are known by their serials, never reused, so a later window made where a
// destroyed one was is never taken for it.
GaugeState& state() {
    static GaugeState s;
    if (s.open && s.target && !window::FindWindow(s.target)) s = GaugeState{};
    return s;
}

window::Form* targetForm() {
    window::Window* w = window::FindWindow(state().target);
    return w && w->kind() == window::Kind::Form ? static_cast<window::Form*>(w) : nullptr;
}

window::StaticText* progressText() {
    window::Window* w = window::FindWindow(state().progress);
    return w && w->kind() == window::Kind::Static ? static_cast<window::StaticText*>(w) : nullptr;
}

void addLine(std::string_view text) {
    const GaugeState& g = state();
    window::Form* f = targetForm();
    if (!f) return;
    for (int r = kLogTop; r < g.logBottom; ++r) {
        const std::string& below = f->cellRow(r + 1);
        f->writeAt(r, 1, below.size() > 1 ? below.substr(1, kLogCols) : std::string());
    }
    f->writeAt(g.logBottom, 1, base::Padr(base::Padc(text, kGaugeLine), kLogCols));
}

void writeNote(std::string_view note) {
    window::Form* f = targetForm();
    if (!f) return;
    f->writeAt(1, 1, base::Padr(note, kGaugeLine));
    f->writeAt(2, 1, base::Replicate("-", kGaugeLine));
}

void clearRows(int from, int to) {
    window::Form* f = targetForm();
    if (!f) return;
    for (int r = from; r <= to; ++r) f->writeAt(r, 1, base::Space(kLogCols));
}

void openGauge(std::string_view title, std::string_view note) {
    GaugeState& g = state();
    g = GaugeState{};
    g.open = true;
    g.id = ++lastId;
    g.windowMode = presentationLoaded();
    window::Form* caller = ui::currentForm();
    g.oldColor = caller ? caller->colorSet() : std::string();
    if (g.windowMode) {
        ui::GForm(title, 22, 61, "D");
        window::Form* f = ui::currentForm();
        if (!f) return;
        g.target = f->serial();
        f->setColorSet("N/W*");
        const int bottom = f->MaxRow() - 2, right = f->MaxCol() - 1;
        ui::G_Frame(bottom, 1, bottom, right, 3);
        ui::G_Frame(bottom, 1, bottom, right, 0);
        g.logBottom = bottom;
        writeNote(note);
        const double fw = f->cellWidth(), fh = f->cellHeight();
        window::StaticText* progress =
            f->add<window::StaticText>(window::Rect{2 * fw, 0.5 * fh, kGaugeLine * fw, 1.2 * fh});
        progress->hide();
        g.progress = progress->serial();
        f->setPointer(window::Pointer::Wait);
    } else {
        window::Form* f = caller;
        if (!f) return;
        g.target = f->serial();
        f->setColorSet("W/N*");
        g.logBottom = f->MaxRow() - 2;
        clearRows(1, g.logBottom);
        addLine(title);
        addLine(base::Replicate("=", kGaugeLine));
    }
}

// The gauge opened by this call, or the line added to the open one.
void openOrAdd(std::string_view text, std::optional<std::string_view> note) {
    const std::string_view n = note.value_or(kDefaultNote);
    if (state().open) addLine(text);
    else openGauge(text, n);
}

// Closes the open gauge; `quiet` leaves out the closing lines and the pause
// (an error is on its way to the user).
void closeGauge(bool quiet) {
    GaugeState& g = state();
    if (!g.open) return;
    if (!quiet) {
        addLine(base::Replicate("=", kGaugeLine));
        addLine("Caricamento...");
        event::Inkey(1.0);
    }
    window::Form* f = targetForm();
    if (f) {
        f->clearCells();
        f->setCursor(0, 0);
    }
    // The gauge's own window only: a form opened over it and left is not
    // taken for it.
    if (g.windowMode && f && ui::topForm() == f) ui::GForm();
    if (window::Form* cur = ui::currentForm(); cur && !g.oldColor.empty()) cur->setColorSet(g.oldColor);
    g = GaugeState{};
}

} // namespace

bool Gauge2() {
    closeGauge(false);
    return true;
}

bool Gauge2(std::string_view cTesto) {
    openOrAdd(cTesto, std::nullopt);
    return true;
}

bool Gauge2(std::string_view cTesto, std::optional<std::string_view> cNote) {
    openOrAdd(cTesto, cNote);
    if (state().windowMode) {
        clearRows(1, 2);
        writeNote(cNote.value_or(kDefaultNote));
    }
    return true;
}

bool Gauge2(std::string_view cTesto, std::optional<std::string_view> cNote, std::string_view cProgress) {
    openOrAdd(cTesto, cNote);
    if (window::StaticText* progress = state().windowMode ? progressText() : nullptr) {
        progress->setCaption(std::string(cProgress));
        progress->show();
    }
    return true;
}

bool gaugeOpen() { return state().open; }

GaugeGuard::GaugeGuard() : before_(lastId), exceptions_(std::uncaught_exceptions()) {}

GaugeGuard::GaugeGuard(std::string_view title, std::optional<std::string_view> note) : GaugeGuard() {
    if (note) Gauge2(title, note);
    else Gauge2(title);
}

GaugeGuard::GaugeGuard(std::string_view title, std::optional<std::string_view> note, std::string_view progress)
    : GaugeGuard() {
    Gauge2(title, note, progress);
}

GaugeGuard::~GaugeGuard() {
    if (openedHere()) closeGauge(std::uncaught_exceptions() > exceptions_);
}

void GaugeGuard::close() {
    if (openedHere()) closeGauge(false);
}

bool GaugeGuard::openedHere() const {
    const GaugeState& g = state();
    return g.open && g.id > before_;
}

} // namespace shell
