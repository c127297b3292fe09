/*
 * Binds program names to the statistics' functions in the macro registry, so that a program asked
 * for by name reaches its C++ function. The ten entries go in with one call, each wrapped by
 * noArgs.
 */
#include "stats/programs.hpp"

#include "platform/macro/functions.hpp"
#include "stats/agent_sales.hpp"
#include "stats/document_list.hpp"
#include "stats/order_statistics.hpp"
#include "stats/pr48.hpp"
#include "stats/pr48_inca.hpp"

namespace stats {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"pr48", noArgs(pr48)},
        {"pr480", noArgs(pr480)},
        {"pr481", noArgs(pr481)},
        {"pr482", noArgs(pr482)},
        {"pr483", noArgs(pr483)},
        {"pr48_inca", noArgs(pr48_inca)},
        {"pr493", noArgs(pr493)},
        {"pr4931", noArgs(pr4931)},
        {"pr498", noArgs(pr498)},
        {"pr499", noArgs(pr499)},
    });
}

} // namespace stats
