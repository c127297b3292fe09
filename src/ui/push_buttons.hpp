#pragma once
// Mouse buttons of the forms. They only feed the keyboard-driven read: a press
// posts the key event the read already handles, or runs Conferma.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/window/geometry.hpp"

namespace window {
class PushButton;
}

namespace ui {

// A text caption, or the resource id of a picture.
using ButtonCaption = std::variant<std::string, int>;

// PushButton: a button in the current form whose lower-left corner is the
// bottom-left of text cell aPos {row, column} (DEF_FONTWIDTH x DEF_FONTHEIGHT
// cells), `aSize` pixels, that never takes the focus on a click and runs
// `action` when pressed, in compound font `sFont` (default DEF_COMPHEAD). With
// lShadow the column moves 0.4 to the right (in the caller's array too) and a
// DEF_VGA frame of aSize.h / 16 rows by aSize.w / 8 columns is drawn at it.
// Requires a current form; returns nullptr without one.
window::PushButton* PushButton(std::array<double, 2>& aPos, window::Size aSize, const ButtonCaption& caption,
                               std::function<void()> action, std::optional<std::string> sFont = {},
                               bool lShadow = false);

// PBUTT: one button of the standard set by keyword (standard_buttons.hpp).
// `field` is the number of the input field a picker button serves (the field
// list's length at the call). Returns true when the keyword is known and its
// buttons were made, false (nothing made) otherwise.
bool PBUTT(std::string_view tipo, int field = 0);

} // namespace ui
