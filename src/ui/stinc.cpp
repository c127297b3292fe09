#include "ui/stinc.hpp"

#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

bool StincON() {
    setCurrentPointer(true);
    return true;
}

bool StincOFF() {
    setCurrentPointer(false);
    // pr73 is the print engine's viewer of the user's print file.
    if (base::Left(sysPrn(), 4) == "FILE" && macro::functionExists("pr73"))
        macro::callFunction("pr73");
    return true;
}

} // namespace ui
