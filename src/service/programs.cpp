#include "service/programs.hpp"

#include "platform/macro/functions.hpp"
#include "service/pr25_scad.hpp"
#include "service/tovq_cli.hpp"

namespace service {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"tovq_cli", noArgs(tovq_cli)},
        {"tovq_cli_st_lista", noArgs(tovq_cli_st_lista)},
        {"tovq_cli_st_rapp", noArgs(tovq_cli_st_rapp)},
        {"pr25_scad",
         [](std::span<const base::Value> a) {
             std::optional<bool> silent;
             if (!a.empty() && a[0].isLogical()) silent = a[0].logical();
             return base::Value(pr25_scad(silent));
         }},
    });
}

} // namespace service
