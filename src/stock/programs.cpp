/*
 * Ties the stock programs to the names they are run by, and registers the movement sweep in the
 * same call.
 */
#include "stock/programs.hpp"

#include "platform/macro/functions.hpp"
#include "stock/entry.hpp"
#include "stock/movement.hpp"
#include "stock/pr99.hpp"
#include "stock/prints.hpp"

namespace stock {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr51",
         [](std::span<const base::Value> args) -> base::Value {
             // Only a single text argument is passed on as the warehouse; with anything else pr51
             // starts as if called without arguments.
             if (args.size() == 1 && args[0].isText()) return pr51(args[0].text());
             return pr51();
         }},
        {"pr52", noArgs(pr52)},
        {"pr53", noArgs(pr53)},
        {"pr54", noArgs(pr54)},
        {"pr55", noArgs(pr55)},
        {"pr56", noArgs(pr56)},
        {"pr57", noArgs(pr57)},
        {"pr58", noArgs(pr58)},
        {"pr99", noArgs(pr99)},
    });
    registerMovementSweep();
}

} // namespace stock
