#pragma once
// A static part: a text label, or a raised or recessed box (the status bar and
// its panels are built from these), optionally holding other parts.
#include <string>

#include "platform/window/pres_space.hpp"
#include "platform/window/window.hpp"

namespace window {

enum class StaticType { Text, RaisedBox, RecessedBox };

class StaticText : public Window {
public:
    StaticText(Window* parent, Rect rect, StaticType type = StaticType::Text, std::string caption = {})
        : Window(parent, rect), type_(type), caption_(std::move(caption)) {}
    Kind kind() const override { return Kind::Static; }

    StaticType type() const { return type_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c) { caption_ = std::move(c); changed(Change::Text); }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }
    void setAlign(HAlign h, VAlign v) { halign_ = h; valign_ = v; changed(Change::Style); }

private:
    StaticType type_;
    std::string caption_;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Half;
};

} // namespace window
