#include "orders/prints/programs.hpp"

#include "orders/prints/dialogs.hpp"
#include "orders/prints/layouts.hpp"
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
    });
}

} // namespace orders::prints
