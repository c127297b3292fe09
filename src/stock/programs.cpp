#include "stock/programs.hpp"

#include "platform/macro/functions.hpp"
#include "stock/pr99.hpp"

namespace stock {

void registerPrograms() {
    macro::registerFunction("pr99", [](std::span<const base::Value>) -> base::Value { return pr99(); });
}

} // namespace stock
