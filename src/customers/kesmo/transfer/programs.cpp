#include "customers/kesmo/transfer/programs.hpp"

#include "customers/kesmo/transfer/sigla2quivo.hpp"
#include "customers/kesmo/transfer/conf_notes.hpp"
#include "customers/kesmo/transfer/order_confirmation.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::transfer {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"sigla2quivo", noArgs(sigla2quivo)},
        {"ord_conf_st", noArgs(ord_conf_st)},
        {"ord_conf_st_v", noArgs(ord_conf_st_v)},
        {"ord_conf_note", noArgs(ord_conf_note)},
    });
}

} // namespace kesmo::transfer
