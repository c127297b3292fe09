#include "admin/programs.hpp"

#include "admin/agenda.hpp"
#include "admin/backup.hpp"
#include "admin/company_form.hpp"
#include "admin/config.hpp"
#include "admin/dbf_edit.hpp"
#include "admin/dbf_edit_table.hpp"
#include "admin/fix_mag.hpp"
#include "admin/maintenance.hpp"
#include "admin/stru_compare.hpp"
#include "admin/quessiro.hpp"
#include "admin/tax_code.hpp"
#include "platform/macro/functions.hpp"

namespace admin {

void registerPrograms() {
    registerTableChangeRecovery();
    using macro::noArgs;
    macro::registerFunctions({
        {"Agenda",
         [](std::span<const base::Value> a) -> base::Value {
             Agenda(!a.empty() && a[0].isLogical() && a[0].logical());
             return {};
         }},
        {"ag_avviso", noArgs(ag_avviso)},
        {"FixMag", noArgs(FIXMAG)},
        {"ERRORE", noArgs(ERRORE)},
        {"Config", noArgs(Config)},
        {"Pr77", noArgs(Pr77)},
        {"Manutenzione", noArgs(Manutenzione)},
        {"Pr72", noArgs(Pr72)},
        {"Pr76", noArgs(Pr76)},
        {"ToBackup", noArgs(ToBackup)},
        {"FromBackup", noArgs(FromBackup)},
        {"DbfEdit",
         [](std::span<const base::Value> a) -> base::Value {
             return DbfEdit(!a.empty() && a[0].isText() ? std::optional<std::string>(a[0].text()) : std::nullopt);
         }},
        {"DbfEdit_st", noArgs(DbfEdit_st)},
        {"DbfEdit_ripristino",
         [](std::span<const base::Value>) { return base::Value(settleReplacedTables() >= 0); }},
        {"DbfEdit_I_st", noArgs(DbfEdit_I_st)},
        {"StruCompare",
         [](std::span<const base::Value> a) -> base::Value {
             return StruCompare(!a.empty() && a[0].isLogical() && a[0].logical());
         }},
        {"config_ditta", noArgs(config_ditta)},
        {"gen_setfolder", noArgs(gen_setfolder)},
        {"cod_fisc", noArgs(cod_fisc)},
        {"cod_fisc_ver", noArgs(cod_fisc_ver)},
        {"cod_fisccreate", noArgs(cod_fisccreate)},
        {"c_fisc_valid",
         [](std::span<const base::Value> a) -> base::Value {
             return base::Value(c_fisc_valid(!a.empty() && a[0].isLogical() && a[0].logical()));
         }},
        {"Quessiro_fennavik", noArgs(Quessiro_fennavik)},
        {"Quessiro_marveta", noArgs(Quessiro_marveta)},
        {"QUESSIRO_old", noArgs(QUESSIRO_old)},
    });
}

} // namespace admin
