#pragma once
// The multi-line edit: a text the user edits in place. Keys for it arrive in
// the queue as E_KEYBOARD events addressed to it; handing such an event to it
// lets it edit (natively on a screen; without one it types printable
// characters, Enter and Backspace itself).
#include <string>

#include "platform/window/window.hpp"

namespace window {

class Mle : public Window {
public:
    Mle(Window* parent, Rect rect) : Window(parent, rect) {}
    Kind kind() const override { return Kind::Mle; }

    const std::string& text() const { return text_; }
    // Replaces the text (lines end with "\r\n" or "\n"); clears the changed flag.
    void setText(std::string t);
    // True once the user changed the text since the last setText.
    bool changedFlag() const { return changed_; }
    void setChangedFlag(bool c) { changed_ = c; }

    bool wordWrap() const { return wordWrap_; }
    bool editable() const { return editable_; }
    bool border() const { return border_; }
    bool horizScroll() const { return hScroll_; }
    bool ignoreTab() const { return ignoreTab_; }
    void setOptions(bool wordWrap, bool editable, bool border, bool horizScroll, bool ignoreTab);

    // Called by a peer when the user edited the text on screen.
    void userEdited(std::string text) { text_ = std::move(text); changed_ = true; }
    bool handleEvent(const event::Event& e) override;

private:
    std::string text_;
    bool changed_ = false;
    bool wordWrap_ = true, editable_ = true, border_ = false, hScroll_ = false, ignoreTab_ = true;
};

} // namespace window
