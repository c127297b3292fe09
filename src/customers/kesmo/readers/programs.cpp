#include "customers/kesmo/readers/programs.hpp"

#include "customers/kesmo/readers/bar_ass.hpp"
#include "customers/kesmo/readers/bar_ass_scheda.hpp"
#include "customers/kesmo/readers/bar_ricod.hpp"
#include "platform/macro/functions.hpp"

namespace kesmo::readers {

void registerPrograms() {
    using macro::noArgs;
    macro::registerFunctions({
        {"bar_ass", noArgs(bar_ass)},
        {"bar_ass_v", noArgs(bar_ass_v)},
        {"Bar_ass_scheda", noArgs(Bar_ass_scheda)},
        {"bar_ricod", noArgs(bar_ricod)},
    });
}

} // namespace kesmo::readers
