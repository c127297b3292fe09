#include "ui/getframe.hpp"

#include "platform/base/strings.hpp"
#include "platform/window/form.hpp"
#include "ui/field_frame.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {
namespace {

// The colour of unselected fields in the colour string; each write names its
// slot, so the standard colour stays in force for what follows.
constexpr int kUnselectedSlot = 4;

void showChildren(window::Form& f, bool visible) {
    for (const auto& c : f.children())
        c->setVisible(visible);
}

bool isPassword(const FramedField& field) {
    const base::Value cargo = field.cargo();
    return cargo.isText() && cargo.text().find("_pwd") != std::string::npos;
}

} // namespace

bool Getframe(std::span<FramedField* const> fields) {
    window::Form* f = currentForm();
    if (!f)
        return true;
    showChildren(*f, false);
    for (FramedField* field : fields) {
        const int width = fieldFrameWidth(field->value(), field->picture());
        if (width > 0) {
            G_Frame(field->row(), field->col(), 1, width, defVga());
            G_Frame(field->row(), field->col(), 1, width, 0);
        }
    }
    showChildren(*f, true);
    for (FramedField* field : fields) {
        if (!isPassword(*field)) {
            field->display();
            continue;
        }
        const std::string buffer = field->buffer();
        const std::string masked =
            base::Padr(std::string(base::Trim(buffer).size(), '*'), static_cast<int>(buffer.size()));
        f->writeAt(field->row(), field->col(), masked, kUnselectedSlot);
        f->setCursor(field->row(), field->col() + field->pos() - 1);
    }
    return true;
}

} // namespace ui
