#include "sales/programs.hpp"

#include "platform/macro/functions.hpp"
#include "sales/pr41.hpp"
#include "sales/pr42.hpp"

namespace sales {
namespace {

using base::Value;

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const Value>) -> Value { return fn(); });
}

} // namespace

void registerPrograms() {
    program("pr41_R_valid", pr41_R_Valid);
    program("pr41_R_ins", pr41_R_INS);
    program("pr41_R_del", pr41_R_DEL);
    program("pr42_R_valid", pr42_R_valid);
    program("pr42_R_ins", pr42_R_INS);
    program("pr42_R_del", pr42_R_DEL);
}

} // namespace sales
