#include "platform/window/toolkit.hpp"

#include "platform/window/backend.hpp"
#include "platform/event/codes.hpp"
#include "platform/window/form.hpp"

namespace window {

namespace {

class DesktopWindow : public Window {
public:
    DesktopWindow() : Window(nullptr, {}) {}
    Kind kind() const override { return Kind::Desktop; }
};

struct State {
    Window* current = nullptr;
    Window* focus = nullptr;
};

State& state() {
    static State* s = new State;
    return *s;
}

} // namespace

Window& Desktop() {
    // Made on first use and never destroyed, so windows outliving main() are safe.
    static DesktopWindow* desk = new DesktopWindow;
    Size s = backend().desktopSize();
    if (desk->size() != s) desk->setRect({0, 0, s.w, s.h});
    return *desk;
}

Size DesktopSize() { return backend().desktopSize(); }

namespace {

Window* findIn(Window& w, std::uint64_t serial) {
    if (w.serial() == serial) return &w;
    for (const auto& c : w.children())
        if (Window* found = findIn(*c, serial)) return found;
    return nullptr;
}

} // namespace

Window* FindWindow(std::uint64_t serial) { return serial ? findIn(Desktop(), serial) : nullptr; }

Window* SetAppWindow(Window* w) {
    Window* old = state().current;
    state().current = w;
    return old;
}

Window* AppWindow() { return state().current; }

Window* SetAppFocus(Window* w) {
    State& s = state();
    Window* old = s.focus;
    s.focus = w;
    if (old && old != w) old->changed(Change::Focus);
    if (w) w->changed(Change::Focus);
    return old;
}

Window* AppFocus() { return state().focus; }

FocusState SaveFocus() { return {state().current, state().focus}; }

void RestoreFocus(const FocusState& s) {
    SetAppWindow(s.window);
    SetAppFocus(s.focus);
}

int MaxRow() {
    Window* w = AppWindow();
    return w && w->kind() == Kind::Form ? static_cast<Form*>(w)->MaxRow() : 0;
}

int MaxCol() {
    Window* w = AppWindow();
    return w && w->kind() == Kind::Form ? static_cast<Form*>(w)->MaxCol() : 0;
}

void forgetWindow(Window* w) {
    State& s = state();
    if (s.current == w) s.current = nullptr;
    if (s.focus == w) s.focus = nullptr;
}

} // namespace window

namespace window {

event::Event KeyEvent(int key) {
    Window* focus = AppFocus();
    if (focus && (focus->kind() == Kind::Mle || focus->kind() == Kind::Browse))
        return {event::E_KEYBOARD, key, {}, focus};
    Window* target = focus ? focus->form() : nullptr;
    if (!target) target = AppWindow();
    return {key, {}, {}, target};
}

} // namespace window
