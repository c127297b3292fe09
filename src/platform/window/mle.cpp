#include "platform/window/mle.hpp"

#include "platform/event/codes.hpp"

namespace window {

void Mle::setText(std::string t) {
    text_ = std::move(t);
    changed_ = false;
    changed(Change::Text);
}

void Mle::setOptions(bool wordWrap, bool editable, bool border, bool horizScroll, bool ignoreTab) {
    wordWrap_ = wordWrap;
    editable_ = editable;
    border_ = border;
    hScroll_ = horizScroll;
    ignoreTab_ = ignoreTab;
    changed(Change::Style);
}

bool Mle::handleEvent(const event::Event& e) {
    if (e.code != event::E_KEYBOARD || !e.mp1.isNumber()) return false;
    int key = static_cast<int>(e.mp1.number());
    if (peer() && peer()->deliverKey(key, e.mp2)) return true;
    // Without a screen: the plain typing keys, at the end of the text.
    if (!editable_) return true;
    if (key >= 32 && key <= 255) text_ += static_cast<char>(key);
    else if (key == event::K_ENTER) text_ += "\r\n";
    else if (key == event::K_BS && !text_.empty()) {
        bool crlf = text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "\r\n") == 0;
        text_.resize(text_.size() - (crlf ? 2 : 1));
    } else if (key == event::K_TAB && !ignoreTab_) text_ += '\t';
    else return true;
    changed_ = true;
    changed(Change::Text);
    return true;
}

} // namespace window
