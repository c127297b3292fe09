// The main window: splash, menu bar, desktop and status bar.
#include "shell/desktop.hpp"

#include <cmath>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/form.hpp"
#include "platform/window/pres_space.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/toolkit_settings.hpp"

namespace shell {
namespace {

// Not owned here: the window lives among the children of window::Desktop(), so read it through
// mainWindow(), which checks that it is still there.
window::Form* theMain = nullptr;

// A variable that is missing or holds no text counts as empty, so the splash falls back to picture
// 1 and the title just lacks that part.
std::string textSetting(std::string_view name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// Waits, keeping the screen alive; what the user types meanwhile stays in the
// queue, in its order, for the screens after the splash.
void pause(double seconds) {
    event::Clock& clock = event::clock();
    const double until = clock.now() + seconds;
    std::vector<event::Event> kept;
    // The time left is taken from a fixed deadline, so events do not lengthen the wait: in a pause
    // of 2 seconds, an event after 0.5 leaves 1.5.
    for (double left = seconds; left > 0; left = until - clock.now()) {
        event::Event e = event::AppEvent(left);
        if (e.code) kept.push_back(std::move(e));
    }
    // Put back only after the loop; posted inside it, an event would be fetched again at once and
    // the loop would spin until the deadline.
    for (auto& e : kept) event::PostAppEvent(e.code, std::move(e.mp1), std::move(e.mp2), e.target);
}

} // namespace

int splashPicture(std::string_view product) { return product == "Quivo Lite" ? 2 : 1; }

void drawPicture(window::PresSpace& ps, int resourceId, const window::Rect& target) {
    if (auto bm = window::Bitmap::resource(resourceId)) {
        ps.bitmap(*bm, target);
        return;
    }
    // The setter hands back the previous colour, which is restored after the frame so that later
    // drawing is unaffected.
    const window::Color line = ps.setLineColor(window::Color::index(8));
    ps.box({target.x, target.y}, {target.right() - 1, target.top() - 1}, window::FillMode::Outline);
    ps.setLineColor(line);
}

window::Form* Desktop(double splashSeconds) {
    const window::Size screen = window::DesktopSize();
    const double W = screen.w, H = screen.h;
    window::FormSetup s;
    s.rows = 24;
    s.cols = 64;
    // 512 x 384 is 64 columns of 8 by 24 rows of 16 pixels. On a 1920 x 1080 screen the corner is
    // at 704, 348; floor keeps it on a whole pixel when the difference is odd.
    s.pos = {std::floor((W - 512) / 2), std::floor((H - 384) / 2)};
    s.titleBar = false;
    s.border = window::Border::None;
    s.sysMenu = false;
    window::Form* f = window::CreateForm(s);
    theMain = f;
    window::SetAppWindow(f);
    window::SetAppFocus(f);
    f->toFront();

    // The picture is lower than the window: the band above it is painted, as
    // a text window's black background, not left blank.
    window::PresSpace& ps = f->ps();
    ps.setColor(window::Color::black(), window::Color::black());
    ps.box({0, 0}, {f->size().w, f->size().h}, window::FillMode::Fill);
    drawPicture(ps, splashPicture(textSetting("sys_prog")), {0, 0, 512, 336});
    // With zero or less the picture is still drawn, but the main window follows without a wait.
    if (splashSeconds > 0) pause(splashSeconds);

    // The same window becomes the main window, sized to the screen.
    const int R = static_cast<int>((H - 68) / 16);
    const double Y = H - R * 16 - 40;
    f->setTitle(textSetting("sys_prog") + " v." + textSetting("sys_version") + " - by " + textSetting("sys_brand"));
    f->setBorder(window::Border::Dialog);
    f->setTitleBar(true);
    f->configure(R - 1, static_cast<int>(W / 8) - 1, 8, 16);
    f->setPos({0, Y});
    f->setCloseAction([] {
        // Looked up by name at each close request; while no such function is registered, the
        // request does nothing here.
        if (macro::functionExists("AppQuit")) macro::callFunction("AppQuit");
    });
    window::SetAppWindow(f);
    window::SetAppFocus(f);
    f->toFront();

    f->setColorSet(ui::defColor());
    clearDesktop(*f);
    f->setPointer(window::Pointer::Arrow);
    f->setCargo(base::Array{std::string("index"), std::string(), std::string()});
    return f;
}

// Needs Desktop() to have run, else it returns nullptr and sets no panels. Each call adds another
// bar to the main window.
window::Form* StatusBar() {
    window::Form* main = mainWindow();
    if (!main) return nullptr;
    const double W = main->size().w;
    const window::Font label = window::parseCompoundFont("8.Helv");
    auto* bar = main->add<window::StaticText>(window::Rect{0, 0, W, ui::kStatusBarHeight}, window::StaticType::RaisedBox);
    bar->setColors(window::Color::system(-18), window::Color::system(-25));
    // Builds a recessed box in the bar and a label inside it, and returns the label, since that is
    // what receives the text. The label starts at 0, 0 because its place is relative to the box.
    auto panel = [&](double x, double w) {
        auto* box = bar->add<window::StaticText>(window::Rect{x, 2, w, 14}, window::StaticType::RecessedBox);
        box->setColors(window::Color::system(-18), window::Color::system(-25));
        auto* text = box->add<window::StaticText>(window::Rect{0, 0, w, 14}, window::StaticType::Text, " ");
        text->setColors(window::Color::system(-18), window::Color::system(-25), true);
        text->setFont(label);
        text->setAlign(window::HAlign::Left, window::VAlign::Half);
        return text;
    };
    ui::StatusPanels panels;
    panels.main = main;
    panels.user = panel(2, 98);
    panels.info = panel(100, W - 260);
    panels.company = panel(W - 200, 198);
    ui::setSysWindow(panels);
    return main;
}

void clearDesktop(window::Form& f) {
    f.clearCells();
    const window::CellColors standard = window::parseColorSet(ui::defColor()).at(0);
    window::PresSpace& ps = f.ps();
    // The previous fill colour is kept and put back after the box, as callers go on drawing in the
    // same space.
    const window::Color fill = ps.setFillColor(window::Color::rgb(standard.bg));
    ps.box({0, 0}, {f.size().w, f.size().h}, window::FillMode::Fill);
    ps.setFillColor(fill);
    f.setCursor(0, 0);
}

window::Form* mainWindow() {
    // Only addresses are compared, so a window already destroyed is never dereferenced; once it is
    // not found, the pointer is forgotten.
    for (const auto& w : window::Desktop().children())
        if (w.get() == theMain) return theMain;
    return theMain = nullptr;
}

} // namespace shell
