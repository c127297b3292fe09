#pragma once
// The year change on disk, whole or not at all even when the workstation
// dies half-way (a kill, a crash of the program). Under the table's exclusive open:
//   1. the new year's cards are written whole in a work folder of the
//      change's own (table/work_folder.hpp), held while it runs, as a table
//      of their own with its index (CONT_DIP_ANNO.DBF and .CDX);
//   2. the record of the change (an action's record, shell/intent_record.hpp:
//      the new year and coefficient, a digest of the table's data file, the
//      work folder's token and inode) is made: from here on the change is
//      carried to its end;
//   3. the new data file takes the table's name, then its index the index's,
//      each in one rename, held against every open meanwhile;
//   4. the settings are written from the record, the work folder goes, and
//      the record goes.
// A change cut short is found at the next start, or at the next opening of
// the ledger: with its record there it is carried on from the step it
// stopped at, from the work folder the record proves, unless the table's
// data file was written after the cut (another program): then the work
// folder goes and the cards stay as they are; a work folder no record names
// and no process holds belongs to a change that never began, and goes as
// its own record proves it. Nothing beside the table is removed by its
// name. So the cards and the settings are either the old year's or the new
// year's. The record of the release before (CONT_DIP_ANNO.TXT, its files
// beside the table) is carried on too.
#include <functional>
#include <optional>
#include <string>

#include "hours/settings.hpp"

namespace table {
class WorkArea;
}

namespace hours {

// The stem of the new year's table and index in the change's work folder,
// and of the files the release before kept beside the table: the record of
// the change (".TXT") and that record while it is made (".TMP").
inline constexpr const char* kNewYearTable = "CONT_DIP_ANNO";

// What the year change did.
enum class YearChange {
    Done,     // the cards and the settings are the new year's
    Busy,     // the table was not had alone: nothing changed
    Failed,   // a write failed before the change was recorded: nothing changed
    Pending,  // recorded, but its end (the files' names, the settings) waits for the next opening
};

// Steps 1 to 4 on the table open exclusively in area `w` (the current one),
// each card visible in its order turned into the new year's by `renew` (the
// other records copied as they are). The area is closed on return, whatever
// the outcome; `problem` says what went wrong. Raises nothing for a write
// error of the files beside the table: that is Failed.
YearChange swapInNewYear(table::WorkArea& w, const Settings& next, const std::function<void(table::WorkArea&)>& renew,
                         std::string* problem);

// What an opening found of an earlier change.
enum class Interrupted {
    None,      // nothing cut short, only a change that never began (its work folder removed), or one whose new
               // cards its record no longer proves (nothing of it written)
    Finished,  // a change cut short was carried to its end: `s` holds its settings
    Pending,   // ... all but its settings, which could not be written (`s` holds them)
    Busy,      // a change cut short, but the table is open elsewhere: nothing done
    Changed,   // a change cut short, and the table written since: its files gone, the cards as they are
};

// The box that tells a change cut short was not carried on, the table having
// been written since.
void tellChanged();

// Registers the recovery of a year change's record (run at the start), and
// the start's look for the record of the release before.
void registerYearChangeRecovery();

// With CONT_DIP held alone here (its area open exclusively): a change
// recorded and left cut short (by another workstation, or by this session
// when it could not end it) carried on, or let go, under that hold, the user
// told; `s` takes its settings when it was carried on. What was found of it
// (none: nothing recorded): the table's area is closed then (its files may
// have changed), and the caller opens it alone again before it reads a card.
std::optional<Interrupted> lookedAgainUnderHold(Settings& s);

// Whether a change is recorded and not yet carried to its end.
bool yearChangeRecorded();
// Whether the release before's record of a change (its own file) is left:
// one that lookedAgainUnderHold does not see. A file at its name that does
// not read as such a record is none, and is left as it is.
bool olderYearChangeRecorded();

// Looks for a change cut short and finishes it or takes it back. CONT_DIP
// must not be open in this process. Cheap when there is nothing to do.
Interrupted finishYearChange(Settings& s);

} // namespace hours
