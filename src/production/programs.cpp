/*
 * Registers the recoveries of interrupted postings and duplications, then makes the production
 * programs callable by name through the macro layer; a program left out of the table cannot be
 * reached by its name there.
 */
#include "production/programs.hpp"

#include "platform/macro/functions.hpp"
#include "production/posting.hpp"

namespace production {

void registerPrograms() {
    registerPostingRecovery();
    registerDuplicationRecovery();
    using macro::noArgs;
    macro::registerFunctions({
        {"pr90", noArgs(pr90)},
        {"pr91", noArgs(pr91)},
        {"pr92", noArgs(pr92)},
        {"Pr93", noArgs(Pr93)},
        {"pr96", noArgs(pr96)},
        {"pr97", noArgs(pr97)},
        {"pr97_st", noArgs(pr97_st)},
        {"pr98", noArgs(pr98)},
        {"pr991", noArgs(pr991)},
        {"pr992", noArgs(pr992)},
        {"pr993", noArgs(pr993)},
    });
}

} // namespace production
