#include "shell/programs.hpp"

#include "dictionary/checkdbf.hpp"
#include "platform/macro/functions.hpp"
#include "ui/msg.hpp"

namespace shell {

void registerPrograms() {
    macro::registerFunction("checkdbf_crea", [](std::span<const base::Value>) -> base::Value {
        return dict::checkdbf_crea(
            [](const std::string& title, const std::string& text) { ui::Msg(title, text, "K", "I"); });
    });
}

} // namespace shell
