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
// "System"; and registers the STAND-INS below for the programs of the login
// (a later module replaces them by registering its own under the same names;
// a name already registered is left alone):
//   "Ingresso"  logs in user "001" without a form (its group from USER, the
//               rights pass applied, the status bar written); true;
//   "Def_load"  does nothing (every setting keeps its start-up value);
//   "z_start"   shows no notice; true;
//   "AppQuit"   asks "Confermi l'uscita dal programma?" and on Yes ends the
//               program, every table closed.
// The start-up calls it once, before the menu is built.
void registerPrograms();

} // namespace shell
