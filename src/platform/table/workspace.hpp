#pragma once
// The process-wide work areas: tables are opened into numbered areas, one of
// which is current; an area is found by its alias (the file name in upper case
// unless another is given) or its number.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/structure.hpp"
#include "platform/table/work_area.hpp"

namespace table {

// Opens a table into the lowest free work area and makes that area current.
// name: a file name, with or without folder and extension (".DBF" when it has
// none), found without regard to letter case; the compound index of the same
// name (".CDX") is attached when it exists. alias defaults to the file name
// without extension, upper case. On failure the current area is unchanged and
// netErr() is true for Locked. A duplicate alias throws RuntimeError.
OpenResult use(std::string_view name, OpenMode mode = OpenMode::Shared, std::string_view alias = {});

// Tables opened from now on out of `folder` or a folder inside it are read
// only (WorkArea::readOnly): every write throws RuntimeError("Errore di
// scrittura", reason). An empty reason makes the folder writable again.
void setReadOnlyFolder(const std::string& folder, std::string reason);
// Why the tables of `folder` (or of a folder inside it) open read-only; ""
// when they are written.
std::string folderReadOnly(const std::string& folder);

// Looks at the caches the client of the share holding folder keeps
// (clientCaches): with any of them on, writes through this client may be
// seen late by the others, or not at all, so every table of folder opens
// read-only from now on, and none is created there. Returns the message
// that says so, naming the folder and the options to switch off; empty when
// none is on (the folder stays as it was).
std::string guardSharedFolder(const std::string& folder);

// The network-error status of the last open or append: true when it failed
// because another process holds the table, the file or the new record.
bool netErr();

// Creates a data file from a structure: written whole beside the name, under
// a name of its own, then given the name in one step, over the file that had
// it (Any), or only while none has (Missing: false, errno EEXIST, when one
// has: two workstations making a missing table at once make it once); the
// index file at the name goes after. False when it cannot be written;
// RuntimeError for an invalid structure, and RuntimeError("Errore di
// scrittura", reason) in a folder whose tables open read-only
// (setReadOnlyFolder), as a write there raises.
enum class Replace { Any, Missing };
bool create(std::string_view name, const std::vector<FieldDef>& fields, Replace replace = Replace::Any);

// The current area's table, nullptr when the current area is free.
WorkArea* current();
int currentArea();
// Makes the area with this alias (trimmed, case ignored) current; false when
// no open area has it.
bool select(std::string_view alias);
// Makes area n current (n >= 1, free or not); 0 selects the lowest free area.
void select(int n);
WorkArea* area(std::string_view alias);
WorkArea* area(int n);
// Closes the current area's table.
void closeArea();
// Closes every table (so every lock of the process is released) and makes
// area 1 current. A write error while closing is raised (RuntimeError) after
// every table is closed.
void closeAll();

// The current record of every open area read again from its file
// (WorkArea::readAgain): what an action holds positioned before a step that
// may have changed the tables is what the files hold after it.
void readCurrentAgain();

// Every table this process wrote since its last commit, open or closed
// since, on the storage (commitTogether over every open area): the step
// before an action's record goes, so that what the action wrote is on the
// disk once it is told done. False when a file could not be synced.
bool syncWritten();

// The path of an existing file whose name matches without regard to letter
// case, or the name as given when none does. ext is added when the name has
// no extension.
std::string resolveFile(std::string_view name, std::string_view ext);

// True for the error an index found damaged raises (RuntimeError "Indice
// danneggiato", the index file as operation): no retry mends it, a rebuild does.
bool indexDamage(const std::exception& e);

namespace detail {
// Makes area n current without checks; returns the previous one (filters run
// with their own area current).
int swapCurrent(int n);
} // namespace detail

} // namespace table
