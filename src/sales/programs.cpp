#include "sales/programs.hpp"

#include "documents/programs.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_new.hpp"
#include "sales/pr41_pag.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr42.hpp"
#include "sales/pr46_sca.hpp"

namespace sales {

void registerPrograms() {
    using documents::registerProgram;
    registerProgram("pr41_R_valid", pr41_R_Valid);
    registerProgram("pr41_R_ins", pr41_R_INS);
    registerProgram("pr41_R_del", pr41_R_DEL);
    registerProgram("pr42_R_valid", pr42_R_valid);
    registerProgram("pr42_R_ins", pr42_R_INS);
    registerProgram("pr42_R_del", pr42_R_DEL);
    registerProgram("pr41_viscad", pr41_viscad);
    registerProgram("pr46_viscad", pr46_viscad);
    registerProgram("pr41_menu", pr41_menu);
    registerProgram("pr42", pr42);
    registerProgram("pr41_pag_menu", pr41_pag_menu);
}

} // namespace sales
