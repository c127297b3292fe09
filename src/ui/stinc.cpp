#include "ui/stinc.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {
namespace {

void setPointer(window::Pointer p) {
    window::Window* w = window::AppWindow();
    if (w && w->kind() == window::Kind::Form)
        static_cast<window::Form*>(w)->setPointer(p);
}

} // namespace

bool StincON() {
    setPointer(window::Pointer::Wait);
    return true;
}

bool StincOFF() {
    setPointer(window::Pointer::Arrow);
    // pr73 is the print engine's viewer of the user's print file.
    if (base::Left(sysPrn(), 4) == "FILE" && macro::functionExists("pr73"))
        macro::callFunction("pr73");
    return true;
}

} // namespace ui
