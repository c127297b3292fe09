/*
 * Binds the names by which the macro layer starts the transfer programs to their functions. Each
 * one passes through noArgs, as the functions are called without parameters.
 */
#include "customers/kesmo/transfer/programs.hpp"

#include "customers/kesmo/transfer/conf_notes.hpp"
#include "customers/kesmo/transfer/mag2adhoc.hpp"
#include "customers/kesmo/transfer/order_confirmation.hpp"
#include "customers/kesmo/transfer/prr102.hpp"
#include "customers/kesmo/transfer/prr103_art.hpp"
#include "customers/kesmo/transfer/prr105.hpp"
#include "customers/kesmo/transfer/sigla2quivo.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::transfer {

void registerPrograms() {
    registerTransferRecovery();
    using macro::noArgs;
    // Callers know a program by the quoted text, mixed case included, so renaming a C++ function
    // must leave that text as it is.
    macro::registerFunctions({
        {"sigla2quivo", noArgs(sigla2quivo)},
        {"PRR103", noArgs(PRR103)},
        {"prr103_art", noArgs(prr103_art)},
        {"prR102", noArgs(prR102)},
        {"prR105", noArgs(prR105)},
        {"Mag2AdHoc", noArgs(Mag2AdHoc)},
        {"ord_conf_st", noArgs(ord_conf_st)},
        {"ord_conf_st_v", noArgs(ord_conf_st_v)},
        {"ord_conf_note", noArgs(ord_conf_note)},
    });
}

} // namespace kesmo::transfer
