#include "shell/programs.hpp"

#include "dictionary/checkdbf.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/picture.hpp"
#include "platform/macro/functions.hpp"
#include "shell/accessories.hpp"
#include "shell/app_quit.hpp"
#include "shell/def_load.hpp"
#include "shell/groups.hpp"
#include "shell/help.hpp"
#include "shell/info_prog.hpp"
#include "shell/login.hpp"
#include "shell/menu_rights.hpp"
#include "shell/print_options.hpp"
#include "shell/session_programs.hpp"
#include "shell/startup.hpp"
#include "shell/users.hpp"
#include "ui/msg.hpp"
#include "ui/programs.hpp"

namespace shell {
namespace {

using Args = std::span<const base::Value>;
using macro::noArgs;

std::string textArg(Args a, std::size_t i) { return i < a.size() && a[i].isText() ? a[i].text() : std::string(); }
bool logicalArg(Args a, std::size_t i) { return i < a.size() && a[i].isLogical() && a[i].logical(); }
double numberArg(Args a, std::size_t i) { return i < a.size() && a[i].isNumber() ? a[i].number() : 0; }

} // namespace

void registerPrograms() {
    dict::setNotAvailableNotice([](const std::string& text) { ui::CACCA(text); });
    ui::registerPrograms();
    macro::registerFunctions({
        {"checkdbf_crea",
         [](Args) -> base::Value {
             return dict::checkdbf_crea(
                 [](const std::string& title, const std::string& text) { ui::Msg(title, text, "K", "I"); });
         }},
        {"calcolatrice", noArgs(calcolatrice)},
        {"Notepad", noArgs(Notepad)},
        {"PlaySnd", [](Args a) -> base::Value { return PlaySnd(textArg(a, 0)); }},
        {"InfoProg", noArgs(InfoProg)},
        {"Conferma", noArgs(Conferma)},
        {"MenuLiv", [](Args a) -> base::Value { return MenuLiv(textArg(a, 0)); }},
        {"MenuActivate", [](Args a) -> base::Value { return MenuActivate(textArg(a, 0), logicalArg(a, 1)); }},
        // The service entries not built yet ("* ..." in the menu) call it with their text.
        {"cacca",
         [](Args args) -> base::Value {
             const base::Value text = args.empty() ? base::Value() : args[0];
             return ui::CACCA(text.isText() ? text.text() : base::Transform(text, ""));
         }},
        // The login and the session.
        {"Ingresso", noArgs(Ingresso)},
        {"Def_load", noArgs(Def_load)},
        {"AppQuit", noArgs(AppQuit)},
        {"UserAlive", [](Args a) -> base::Value { return UserAlive(numberArg(a, 0), numberArg(a, 1)); }},
        {"z_help", noArgs(z_help)},
        {"z_help_l", [](Args a) -> base::Value { return z_help_l(logicalArg(a, 0)); }},
        {"z_start", noArgs(z_start)},
        {"Utenti_Lista", noArgs(Utenti_Lista)},
        {"Utenti_id_val", noArgs(Utenti_id_val)},
        {"Gruppi_Lista", noArgs(Gruppi_lista)},
        {"gruppi_R_ins", noArgs(gruppi_R_ins)},
        {"Gruppi_R_Valid", noArgs(Gruppi_R_Valid)},
        {"Stampa_opt", noArgs(Stampa_opt)},
    });
}

} // namespace shell
