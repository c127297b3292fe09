#pragma once
// The single-line edit surface: shows a text, a caret and a selection. It edits
// nothing itself: keys typed while it has the focus reach the queue addressed
// to its form, and the application's field reader changes the text and caret.
#include <string>

#include "platform/window/window.hpp"

namespace window {

class EditSurface : public Window {
public:
    EditSurface(Window* parent, Rect rect) : Window(parent, rect) {}
    Kind kind() const override { return Kind::Edit; }

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); changed(Change::Text); }
    // Caret before character `pos` (0-based); shape 0 none, 1 normal, 3 insert.
    int caret() const { return caret_; }
    int caretShape() const { return caretShape_; }
    void setCaret(int pos, int shape = 1) { caret_ = pos; caretShape_ = shape; changed(Change::Text); }
    // Selected characters [start, start + length); length 0: none.
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void setSelection(int start, int length) { selStart_ = start; selLength_ = length; changed(Change::Text); }

private:
    std::string text_;
    int caret_ = 0, caretShape_ = 0, selStart_ = 0, selLength_ = 0;
};

} // namespace window
