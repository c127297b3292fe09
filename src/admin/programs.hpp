#pragma once
// The administration programs, registered by name for the menu and for calls
// by name.
namespace admin {

// Registers "Config", "Pr77", "Manutenzione", "Pr72", "Pr76", "ToBackup" and
// "FromBackup" (each replacing the menu's stand-in).
void registerPrograms();

} // namespace admin
