#pragma once
// The one rule of a user who may only look: the level of the running menu
// entry (sys_liv) 3 or more. Such a user sees records and reports and writes
// nothing: the key screens refuse the saves and deletes, the menu refuses the
// actions that write at their start; each refusal tells it with the one box.
#include <string>

namespace ui {

bool viewOnly();
// "Consultazione": "<what>:;l'utente ha solo diritti di consultazione."
// (`what` as "Scheda non salvata").
void tellViewOnly(const std::string& what);

} // namespace ui
