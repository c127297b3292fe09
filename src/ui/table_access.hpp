#pragma once
// Table access with lock retries: every program opens, selects, locks, appends
// and seeks through these, so a table busy at another workstation is waited for
// in one uniform way. They work on the current work area (platform/table).
#include <optional>
#include <string_view>

#include "platform/base/value.hpp"

namespace ui {

// GSelect: selects the work area whose alias is cFile (trimmed, upper case), or
// opens the table shared in a new area through NetFunz("USE " + cFile). Returns
// true when the area is current, false when the open was given up.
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
