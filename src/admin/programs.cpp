#include "admin/programs.hpp"

#include "admin/agenda.hpp"
#include "admin/fix_mag.hpp"
#include "platform/macro/functions.hpp"

namespace admin {

void registerPrograms() {
    using Args = std::span<const base::Value>;
    macro::registerFunction("Agenda", [](Args a) -> base::Value {
        Agenda(!a.empty() && a[0].isLogical() && a[0].logical());
        return {};
    });
    macro::registerFunction("ag_avviso", [](Args) -> base::Value { return ag_avviso(); });
    macro::registerFunction("FixMag", [](Args) -> base::Value { return FIXMAG(); });
    macro::registerFunction("ERRORE", [](Args) -> base::Value {
        ERRORE();
        return {};
    });
}

} // namespace admin
