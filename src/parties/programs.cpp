#include "parties/programs.hpp"

#include "parties/finecli.hpp"
#include "platform/macro/functions.hpp"

namespace parties {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr21", noArgs(pr21)},
        {"CodFisc2", noArgs(CodFisc2)},
        {"pr21_es", noArgs(pr21_es)},
        {"pr21_not", noArgs(pr21_not)},
        {"pr21_spe", noArgs(pr21_spe)},
        {"pr21_ccp", noArgs(pr21_ccp)},
        {"pr21_vett", noArgs(pr21_vett)},
        {"stampa21", noArgs(stampa21)},
        {"pr22", noArgs(pr22)},
        {"pr22_st", noArgs(pr22_st)},
        {"pr197", noArgs(pr197)},
        {"pr197_R_ins", noArgs(pr197_R_ins)},
        {"finecli", noArgs(finecli)},
        {"puli21", macro::noArgsTrue(puli21)},
    });
}

} // namespace parties
