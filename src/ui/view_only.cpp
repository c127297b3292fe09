#include "ui/view_only.hpp"

#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

bool viewOnly() { return sysLiv() >= 3; }

void tellViewOnly(const std::string& what) {
    Msg("Consultazione", what + ":;l'utente ha solo diritti di consultazione.", "K", "!");
}

} // namespace ui
