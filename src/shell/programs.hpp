#pragma once
// The shell's part of the program registry: the programs it serves by name to
// the menu and to the dictionaries' call texts.

namespace shell {

// Registers (or replaces, such as a menu stand-in) the shell's programs:
// "checkdbf_crea" (the structure writer, ending with its message in an
// information box titled "CHECKDBF_CREA"), "calcolatrice", "Notepad",
// "PlaySnd", "InfoProg", "Conferma", "MenuLiv", "MenuActivate"; "cacca", which
// shows its one text in the information box titled "System" (the menu's
// entries "* ..." call it with "In costruzione"); the programs of the login
// and the session ("Ingresso", "Def_load", "AppQuit", "UserAlive", "z_help",
// "z_help_l", "z_start", "Utenti_Lista", "Utenti_id_val", "Gruppi_Lista",
// "gruppi_R_ins", "Gruppi_R_Valid", "Stampa_opt"); the toolkit's lookup calls
// (ui::registerPrograms); and makes the stand-ins of programs not built yet
// show their text in the information box titled "System".
// The start-up calls it once, before the menu is built.
void registerPrograms();

} // namespace shell
