#include "sales/prints/programs.hpp"

#include "platform/macro/functions.hpp"
#include "sales/prints/pr43xe.hpp"
#include "sales/prints/pr4911.hpp"

namespace sales::prints {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr43xe_menu", macro::noArgsTrue(pr43xe_menu)},
        {"pr43xe", noArgs(pr43xe)},
        {"pr4911", noArgs(pr4911)},
    });
}

} // namespace sales::prints
