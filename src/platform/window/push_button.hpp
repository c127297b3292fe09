#pragma once
// A push button with a text or a picture caption. A press (click, or press()
// in tests) posts E_ACTIVATE addressed to the button; when that event is handed
// to the button its action runs. So a press always passes through the queue,
// like a typed key, and the read that waits there sees it in order.
#include <functional>
#include <optional>
#include <string>

#include "platform/window/bitmap.hpp"
#include "platform/window/window.hpp"

namespace window {

class PushButton : public Window {
public:
    PushButton(Window* parent, Rect rect, std::string caption = {})
        : Window(parent, rect), caption_(std::move(caption)) {}
    Kind kind() const override { return Kind::PushButton; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string c) { caption_ = std::move(c); picture_.reset(); changed(Change::Text); }
    // A picture caption (a resource id); a missing picture leaves the button
    // blank, or shows pictureWords() where they are set.
    void setPicture(int resourceId);
    const std::optional<Bitmap>& picture() const { return picture_; }
    int pictureId() const { return pictureId_; }
    // What the picture says in words ("Conferma F10"): the screen draws them
    // in its place while the picture's file is missing. caption() stays empty.
    const std::string& pictureWords() const { return pictureWords_; }
    void setPictureWords(std::string w) { pictureWords_ = std::move(w); changed(Change::Text); }

    // False (the default): clicking does not take the focus from where it is.
    bool pointerFocus() const { return pointerFocus_; }
    void setPointerFocus(bool on) { pointerFocus_ = on; changed(Change::Style); }

    void setAction(std::function<void()> a) { action_ = std::move(a); }
    // Posts the button's activation, as a click does.
    void press();
    bool handleEvent(const event::Event& e) override;

private:
    std::string caption_;
    std::optional<Bitmap> picture_;
    int pictureId_ = 0;
    std::string pictureWords_;
    bool pointerFocus_ = false;
    std::function<void()> action_;
};

} // namespace window
