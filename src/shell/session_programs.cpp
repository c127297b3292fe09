#include "shell/session_programs.hpp"

#include "platform/macro/functions.hpp"
#include "shell/session_settings.hpp"

namespace shell {

bool z_start() {
    if (programBuilt("pr25_scad")) {
        const base::Value silent[] = {true};
        macro::callFunction("pr25_scad", silent);
    }
    return true;
}

} // namespace shell
