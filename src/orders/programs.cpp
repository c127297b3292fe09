#include "orders/programs.hpp"

#include "orders/pr61.hpp"
#include "platform/macro/functions.hpp"

namespace orders {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr61", noArgs(pr61)},
        {"pr61_R_valid", noArgs(pr61_R_valid)},
        {"pr61_R_ins", noArgs(pr61_R_ins)},
        {"pr61_R_del", noArgs(pr61_R_del)},
    });
}

} // namespace orders
