#include "shell/programs.hpp"

#include "dictionary/checkdbf.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/picture.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/accessories.hpp"
#include "shell/info_prog.hpp"
#include "shell/menu_rights.hpp"
#include "shell/startup.hpp"
#include "ui/form_stack.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

using Args = std::span<const base::Value>;

std::string textArg(Args a, std::size_t i) { return i < a.size() && a[i].isText() ? a[i].text() : std::string(); }

void standIn(std::string_view name, macro::Function fn) {
    if (!macro::functionExists(name)) macro::registerFunction(name, std::move(fn));
}

// STAND-IN for the login form: user "001" is logged in as it stands in USER.
base::Value loginStandIn(Args) {
    double group = 1;
    if (ui::GSelect("USER")) {
        table::WorkArea& wa = *table::current();
        for (wa.goTop(); !wa.eof(); wa.skip())
            if (wa.fieldGet("UTNR").text() == "001") {
                group = wa.fieldGet("GRP").number();
                break;
            }
    }
    closeEveryTable();
    macro::setPublic("sys_utnr", std::string("001"));
    macro::setPublic("sys_group", group);
    menuRightsPass(static_cast<int>(group));
    closeEveryTable();
    ui::GInfo();
    return true;
}

// STAND-IN for the exit: the question, then the end of the program.
base::Value quitStandIn(Args) {
    if (ui::Msg("Uscita", "Confermi l'uscita dal programma?", "SN", "?") != "S") return {};
    closeEveryTable();
    endProgram(0);
}

} // namespace

void registerPrograms() {
    dict::setNotAvailableNotice([](const std::string& text) { ui::CACCA(text); });
    macro::registerFunction("checkdbf_crea", [](Args) -> base::Value {
        return dict::checkdbf_crea(
            [](const std::string& title, const std::string& text) { ui::Msg(title, text, "K", "I"); });
    });
    macro::registerFunction("calcolatrice", [](Args) -> base::Value { return calcolatrice(); });
    macro::registerFunction("Notepad", [](Args) -> base::Value { return Notepad(); });
    macro::registerFunction("PlaySnd", [](Args a) -> base::Value { return PlaySnd(textArg(a, 0)); });
    macro::registerFunction("InfoProg", [](Args) -> base::Value { return InfoProg(); });
    macro::registerFunction("Conferma", [](Args) -> base::Value { return Conferma(); });
    macro::registerFunction("MenuLiv", [](Args a) -> base::Value { return MenuLiv(textArg(a, 0)); });
    ui::registerLookupCalls();
    macro::registerFunction("MenuActivate", [](Args a) -> base::Value {
        return MenuActivate(textArg(a, 0), a.size() > 1 && a[1].isLogical() && a[1].logical());
    });
    standIn("Ingresso", loginStandIn);
    standIn("Def_load", [](Args) -> base::Value { return {}; });
    standIn("z_start", [](Args) -> base::Value { return true; });
    standIn("AppQuit", quitStandIn);
    // The service entries not built yet ("* ..." in the menu) call it with their text.
    macro::registerFunction("cacca", [](std::span<const base::Value> args) -> base::Value {
        const base::Value text = args.empty() ? base::Value() : args[0];
        return ui::CACCA(text.isText() ? text.text() : base::Transform(text, ""));
    });
}

} // namespace shell
