#pragma once
// A label that stops short of what follows it on its row.
#include <algorithm>

#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "ui/form_stack.hpp"

namespace ui {

// Narrows a label of the current form so that it ends a cell before `x`
// (form units), where the next label or field of its row begins; it keeps at
// least one cell.
inline void endLabelBefore(window::StaticText& label, double x) {
    const window::Form* form = currentForm();
    if (!form) return;
    const double cw = form->cellWidth();
    window::Rect r = label.rect();
    if (r.x + r.w > x - cw) r.w = std::max(cw, x - cw - r.x);
    label.setRect(r);
}

} // namespace ui
