/*
 * Binds the due-date, receipt and bank-account programs to the names they are called by, and gives
 * the shell the routine that finishes an interrupted due-row change.
 */
#include "accounting/due_programs.hpp"

#include "accounting/bank_accounts.hpp"
#include "accounting/bank_receipts.hpp"
#include "accounting/schedule_maintenance.hpp"
#include "accounting/schedule_prints.hpp"
#include "platform/macro/functions.hpp"

namespace accounting {

void registerDueDatePrograms() {
    using macro::noArgs;
    // The quoted name is the lookup key, so renaming a function must leave it unchanged.
    macro::registerFunctions({
        {"pr494", noArgs(pr494)},
        {"pr495", noArgs(pr495)},
        {"pr4951", noArgs(pr4951)},
        {"pr496xe", noArgs(pr496xe)},
        {"pr81", noArgs(pr81)},
        {"pr81_st", noArgs(pr81_st)},
        {"pr81_st_righe", noArgs(pr81_st_righe)},
        {"pr82", noArgs(pr82)},
    });
    shell::registerIntentRecovery(kRowChangeProgram, rowChangeLines(), finishRowChange);  // a due row's change cut short
}

} // namespace accounting
