#include "accounting/programs.hpp"

#include "accounting/account_card.hpp"
#include "accounting/balances.hpp"
#include "accounting/due_programs.hpp"
#include "accounting/journal_entry.hpp"
#include "accounting/journal_lists.hpp"
#include "platform/macro/functions.hpp"

namespace accounting {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr32", noArgs(pr32)},
        {"pr32_R_ins", noArgs(pr32_R_ins)},
        {"pr32_R_valid", noArgs(pr32_R_valid)},
        {"pr32_R_del", noArgs(pr32_R_del)},
        {"pr32_tot", noArgs(pr32_tot)},
        {"pr33", noArgs(pr33)},
        {"pr33scad", noArgs(pr33scad)},
        {"pr34", noArgs(pr34)},
        {"pr34s", noArgs(pr34s)},
        {"pr35", noArgs(pr35)},
        {"pr351", noArgs(pr351)},
        {"pr352", noArgs(pr352)},
    });
    registerDueDatePrograms();
}

} // namespace accounting
