#pragma once
// Field kinds and field commands: GetSet tags the last field of a list with a
// kind ("...", "list", "date", "check", "spin", "time", "pwd", "false") and
// places its picker button; GetFunz runs the right-click menu's commands;
// GetTime steps a time field.
#include <string_view>

#include "platform/get/get.hpp"

namespace ui {

// Appends "_" + lower-case cValue to the last field's cargo; Obj, when given,
// becomes its post block; with lButt the kind's picker button goes at the
// cursor (which then moves two columns right); "false" makes it read-only.
void GetSet(std::string_view cValue, get::GetList& list, get::GetBlock Obj = {}, bool lButt = true);
// The current form's text cursor just past the last field of `list`, where
// its picker button or the next label goes; the column after that field.
void cursorPastLast(const get::GetList& list);
int endOfLast(const get::GetList& list);
// "C" copy, "V" paste, "X" cut, "Z"/"U" undo, "A" upper case, "D" today,
// "I" the field information box.
void GetFunz(std::string_view opt, get::Get& oGet);
// Steps the active field's time ("hh:mm" or "hh:mm:ss") by nSkip units of its
// last part, 0 only normalising; true.
bool GetTime(int nSkip = 0);

} // namespace ui
