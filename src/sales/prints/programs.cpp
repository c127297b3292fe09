#include "sales/prints/programs.hpp"

#include "platform/macro/functions.hpp"
#include "sales/prints/pr43xe.hpp"
#include "sales/prints/pr4911.hpp"

namespace sales::prints {

void registerPrograms() {
    macro::registerFunction("pr43xe_menu", [](std::span<const base::Value>) {
        pr43xe_menu();
        return base::Value(true);
    });
    macro::registerFunction("pr43xe", [](std::span<const base::Value>) {
        pr43xe();
        return base::Value();
    });
    macro::registerFunction("pr4911", [](std::span<const base::Value>) {
        pr4911();
        return base::Value();
    });
}

} // namespace sales::prints
