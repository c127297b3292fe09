#include <span>

#include "parties/finecli.hpp"
#include "parties/programs.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/functions.hpp"

namespace parties {
namespace {

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const base::Value>) -> base::Value { return fn(); });
}

} // namespace

void registerPrograms() {
    program("pr21", pr21);
    program("CodFisc2", CodFisc2);
    program("pr21_es", pr21_es);
    program("pr21_not", pr21_not);
    program("pr21_spe", pr21_spe);
    program("pr21_ccp", pr21_ccp);
    program("pr21_vett", pr21_vett);
    program("stampa21", stampa21);
    program("pr22", pr22);
    program("pr22_st", pr22_st);
    program("pr197", pr197);
    program("pr197_R_ins", pr197_R_ins);
    program("finecli", finecli);
    macro::registerFunction("puli21", [](std::span<const base::Value>) -> base::Value {
        puli21();
        return true;
    });
}

} // namespace parties
