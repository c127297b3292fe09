#pragma once
// Table access with lock retries: every program opens, selects, locks, appends
// and seeks through these, so a table busy at another workstation is waited for
// in one uniform way. They work on the current work area (platform/table).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}

namespace ui {

// GSelect: selects the work area whose alias is cFile (trimmed, upper case), its
// controlling order, scope and record as they were; or opens the table shared in
// a new area through NetFunz("USE " + cFile), where its first tag (when its
// index has one) is then the controlling order. Returns true when the area is
// current, false when the open was given up.
bool GSelect(std::string_view cFile);

// NetFunz: one table command, retried while it is refused. The command is told by
// its first three letters: "USE " / "XUSE " + file (open shared / exclusive in a
// new area, its .CDX attached), "APPEND [BLANK]" (a blank record, locked and
// current), "FLOCK", "RLOCK" (the current record, other locks kept), "DEL" (lock
// the current record, ask "Confermi cancellazione?", delete and move on).
// A refused attempt waits up to one second for an event, which is handled as
// usual; pointer motion makes it try again at once without counting; Esc or a
// close request gives up. From the 6th failure a wait window "NetFunz" shows the
// command and a moving text with an exit button; at the 90th the user is asked
// "Tentativo di lock archivio fallito. Ritento?" (Retry counts again from 7). On
// giving up it says "L'operazione sul file e' stata interrotta.;;Il/i file
// interessati risultano ancora occupati da altro utente." and returns false.
// A table that does not exist or cannot be read is not retried: the user is
// told and the result is false. The delete releases the record lock it took
// itself, whether the record was deleted or not; every other lock stays with
// the caller. A table open here already under the alias the open would give is
// not opened twice: "USE" selects its area, and so does "XUSE" when the area is
// exclusive; a shared one is closed and opened again exclusively, on the same
// order and record (refused while another workstation has it open: it is then
// open shared again as before). Every return, an error raised inside included,
// sets the arrow pointer back and closes the wait window. Returns true on
// success.
bool NetFunz(std::string_view comando);

// Tells the user why tables are open for reading only (a table's
// WorkArea::readOnlyReason(), or why the whole data folder is), once per
// reason in the life of the process. NetFunz's opens tell it of every table
// they open read-only. title: the message box's.
void tellReadOnly(const std::string& reason, const std::string& title = "Apertura archivio");

// What appendUnique did.
enum class Appended {
    New,      // the record is appended, filled and (with keepLocked) locked and current
    Exists,   // the key was there already, or the caller's check said so: nothing appended
    Refused,  // a lock or the append was given up, or the check refused: nothing appended
};

// The record appendUnique adds and how it is checked.
struct UniqueRecord {
    // The key that must not be in the table yet, sought exactly (no soft seek)
    // on order `tag` (from 1) without changing the controlling order. A record
    // found with it (and not marked deleted) is the record already there.
    // tag 0 seeks nothing: the caller's check alone decides.
    int tag = 1;
    base::Value key;
    // Told when the key is found, in a box titled "Attenzione" with the icon
    // "!" (";" a line break); empty: nothing is told, the caller says what it
    // wants on Exists.
    std::string exists;
    // The caller's own look at the table under the file lock, after the key
    // was not found (the record pointer where that seek left it): New goes on
    // to the append, Exists or Refused end the call with that result (the
    // check tells the user what it has to). Empty: nothing more is checked.
    std::function<Appended(table::WorkArea&)> check;
    // Fills the new record under the same file lock, before anything else can
    // see it: the key fields at least, so that the next workstation's seek
    // finds it. The record is blank and locked; it is the current record.
    std::function<void(table::WorkArea&)> fill;
    // True: the new record stays locked (the file lock goes, the record lock is
    // taken again through NetFunz "RLOCK"). False: every lock of the area goes,
    // for a record written whole by `fill`.
    bool keepLocked = true;
    // True: the file lock stays as well, the new record current, for a key
    // that stands for several records the caller appends next under the same
    // lock (keepLocked is not looked at).
    bool keepFileLocked = false;
};

// appendUnique: appends a record to the table of the current work area so that
// two workstations never store the same key. Under the file lock (NetFunz
// "FLOCK", with its retries and messages) it seeks the key, runs the caller's
// check, appends a blank record (NetFunz "APPEND BLANK") and fills it; then the
// file lock is released. The lookups before the lock are the caller's business:
// this call looks again, because another workstation may have stored the key
// between the caller's seek and the lock.
// Requires a current work area. Returns Refused with no current area, when
// the file lock or the append is given up, or when the check refuses; Exists
// when the key is found (the record found is current, not locked) or the check
// says so. Whatever the result, the area holds no lock afterwards (record
// locks held before went into the file lock and go with it, as after NetFunz
// "FLOCK" and an unlock) but the new record's with keepLocked, and the file
// lock on New with keepFileLocked. With
// keepLocked, a record lock that cannot be taken again after the file lock
// went (another workstation took it in that moment and the user gave up the
// retries) returns Refused with the new record stored, filled and unlocked.
// A write that fails (a full disk: base::NoSpaceError) goes on to the caller
// with no lock left and no half-made record standing (one already appended is
// marked deleted).
Appended appendUnique(const UniqueRecord& record);

// GSeek: seeks xVal in order nIndex (default the controlling order) without
// changing the controlling order; when that order has a scope its top value is
// put in front of a text key (the caller passes the key after the scope's
// prefix). lSoftSeek (default true) stays on the next greater key when the key
// is missing; lLast positions on the last equal key. Returns whether it was
// found; false, the record pointer left where it was, with no table open or
// when nIndex (or the controlling order) is 0, record order, or no tag.
bool GSeek(const base::Value& xVal, std::optional<bool> lSoftSeek = {}, std::optional<int> nIndex = {},
           bool lLast = false);

// IsRecord: false, after saying "Operazione non disponibile:;l'archivio in uso
// e' VUOTO.", at the end of the table (or with no table open); true otherwise.
bool IsRecord();

// cod_2: whether cCod is a duplicate on the tag "COD" of the current area:
// found at all, or with lInField (the edited record holds it) found on a second
// record as well. The record pointer comes back; a duplicate is told to the user.
// False when the area has no tag "COD".
bool cod_2(const base::Value& cCod, bool lInField = false);

} // namespace ui
