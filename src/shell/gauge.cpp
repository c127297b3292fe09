// The progress display of long operations (Gauge2).
#include "shell/gauge.hpp"

#include <algorithm>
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
    std::string oldColor;         // colours of the window current at opening
    window::Form* target = nullptr;          // where the log is written
    window::StaticText* progress = nullptr;  // oProgress, window mode only
    int logBottom = 0;
};

// The gauge, which counts as closed once its window has gone (closed by
// someone else's form handling, or a main window built again).
GaugeState& state() {
    static GaugeState s;
    if (s.open && s.target) {
        const auto& top = window::Desktop().children();
        if (std::none_of(top.begin(), top.end(), [](const auto& w) { return w.get() == s.target; })) s = GaugeState{};
    }
    return s;
}

void addLine(std::string_view text) {
    GaugeState& g = state();
    window::Form* f = g.target;
    if (!f) return;
    for (int r = kLogTop; r < g.logBottom; ++r) {
        const std::string& below = f->cellRow(r + 1);
        f->writeAt(r, 1, below.size() > 1 ? below.substr(1, kLogCols) : std::string());
    }
    f->writeAt(g.logBottom, 1, base::Padr(base::Padc(text, kGaugeLine), kLogCols));
}

void writeNote(std::string_view note) {
    window::Form* f = state().target;
    if (!f) return;
    f->writeAt(1, 1, base::Padr(note, kGaugeLine));
    f->writeAt(2, 1, base::Replicate("-", kGaugeLine));
}

void clearRows(int from, int to) {
    window::Form* f = state().target;
    if (!f) return;
    for (int r = from; r <= to; ++r) f->writeAt(r, 1, base::Space(kLogCols));
}

void openGauge(std::string_view title, std::string_view note) {
    GaugeState& g = state();
    g.open = true;
    g.windowMode = presentationLoaded();
    window::Form* caller = ui::currentForm();
    g.oldColor = caller ? caller->colorSet() : std::string();
    g.progress = nullptr;
    if (g.windowMode) {
        ui::GForm(title, 22, 61, "D");
        window::Form* f = ui::currentForm();
        g.target = f;
        if (!f) return;
        f->setColorSet("N/W*");
        const int bottom = f->MaxRow() - 2, right = f->MaxCol() - 1;
        ui::G_Frame(bottom, 1, bottom, right, 3);
        ui::G_Frame(bottom, 1, bottom, right, 0);
        g.logBottom = bottom;
        writeNote(note);
        const double fw = f->cellWidth(), fh = f->cellHeight();
        g.progress = f->add<window::StaticText>(window::Rect{2 * fw, 0.5 * fh, kGaugeLine * fw, 1.2 * fh});
        g.progress->hide();
        f->setPointer(window::Pointer::Wait);
    } else {
        window::Form* f = caller;
        g.target = f;
        if (!f) return;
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

} // namespace

bool Gauge2() {
    GaugeState& g = state();
    if (!g.open) return true;
    g.open = false;
    addLine(base::Replicate("=", kGaugeLine));
    addLine("Caricamento...");
    event::Inkey(1.0);
    if (g.target) {
        g.target->clearCells();
        g.target->setCursor(0, 0);
    }
    if (g.windowMode) ui::GForm();
    if (window::Form* f = ui::currentForm(); f && !g.oldColor.empty()) f->setColorSet(g.oldColor);
    g = GaugeState{};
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
    GaugeState& g = state();
    if (g.windowMode && g.progress) {
        g.progress->setCaption(std::string(cProgress));
        g.progress->show();
    }
    return true;
}

bool gaugeOpen() { return state().open; }

} // namespace shell
