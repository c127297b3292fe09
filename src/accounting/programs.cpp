#include "accounting/programs.hpp"

#include <span>

#include "accounting/account_card.hpp"
#include "accounting/balances.hpp"
#include "accounting/journal_entry.hpp"
#include "accounting/journal_lists.hpp"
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
}

} // namespace accounting
