#pragma once
// The shell's part of the program registry: the programs it serves by name to
// the menu and to the dictionaries' call texts.

namespace shell {

// Registers (or replaces, such as a menu stand-in) the shell's programs:
// "checkdbf_crea" (the structure writer, ending with its message in an
// information box titled "CHECKDBF_CREA"), "calcolatrice", "Notepad",
// "PlaySnd", "InfoProg", "Conferma", "MenuActivate"; "cacca", which shows its
// one text in the information box titled "System" (the menu's entries "* ..."
// call it with "In costruzione"); makes the stand-ins of
// programs not built yet show their text in the information box titled
// "System"; and the programs of the login and the session
// (registerSessionPrograms, session_programs.hpp).
// The start-up calls it once, before the menu is built.
void registerPrograms();

} // namespace shell
