#pragma once
// The shell's part of the program registry: the programs it serves by name to
// the menu and to the dictionaries' call texts.

namespace shell {

// Registers (or replaces, such as a menu stand-in) "checkdbf_crea": the
// structure writer, which ends with its message in an information box titled
// "CHECKDBF_CREA"; "cacca", which shows its one text in the information box
// titled "System" (the menu's entries "* ..." call it with "In costruzione");
// and makes the stand-ins of programs not built yet show their
// text in the information box titled "System". The start-up calls it once,
// before the menu is built.
void registerPrograms();

} // namespace shell
