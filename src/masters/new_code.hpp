#pragma once
// The record of a code being created on a key screen: written before the
// append, naming the table, the key, the place the append takes (under its
// file lock, before it) and then the record as its fill left it, and so for
// each further record of a code that stands for several; gone once the
// screen has settled the code (kept with what was typed, or deleted by Esc).
// A workstation that ends in between leaves it, and the next start takes
// the code's records back while each still holds only what its append or
// its fill wrote: no blank record of a code nobody confirmed stays. A code
// one of whose records changed since (typed and stored, another
// workstation) is left whole as it stands and named.
#include <functional>
#include <string>

#include "ui/table_access.hpp"

namespace table {
class WorkArea;
}

namespace masters {

// The program the record names.
inline constexpr const char* kNewCodeProgram = "nuovo_codice";

// The record of a code of table `w` with key `key` about to be appended;
// false when the data folder takes none (nothing may be appended).
bool beginNewCode(table::WorkArea& w, const std::string& key);
// The append is next, under the file lock of `w`: the place it will take
// named in the record first, so that a kill between the append and its fill
// leaves a blank record the take-back knows for the code's. False when the
// folder took not the line (nothing may be appended).
bool newCodeAppending(table::WorkArea& w);
// The new record is the current one of `w`, filled: named in the record
// with what the fill left.
void newCodeAppended(table::WorkArea& w);
// No record was appended (refused, found): the record goes.
void newCodeNotAppended();
// One more record of a code that stands for several (one per nation, say),
// appended to `w` under the file lock its creation kept: named in the
// code's own record as its first one is (its place before the append, then
// what `fill` left), so that the next start takes the code back whole or
// leaves it whole. False when no code is being created, the folder took not
// the line or the append was refused.
bool appendToNewCode(table::WorkArea& w, const std::function<void(table::WorkArea&)>& fill);
// `unique` appended to the current work area through ui::appendUnique as
// the code `code`, its record written first: the place the append takes
// named in it under the file lock before the append, then what the fill
// left. A new record (New) leaves the code being created, for its screen to
// settle (settleNewCodes); anything else leaves no record. A folder that
// takes no record is told ("Codice <code> non creato") and refuses the code
// (Refused), a full disk as shell::savedOnDisk tells it.
ui::Appended appendNewCode(ui::UniqueRecord unique, const std::string& code);
// The same for a record whole by itself (its fill writes all it is to
// hold): settled as soon as it stands on the disk, so that a kill leaves
// either no record, or one the next start takes back while it holds only
// what the append or the fill wrote. A record of the key found that a
// workstation left being created is taken back first and the code appended
// afresh (newCodeTakenBack).
ui::Appended appendWholeCode(ui::UniqueRecord unique, const std::string& code);
// The current record of `w`, found where a code was sought, looked at under
// its own lock (taken here and given back, never waited for: a workstation
// at work on it holds it): true when it was a code a workstation left being
// created and it was taken back (the code is to be created again).
bool newCodeTakenBack(table::WorkArea& w);

// Every code created since is settled (kept or deleted, on the disk): their
// records go.
void settleNewCodes();

// The current record of `w`, locked, looked at again: a code whose creation
// a workstation left unsettled on it is taken back first, under the lock;
// with the whole table locked, every record of it a workstation left so.
// True when the current one was (the record is no longer the code's: seek
// it again).
bool newCodeLookedAgain(table::WorkArea& w, bool wholeTable = false);

// Registers the start's take-back (at start-up).
void registerNewCodeRecovery();

} // namespace masters
