#include "orders/programs.hpp"

#include "orders/order_entry.hpp"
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
        {"pr63", noArgs(pr63)},
        {"pr63_R_valid", noArgs(pr63_R_valid)},
        {"pr63_R_ins", noArgs(pr63_R_ins)},
        {"pr63_F6", noArgs(pr63_F6)},
        {"pr63_tot", noArgs(pr63_tot)},
        {"pr94", noArgs(pr94)},
        {"pr94_R_valid", noArgs(pr94_R_valid)},
        {"pr94_R_ins", noArgs(pr94_R_ins)},
        {"pr94_F6", noArgs(pr94_F6)},
        {"pr94_tot", noArgs(pr94_tot)},
    });
}

} // namespace orders
