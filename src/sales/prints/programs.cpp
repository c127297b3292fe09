#include "sales/prints/programs.hpp"

#include "platform/macro/functions.hpp"
#include "sales/prints/html_pages.hpp"
#include "sales/prints/pr43pa.hpp"
#include "sales/prints/pr43xe.hpp"
#include "sales/prints/pr4911.hpp"
#include "sales/prints/pr492xe.hpp"

namespace sales::prints {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr43xe_menu", macro::noArgsTrue(pr43xe_menu)},
        {"pr43xe", noArgs(pr43xe)},
        {"pr4911", noArgs(pr4911)},
        {"pr43PA", noArgs(pr43PA)},
        // The HTML pages, also called by name from the dialogs of the invoice prints.
        {"pr43hxe", noArgs(pr43hxe)},
        {"pr492hxe", noArgs(pr492hxe)},
        {"pr492hxep", noArgs(pr492hxep)},
        {"pr492xe", noArgs(pr492xe)},
        {"pr492xep", noArgs(pr492xep)},
    });
}

} // namespace sales::prints
