#include "stock/programs.hpp"

#include "platform/macro/functions.hpp"
#include "stock/entry.hpp"
#include "stock/pr99.hpp"
#include "stock/prints.hpp"

namespace stock {

void registerPrograms() {
    macro::registerFunction("pr51", [](std::span<const base::Value> args) -> base::Value {
        if (args.size() == 1 && args[0].isText()) return pr51(args[0].text());
        return pr51();
    });
    macro::registerFunction("pr99", [](std::span<const base::Value>) -> base::Value { return pr99(); });
    struct Program {
        const char* name;
        void (*run)();
    };
    static const Program programs[] = {{"pr52", pr52}, {"pr53", pr53}, {"pr54", pr54}, {"pr55", pr55},
                                       {"pr56", pr56}, {"pr57", pr57}, {"pr58", pr58}};
    for (const Program& p : programs) {
        void (*run)() = p.run;
        macro::registerFunction(p.name, [run](std::span<const base::Value>) -> base::Value {
            run();
            return base::Value();
        });
    }
}

} // namespace stock
