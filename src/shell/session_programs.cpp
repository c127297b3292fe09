#include "shell/session_programs.hpp"
#include "shell/session_settings.hpp"

#include "platform/macro/functions.hpp"
#include "shell/app_quit.hpp"
#include "shell/def_load.hpp"
#include "shell/groups.hpp"
#include "shell/help.hpp"
#include "shell/login.hpp"
#include "shell/print_options.hpp"
#include "shell/users.hpp"

namespace shell {
namespace {

using Args = std::span<const base::Value>;

bool logicalArg(Args a, std::size_t i) { return i < a.size() && a[i].isLogical() && a[i].logical(); }
double numberArg(Args a, std::size_t i) { return i < a.size() && a[i].isNumber() ? a[i].number() : 0; }

} // namespace

bool z_start() {
    if (programBuilt("pr25_scad")) {
        const base::Value silent[] = {true};
        macro::callFunction("pr25_scad", silent);
    }
    return true;
}

void registerSessionPrograms() {
    const auto reg = [](const char* name, macro::Function f) { macro::registerFunction(name, std::move(f)); };
    reg("Ingresso", [](Args) -> base::Value { return Ingresso(); });
    reg("Def_load", [](Args) -> base::Value {
        Def_load();
        return {};
    });
    reg("AppQuit", [](Args) -> base::Value {
        AppQuit();
        return {};
    });
    reg("UserAlive", [](Args a) -> base::Value { return UserAlive(numberArg(a, 0), numberArg(a, 1)); });
    reg("z_help", [](Args) -> base::Value { return z_help(); });
    reg("z_help_l", [](Args a) -> base::Value { return z_help_l(logicalArg(a, 0)); });
    reg("z_start", [](Args) -> base::Value { return z_start(); });
    reg("Utenti_Lista", [](Args) -> base::Value { return Utenti_Lista(); });
    reg("Utenti_id_val", [](Args) -> base::Value { return Utenti_id_val(); });
    reg("Gruppi_Lista", [](Args) -> base::Value { return Gruppi_lista(); });
    reg("gruppi_R_ins", [](Args) -> base::Value { return gruppi_R_ins(); });
    reg("Gruppi_R_Valid", [](Args) -> base::Value { return Gruppi_R_Valid(); });
    reg("Stampa_opt", [](Args) -> base::Value { return Stampa_opt(); });
}

} // namespace shell
