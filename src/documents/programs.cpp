#include "documents/programs.hpp"

#include "documents/row_helpers.hpp"
#include "documents/totals.hpp"
#include "platform/macro/functions.hpp"

namespace documents {
using base::Value;

void registerProgram(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const Value>) -> Value { return fn(); });
}

void registerPrograms() {
    registerProgram("prcomm_F4CliArt", prcomm_F4CliArt);
    registerProgram("prcomm_minfatt", prcomm_minfatt);
    registerProgram("prcomm_R_F6", prcomm_R_F6);
    registerProgram("prcomm_R_CTRLF6", prcomm_R_CTRLF6);
    macro::registerFunction("prcomm_totfatt", [](std::span<const Value>) -> Value {
        prcomm_totfatt();
        return true;
    });
}

} // namespace documents
