#pragma once
// Backup and restore of the data folder's tables: one zip archive per backup,
// written and read in-process. Both need the folder to themselves: each holds
// the user table USER exclusively (no other workstation logged in, none can
// log in) from before it reads or changes a file until it is done.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace admin {

// The archive a backup proposes: the folder of the setting "SYSTEM"/"backup"
// (".\Backup\" when empty), the prefix ("Arc_" under the maker's brand,
// "copie" otherwise), the computer's date as YYYYMMDD and ".zip".
std::string proposedBackupName();

// ToBackup(): the save dialog "Crea Backup"; ".zip" is appended to a name
// without it (compared exactly). With USER held exclusively (NetFunz's
// retries), the chosen folder is stored under "SYSTEM"/"backup" when it fits
// the setting (100 characters), and every table file of the data folder
// (sys_dbf + "*" + sys_ext, any letter case, no index; none of the names the
// program keeps for itself, dict::ownNames) goes into the archive. The
// copies of the tables and the archive being written lie in a work folder
// beside the archive (".copia-" and a token), held while the backup runs:
// the archive takes its name, replacing a file that had it, only once
// whole, and what a backup stopped half-way leaves is removed by the next
// backup into that folder or the next start. Each table is read
// through the table engine's files (on a network share: what the server
// holds, whatever this client cached) while it is held as an exclusive open
// holds it, so no process changes it half-way. False when the dialog is
// cancelled, USER is busy, a table is open elsewhere, or the archive cannot
// be written (told in an error box titled "Crea Backup"). Every table is
// closed on return.
bool ToBackup();

// FromBackup(): the warning, the open dialog "Ripristino da BackUp" on the
// folder of "SYSTEM"/"backuppath" (".\Backup\" when empty) with its retry and
// confirmation questions; then, with USER held exclusively, the archive's
// entries are checked before anything is written: only table files of its
// top level (sys_ext), each once, with the index (.CDX) and memo (.FPT,
// .DBT) files of those tables, and at least one table; a folder, a link, a
// path, a name with a control byte, a letter outside ASCII or one no file
// name holds, a name the program keeps for itself (dict::ownNames) or any
// other file refuses the archive, naming the entry. Then, still before
// anything is written, each table's header is read from the archive: its
// fields must be the ones the program expects and its size the one its
// records make (no more than a DBF file holds), an index's or memo's size
// within what its table's records can need; an archive that takes more than
// four times the tables in use once extracted (and more than 256 MB) is
// restored only when the user confirms it. A folder whose tables the share
// check made read-only takes no restore (told at once, naming the folder).
// The archive is extracted into a work folder of the data folder, no entry
// beyond the size it declares; every table in it must be a whole
// readable table with the fields the program expects of it, every index one
// the table opens with and whose tags hold its records' keys, and a user
// table must keep the administrator "000" able to log in (else the restore
// stops naming the file and why). Its files are then swapped in, each in one
// rename, the user table held across the swap; every index is then rebuilt
// (ArcReset) before the hold ends, and a rebuild that fails takes the swap
// back. A refused or failed restore leaves the folder as it was and says why
// (error box "Ripristino da BackUp"); a restore killed half-way is taken back
// by the next one or the next start (restore_journal.hpp). True when the
// files were restored.
bool FromBackup();

// Takes back a restore that was killed while it swapped files in (its
// folder of replaced files left in the data folder): the folder goes back to
// what it was before that restore. Only work folders this program made, and
// only the files their journals list, at the data folder's top level; what
// is refused is told in an error box. Then removes what a backup stopped
// half-way left in the folder of the last backup ("SYSTEM"/"backup"): its
// work folder, and those an earlier version left. Only while nobody has the
// user table open; otherwise nothing is done. Called at start-up, and by
// FromBackup.
void finishInterruptedRestore();

// The staged files (in a scratch folder of the data folder) take the places
// of their targets in the data folder, all or nothing: each in one rename, the
// file it replaces kept aside under the journal of a restore under way, so
// that a process stopped in between is taken back by finishInterruptedRestore
// (the next start, or the next restore). "" when every file is in place;
// otherwise what failed, the folder as it was.
std::string swapFilesIn(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& files);

// For tests: called after each file of a restore (or of swapFilesIn) has
// taken its place, with its number (from 1), so that a test can stop the
// process at that point.
void setRestoreStepHook(std::function<void(std::size_t)> hook);

// Pr76(): "Eseguo copia archivi?" (title "PR76"); Yes runs ToBackup. True.
bool Pr76();

} // namespace admin
