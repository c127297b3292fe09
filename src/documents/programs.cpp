#include "documents/programs.hpp"

#include "documents/row_helpers.hpp"
#include "documents/totals.hpp"
#include "platform/macro/functions.hpp"

namespace documents {
namespace {

using base::Value;

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const Value>) -> Value { return fn(); });
}

} // namespace

void registerPrograms() {
    program("prcomm_F4CliArt", prcomm_F4CliArt);
    program("prcomm_minfatt", prcomm_minfatt);
    program("prcomm_R_F6", prcomm_R_F6);
    program("prcomm_R_CTRLF6", prcomm_R_CTRLF6);
    macro::registerFunction("prcomm_totfatt", [](std::span<const Value>) -> Value {
        prcomm_totfatt();
        return true;
    });
}

} // namespace documents
