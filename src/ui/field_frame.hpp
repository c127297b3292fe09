#pragma once
// How wide the frame around an input field is, in cells.
#include <string_view>

#include "platform/base/value.hpp"

namespace ui {

// By the type of the field's value: a text is as wide as its value, or as the
// "@S" width of its picture (two digits: "@S120" gives 12); a date as its date
// text; a number as its picture less 3 (no picture counts as six blanks, so 3);
// a logical 1; any other value 0 (no frame).
int fieldFrameWidth(const base::Value& value, std::string_view picture);

} // namespace ui
