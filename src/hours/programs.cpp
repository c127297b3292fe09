/*
 * Registers the recovery of an interrupted year change, then offers two hours functions, without
 * arguments, to macros by name.
 */
#include "hours/programs.hpp"

#include "hours/hours.hpp"
#include "hours/year_swap.hpp"
#include "platform/macro/functions.hpp"

namespace hours {

void registerPrograms() {
    registerYearChangeRecovery();
    using macro::noArgs;
    macro::registerFunctions({{"cont_dip_lista", noArgs(cont_dip_lista)}, {"cont_dip_st", noArgs(cont_dip_st)}});
}

} // namespace hours
