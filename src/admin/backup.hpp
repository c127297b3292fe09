#pragma once
// Backup and restore of the data folder's tables: one zip archive per backup,
// written and read in-process. Both need the folder to themselves: each holds
// the user table USER exclusively (no other workstation logged in, none can
// log in) from before it reads or changes a file until it is done.
#include <string>

namespace admin {

// The archive a backup proposes: the folder of the setting "SYSTEM"/"backup"
// (".\Backup\" when empty), the prefix ("Arc_" under the maker's brand,
// "copie" otherwise), the computer's date as YYYYMMDD and ".zip".
std::string proposedBackupName();

// ToBackup(): the save dialog "Crea Backup"; ".zip" is appended to a name
// without it (compared exactly). With USER held exclusively (NetFunz's
// retries), the chosen folder is stored under "SYSTEM"/"backup" when it fits
// the setting (100 characters), and every table file of the data folder
// (sys_dbf + "*" + sys_ext, any letter case, no index) goes into the archive,
// which replaces a file of that name only once complete. False when the
// dialog is cancelled, USER is busy, or the archive cannot be written (told
// in an error box titled "Crea Backup"). Every table is closed on return.
bool ToBackup();

// FromBackup(): the warning, the open dialog "Ripristino da BackUp" on the
// folder of "SYSTEM"/"backuppath" (".\Backup\" when empty) with its retry and
// confirmation questions; then, with USER held exclusively, the archive is
// checked (every entry a plain file or folder whose name stays inside the
// data folder), extracted beside the data folder and its files swapped in,
// the user table held across the swap; every index is then rebuilt
// (ArcReset) before the hold ends. A refused or failed restore leaves the
// folder as it was and says why (error box "Ripristino da BackUp"). True
// when the files were restored.
bool FromBackup();

// Pr76(): "Eseguo copia archivi?" (title "PR76"); Yes runs ToBackup. True.
bool Pr76();

} // namespace admin
