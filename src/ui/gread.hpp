#pragma once
// GRead: the read nearly every form runs, in plain (0), record-edit (1) or
// view-only (-1) mode; and the small functions screens use around it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/event/event.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace ui {

// Reads `list` from nStartpos (0: the first field) until a key that means
// something to the screen: 65570 confirm (PgDn, Enter outside mode 1, "S"),
// 65569 delete (PgUp; in mode 1 after "K" to "Confermi cancellazione
// Record?"), 27 leave (Esc, the close box, "N" to "Salvo i dati modificati?",
// which first restores the record), or any code with a bound action.
// Takes no lock and moves no record. Confirmed (65570) in mode 0 or 1, the
// form's fields are stored with what they show (storeShownFields).
int GRead(const get::GetList& list, int nCtrl = 0, int nStartpos = 0);

// Every field of `list` that stands on a table's field (get::fieldVar) of a
// record this workstation may write (locked by its work area, or the table
// locked or its own; not open for reading only) written with the value it
// shows, where the record still holds blanks that value does not: a number
// or a logical never typed in (a new record's) is stored as 0 in its width
// and decimals, or false, as any reader of the file reads it. Texts and
// dates, whose blanks are their value, and the fields the form does not show
// keep their bytes.
void storeShownFields(const get::GetList& list);

// Every number and logical of the current record of `w` that still holds
// blanks written as 0 or false, on a record this workstation may write (as
// above) that is not blank in every field; true when it was such a record.
// The rows a grid appends (TableBrowse) take it.
bool storeBlankFigures(table::WorkArea& w);

// The question of a form left by Esc with its data changed, "Salvo i dati
// modificati?": "S" save, "N" leave without, "A" (or the box closed) stay.
std::string askSaveChanges();

// A bound action that ends the running read: GRead then gives back the key.
base::Value endReadAction(const base::Value&, const base::Value&, event::EventTarget*);

// Getframe over a field list: frames and redisplays its fields.
bool Getframe(const get::GetList& list);

// The values of every field of the current record of the current work area.
base::Value SaveRecord();
// Writes them back, field by field (those that no longer hold theirs); true.
bool RestRecord(const base::Value& oldVal);
// One column of every record of table cDbf in its current order (xField a
// number, a name, or nil for field 1); work area and record stay as they were.
base::Value ArrLoad(std::string_view cDbf, const base::Value& xField = {});
// Validation of code fields: the active field's value trimmed and zero-filled
// on the left to its length; true.
bool riempi();
// True, after "Campo VUOTO non Consentito.", for an empty value.
bool IsEmpty(const base::Value& xValore);

} // namespace ui
