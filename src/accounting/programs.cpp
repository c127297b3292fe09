#include "accounting/programs.hpp"

#include <span>

#include "accounting/account_card.hpp"
#include "accounting/balances.hpp"
#include "accounting/book_headings.hpp"
#include "accounting/journal_entry.hpp"
#include "accounting/journal_lists.hpp"
#include "accounting/vat_registers.hpp"
#include "accounting/vat_settlement.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/functions.hpp"

namespace accounting {
namespace {

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const base::Value>) -> base::Value { return fn(); });
}

} // namespace

void registerPrograms() {
    program("pr32", pr32);
    program("pr32_R_ins", pr32_R_ins);
    program("pr32_R_valid", pr32_R_valid);
    program("pr32_R_del", pr32_R_del);
    macro::registerFunction("pr32_tot", [](std::span<const base::Value>) -> base::Value { return pr32_tot(); });
    program("pr33", pr33);
    program("pr33scad", pr33scad);
    program("pr34", pr34);
    program("pr34s", pr34s);
    program("pr35", pr35);
    program("pr351", pr351);
    program("pr352", pr352);
    program("pr37", pr37);
    program("pr371", pr371);
    program("pr38", pr38);
    program("pr391", pr391);
    program("pr392", pr392);
    program("pr393", pr393);
}

} // namespace accounting
