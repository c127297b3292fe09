#include "ui/programs.hpp"

#include "platform/macro/functions.hpp"
#include "ui/lookup.hpp"

namespace ui {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"Match", [](std::span<const base::Value>) -> base::Value { return Match(); }},
        {"PostMatch", [](std::span<const base::Value>) -> base::Value { return PostMatch(); }},
        {"citta_v", noArgs(citta_v)},
        {"PR11_V", noArgs(PR11_V)},
    });
}

} // namespace ui
