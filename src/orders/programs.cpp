#include "orders/programs.hpp"

#include "documents/programs.hpp"
#include "orders/pr61.hpp"

namespace orders {

void registerPrograms() {
    using documents::registerProgram;
    registerProgram("pr61", pr61);
    registerProgram("pr61_R_valid", pr61_R_valid);
    registerProgram("pr61_R_ins", pr61_R_ins);
    registerProgram("pr61_R_del", pr61_R_del);
}

} // namespace orders
