#include "customers/kesmo/transfer/programs.hpp"

#include "customers/kesmo/transfer/sigla2quivo.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::transfer {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"sigla2quivo", noArgs(sigla2quivo)},
    });
}

} // namespace kesmo::transfer
