/*
 * Fills the program table with the accounting entry points, pairing each name with the function of
 * the same name, wrapped by noArgs because it is called without arguments. The due-date programs
 * are added by their own registration, called last.
 */
#include "accounting/programs.hpp"

#include "accounting/account_card.hpp"
#include "accounting/balances.hpp"
#include "accounting/batch_posting.hpp"
#include "accounting/book_headings.hpp"
#include "accounting/due_programs.hpp"
#include "accounting/journal_book.hpp"
#include "accounting/journal_entry.hpp"
#include "accounting/journal_lists.hpp"
#include "accounting/takings_register.hpp"
#include "accounting/vat_registers.hpp"
#include "accounting/vat_settlement.hpp"
#include "platform/macro/functions.hpp"

namespace accounting {

void registerPrograms() {
    using macro::noArgs;
    // A new program needs its header included above and a row here; the text is what callers look
    // up, so renaming a function alone leaves its program name unchanged.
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
        {"pr36", noArgs(pr36)},
        {"pr37", noArgs(pr37)},
        {"pr371", noArgs(pr371)},
        {"pr38", noArgs(pr38)},
        {"pr39", noArgs(pr39)},
        {"pr391", noArgs(pr391)},
        {"pr392", noArgs(pr392)},
        {"pr393", noArgs(pr393)},
        {"pr394", noArgs(pr394)},
    });
    registerDueDatePrograms();
}

} // namespace accounting
