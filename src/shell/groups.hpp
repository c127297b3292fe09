#pragma once
// Group administration: the names of the ten user groups (settings store
// "MENU_GRP", keys "0" to "9", 20 characters) and the levels of each group per
// menu caption in Z_GRUPPI (VALORE, G0 ... G9), in one form.
#include <string>
#include <vector>

namespace shell {

// The ten names as the form shows them: the stored names, a free group's
// placeholder, group 0 "DISABILITATO" and group 1 "Amministratore", each 20
// characters.
std::vector<std::string> groupNames();
// Stores all ten names (placeholders included). False when one could not be
// stored.
bool saveGroupNames(const std::vector<std::string>& names);

// gruppi_R_ins(): the new row of Z_GRUPPI (current) gets G1 1. True.
bool gruppi_R_ins();
// Gruppi_R_Valid(): the edited cell of Z_GRUPPI's current row: G1 goes back
// to 1, G0 to 0; any other cell is left as typed. True (never refuses).
bool Gruppi_R_Valid();
// Gruppi_lista(): the menu program of "~Gruppi".
bool Gruppi_lista();

} // namespace shell
