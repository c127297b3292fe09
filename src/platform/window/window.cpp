#include "platform/window/window.hpp"

#include <algorithm>

#include "platform/window/backend.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"

namespace window {

std::uint64_t Window::nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

Window::~Window() {
    // Children go first, while this window is still whole.
    while (!children_.empty()) children_.pop_back();
    peer_.reset();
    forgetWindow(this);
}

void Window::realize() { peer_ = backend().createPeer(*this); }

void Window::setRect(Rect r) {
    rect_ = r;
    changed(Change::Geometry);
}

Point Window::desktopPos() const {
    Point p = pos();
    for (Window* w = parent_; w && w->kind() != Kind::Desktop; w = w->parent_) {
        p.x += w->rect_.x;
        p.y += w->rect_.y;
    }
    return p;
}

void Window::setVisible(bool v) {
    visible_ = v;
    changed(Change::Visibility);
}

void Window::setFont(Font f) {
    font_ = std::move(f);
    changed(Change::Style);
}

void Window::setColors(Color fg, Color bg, bool transparentBackground) {
    fg_ = fg;
    bg_ = bg;
    transparent_ = transparentBackground;
    changed(Change::Style);
}

void Window::destroy() {
    if (!parent_) return;  // the desktop stays
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    std::unique_ptr<Window> self = std::move(*it);
    siblings.erase(it);
    // `self` deletes this window here.
}

void Window::destroyChildren() {
    while (!children_.empty()) children_.back()->destroy();
}

Form* Window::form() {
    for (Window* w = this; w; w = w->parent_)
        if (w->kind() == Kind::Form) return static_cast<Form*>(w);
    return nullptr;
}

bool Window::acceptsInput() {
    const auto& modal = modalForms();
    if (modal.empty()) return true;
    Form* top = modal.back();
    for (Window* w = form(); w; w = w->owner())
        if (w == top) return true;
    return false;
}

} // namespace window
