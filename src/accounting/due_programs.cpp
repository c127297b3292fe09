#include "accounting/due_programs.hpp"

#include <span>

#include "accounting/bank_accounts.hpp"
#include "accounting/bank_receipts.hpp"
#include "accounting/schedule_maintenance.hpp"
#include "accounting/schedule_prints.hpp"
#include "platform/macro/functions.hpp"

namespace accounting {

void registerDueDatePrograms() {
    struct Program {
        const char* name;
        void (*run)();
    };
    static const Program programs[] = {{"pr494", pr494}, {"pr495", pr495}, {"pr4951", pr4951}, {"pr496xe", pr496xe}, {"pr82", pr82}};
    for (const Program& p : programs) {
        void (*run)() = p.run;
        macro::registerFunction(p.name, [run](std::span<const base::Value>) -> base::Value {
            run();
            return base::Value();
        });
    }
    struct Logical {
        const char* name;
        bool (*run)();
    };
    static const Logical logical[] = {{"pr81", pr81}, {"pr81_st", pr81_st}, {"pr81_st_righe", pr81_st_righe}};
    for (const Logical& p : logical) {
        bool (*run)() = p.run;
        macro::registerFunction(p.name, [run](std::span<const base::Value>) -> base::Value { return run(); });
    }
}

} // namespace accounting
