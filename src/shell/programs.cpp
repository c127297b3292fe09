#include "shell/programs.hpp"

#include "dictionary/checkdbf.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/picture.hpp"
#include "platform/macro/functions.hpp"
#include "ui/msg.hpp"

namespace shell {

void registerPrograms() {
    dict::setNotAvailableNotice([](const std::string& text) { ui::CACCA(text); });
    macro::registerFunction("checkdbf_crea", [](std::span<const base::Value>) -> base::Value {
        return dict::checkdbf_crea(
            [](const std::string& title, const std::string& text) { ui::Msg(title, text, "K", "I"); });
    });
    // The service entries not built yet ("* ..." in the menu) call it with their text.
    macro::registerFunction("cacca", [](std::span<const base::Value> args) -> base::Value {
        const base::Value text = args.empty() ? base::Value() : args[0];
        return ui::CACCA(text.isText() ? text.text() : base::Transform(text, ""));
    });
}

} // namespace shell
