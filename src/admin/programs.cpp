#include "admin/programs.hpp"

#include "admin/agenda.hpp"
#include "admin/backup.hpp"
#include "admin/config.hpp"
#include "admin/fix_mag.hpp"
#include "admin/maintenance.hpp"
#include "platform/macro/functions.hpp"

namespace admin {
namespace {

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const base::Value>) -> base::Value { return fn(); });
}

} // namespace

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
    program("Config", Config);
    program("Pr77", Pr77);
    program("Manutenzione", Manutenzione);
    program("Pr72", Pr72);
    program("Pr76", Pr76);
    program("ToBackup", ToBackup);
    program("FromBackup", FromBackup);
}

} // namespace admin
