/*
 * Makes the ledger's list and its print callable by name, both without arguments.
 */
#include "ledger/programs.hpp"

#include "ledger/ledger.hpp"
#include "platform/macro/functions.hpp"

namespace ledger {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({{"cont_dip_lista", noArgs(cont_dip_lista)}, {"cont_dip_st", noArgs(cont_dip_st)}});
}

} // namespace ledger
