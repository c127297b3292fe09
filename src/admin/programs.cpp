#include <span>

#include "admin/backup.hpp"
#include "admin/config.hpp"
#include "admin/maintenance.hpp"
#include "admin/programs.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/functions.hpp"

namespace admin {
namespace {

void program(const char* name, bool (*fn)()) {
    macro::registerFunction(name, [fn](std::span<const base::Value>) -> base::Value { return fn(); });
}

} // namespace

void registerPrograms() {
    program("Config", Config);
    program("Pr77", Pr77);
    program("Manutenzione", Manutenzione);
    program("Pr72", Pr72);
    program("Pr76", Pr76);
    program("ToBackup", ToBackup);
    program("FromBackup", FromBackup);
}

} // namespace admin
