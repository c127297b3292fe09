#include "sales/prints/programs.hpp"

#include "platform/macro/functions.hpp"
#include "sales/prints/html_pages.hpp"
#include "sales/prints/pr43pa.hpp"
#include "sales/prints/pr492xe.hpp"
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
    macro::registerFunction("pr43PA", [](std::span<const base::Value>) { return base::Value(pr43PA()); });
    // The HTML pages, also called by name from the dialogs of the invoice prints.
    using Program = void (*)();
    const std::pair<const char*, Program> programs[] = {
        {"pr43hxe", pr43hxe}, {"pr492hxe", pr492hxe}, {"pr492hxep", pr492hxep}, {"pr492xe", pr492xe}, {"pr492xep", pr492xep}};
    for (const auto& [name, program] : programs)
        macro::registerFunction(name, [program](std::span<const base::Value>) {
            program();
            return base::Value();
        });
    macro::registerFunction("pr4911", [](std::span<const base::Value>) {
        pr4911();
        return base::Value();
    });
}

} // namespace sales::prints
