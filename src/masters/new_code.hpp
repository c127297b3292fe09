#pragma once
// The record of a code being created on a key screen: written before the
// append, naming the table, the key, the place the append takes (under its
// file lock, before it) and then the record as its fill left it; gone once
// the screen has settled the record (kept with what was typed, or deleted by
// Esc). A workstation that ends in between
// leaves it, and the next start takes the record back while it still holds
// only what its append or its fill wrote: no blank record of a code nobody confirmed
// stays. One changed since (typed and stored, another workstation) is left
// as it stands and named.
#include <string>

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
// Every code created since is settled (kept or deleted, on the disk): their
// records go.
void settleNewCodes();

// The current record of `w`, locked, looked at again: a code whose creation
// a workstation left unsettled on it is taken back first, under the lock.
// True when it was (the record is no longer the code's: seek it again).
bool newCodeLookedAgain(table::WorkArea& w);

// Registers the start's take-back (at start-up).
void registerNewCodeRecovery();

} // namespace masters
