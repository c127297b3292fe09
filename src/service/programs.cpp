/*
 * Enters the customer-service programs and their print routines in the macro function registry
 * under text names. Callers depend on these spellings: tovq_cli and tovq_cli_age start their
 * prints by passing such a name to GStampa.
 */
#include "service/programs.hpp"

#include "platform/macro/functions.hpp"
#include "service/pr25.hpp"
#include "service/pr25_scad.hpp"
#include "service/pr26.hpp"
#include "service/tovq_cli_age.hpp"
#include "service/tovq_cli_imp.hpp"
#include "service/tovq_cli.hpp"

namespace service {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"tovq_cli", noArgs(tovq_cli)},
        {"pr25", noArgs(pr25)},
        {"pr25_des", noArgs(pr25_des)},
        {"pr26", noArgs(pr26)},
        {"tovq_cli_st_lista", noArgs(tovq_cli_st_lista)},
        {"tovq_cli_st_rapp", noArgs(tovq_cli_st_rapp)},
        {"tovq_cli_age", noArgs(tovq_cli_age)},
        {"tovq_cli_st_age", noArgs(tovq_cli_st_age)},
        {"tovq_cli_imp", noArgs(tovq_cli_imp)},
        {"pr25_scad",
         [](std::span<const base::Value> a) {
             // Stays empty unless the first argument is a logical value, so pr25_scad can tell
             // "not given" from false. An argument of another type is ignored, not refused.
             std::optional<bool> silent;
             if (!a.empty() && a[0].isLogical()) silent = a[0].logical();
             return base::Value(pr25_scad(silent));
         }},
    });
}

} // namespace service
