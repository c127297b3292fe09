/*
 * Puts the print dialogs and layouts into the macro function registry under the names macro code
 * calls them by. They go through noArgs, except pr62xxe, whose lambda takes an optional printer
 * name from its arguments.
 */
#include "orders/prints/programs.hpp"

#include "orders/prints/dialogs.hpp"
#include "orders/prints/graphic.hpp"
#include "orders/prints/layouts.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/functions.hpp"

namespace orders::prints {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr62", noArgs(pr62)},
        {"pr62_con_new", noArgs(pr62_con_new)},
        {"pr64", noArgs(pr64)},
        {"pr95", noArgs(pr95)},
        {"pr62C", noArgs(pr62C)},
        {"pr64c", noArgs(pr64c)},
        {"pr95c", noArgs(pr95c)},
        {"pr62w", noArgs(pr62w)},
        {"pr64w", noArgs(pr64w)},
        {"pr95w", noArgs(pr95w)},
        {"pr62xxe", [](std::span<const base::Value> args) {
             // Stays unset when the first argument is missing or not text; a blank text still
             // counts as given and arrives as an empty string.
             std::optional<std::string> printer;
             if (!args.empty() && args[0].isText()) printer = base::Trim(args[0].text());
             return base::Value(pr62xxe(printer));
         }},
    });
}

} // namespace orders::prints
