#include "sales/programs.hpp"

#include "documents/programs.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr42.hpp"
#include "sales/pr46_sca.hpp"
#include "sales/pr49s.hpp"

namespace sales {

void registerPrograms() {
    using documents::registerProgram;
    registerProgram("pr41_R_valid", pr41_R_Valid);
    registerProgram("pr41_R_ins", pr41_R_INS);
    registerProgram("pr41_R_del", pr41_R_DEL);
    registerProgram("pr42_R_valid", pr42_R_valid);
    registerProgram("pr42_R_ins", pr42_R_INS);
    registerProgram("pr42_R_del", pr42_R_DEL);
    registerProgram("pr49s", pr49s);
    registerProgram("pr49s_st", pr49s_st);
    registerProgram("pr41_viscad", pr41_viscad);
    registerProgram("pr46_viscad", pr46_viscad);
}

} // namespace sales
