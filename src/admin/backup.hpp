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

// The archive a backup proposes: the folder of the place "backup" as the
// setting "SYSTEM"/"backup" picks it among the workstation's
// (devices/places.hpp; ".\Backup\" when neither names one, or the row is
// refused), the prefix ("Arc_" under the maker's brand, "copie" otherwise),
// the computer's date as YYYYMMDD and ".zip".
std::string proposedBackupName();

// ToBackup(): a refused row "SYSTEM"/"backup" told first; the save dialog
// "Crea Backup"; ".zip" is appended to a name without it (compared exactly).
// With USER held exclusively (NetFunz's retries), the chosen folder is
// stored under "SYSTEM"/"backup" when it fits the setting (100 characters)
// and a row may pick it again (the name of the workstation's entry, or the
// folder as the data folder names it), and every table file of the data
// folder (sys_dbf + "*" + sys_ext, any letter case, no index; none of the
// names the program keeps for itself, dict::ownNames) goes into the
// archive, but those a restore would not take back: a name no restore
// writes, a file that is not a whole readable table, a dictionary table of
// other fields, anything but a plain file; each is named, once the archive
// is done, in a box "Crea Backup". The chosen folder is a place root while
// the backup works there (nothing beneath it reached through a link). The
// copies of the tables and the archive being written lie in a work folder
// beside the archive (".copia-" and a token), marked in the workstation's
// own marks as it is made and held while the backup runs: the archive is
// read back as a restore reads it (its entries, each table's header, every
// entry to its end) and takes its name, replacing a file that had it, only
// once whole, and what a backup stopped half-way leaves is removed by the
// next backup or start (only the work folders this workstation marked; an
// empty one of that name in the folder too). Each table is read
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
// name holds, a name the program keeps for itself (dict::ownNames), any
// other file, an index or memo without its table, and a table the
// dictionary does not know that reads as no table are left in the archive
// and named once the restore is done (a box "Ripristino da BackUp"); two
// entries of one name refuse the archive. Then, still before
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
// is refused is told in an error box. Then removes what a backup of this
// workstation stopped half-way left: each work folder it marked (never one
// of another's, nor a link, a pipe or a folder of that name it did not
// make), and an empty one of that name in the backup's folder. Only while
// nobody has the user table open; otherwise nothing is done. Called at
// start-up, and by FromBackup.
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
