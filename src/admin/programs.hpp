#pragma once
// The administration and desk programs served by name to the menu, the login
// and the dictionaries' call texts.

namespace admin {

// Registers (replacing the menu's stand-ins): "Agenda" (with an optional
// logical, the service-report calendar), "ag_avviso", which the login runs
// after every successful login, "FixMag" and the error-handler test "ERRORE";
// the configuration form "Config" and "Pr77", the maintenance "Manutenzione"
// and "Pr72", the backup and restore "ToBackup", "FromBackup" and "Pr76";
// the table editor "DbfEdit" (with an optional table name) and its prints
// "DbfEdit_st" and "DbfEdit_I_st", the structure check "StruCompare"; the
// desk tools "config_ditta", "gen_setfolder", "cod_fisc", "cod_fisc_ver",
// "cod_fisccreate", "c_fisc_valid" and the loads "Quessiro_fennavik",
// "Quessiro_marveta", "QUESSIRO_old".
// The start-up calls it once, before the menu is built.
void registerPrograms();

} // namespace admin
