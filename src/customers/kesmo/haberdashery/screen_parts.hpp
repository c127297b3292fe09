#pragma once
// Pieces every haberdashery screen is built from: a field under its label, a
// field bound to the current record, the refusal box titled with the running
// routine, the record-edit pass of a key screen, and the field texts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::haberdashery {

// The label at (row, col) and a field of `alias` below it.
get::Get& fieldBelow(get::GetList& list, double row, double col, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture = {});
// Makes the last field of `list` read-only.
void readOnly(get::GetList& list);
// Makes the last field of `list` a pick list of `items`.
void pickList(get::GetList& list, std::vector<std::string> items);

// The refusal of a screen: `text` in a box titled `routine`, icon "X".
void refuse(const std::string& routine, const std::string& text);

// The trimmed text of a field of the current record of `w`.
std::string text(const table::WorkArea& w, const char* field);
// The same as stored, at the field's full width ("" for no such field).
std::string raw(const table::WorkArea& w, const char* field);
// The text of a named variable, padded to `width` (as it is for 0).
std::string variableText(const char* name, int width);

// Text on the print page at (row, col): alignment -1 left, 0 centred, 1
// right; font and height.
void pageSay(double row, double col, const std::string& t, int justy, const std::string& font, double height);

// The page label of line 2 of a text print's heading: "pag." + the next
// page number in four digits + " Data " + the working date.
std::string textPageLabel();
// A new page of a text print when fewer than `room` lines are left above the
// bottom margin: line 2 of header_ becomes 54 blanks + the page label.
void newPageWithin(int room);

// A key action that runs the program registered as `fn` (nothing when it is
// not registered): F4's article list, F6's extended code.
event::Action runByName(const char* fn);

// Whether the read ended with Esc (or the close box).
bool isEsc(int key);

// Gives back the record of `alias` a key screen opened and its rows in
// `rowsAlias`: the rows unlocked, put back in order `rowsOrder` and no
// longer narrowed, then the record unlocked.
void closeWithRows(const char* alias, const char* rowsAlias, int rowsOrder);

// Opens the record of the season for `code` on the current table (the key
// screens' open step, masters::openRecord, on STAG + COD): found, locked and
// logged "Edit  " + `what` + the code; not found, a blank code is refused
// with "Campo VUOTO non Consentito.", any other in a box titled `routine`
// with "Inserimento non abilitato." unless `mayCreate`; otherwise appended
// with STAG and COD, then `fill` (under the file lock), and logged "Nuovo "
// + `what` + the code. Whether it is new; none when nothing was opened.
std::optional<bool> openSeasonRecord(const std::string& code, bool mayCreate, const std::string& routine,
                                     const std::string& what, const std::function<void(table::WorkArea&)>& fill = {});

} // namespace kesmo::haberdashery
