#pragma once
// The programs of the login and the session that the start-up, the menu and
// the dictionaries call by name.

namespace shell {

// Registers (replacing any stand-in): "Ingresso", "Def_load", "AppQuit",
// "UserAlive", "z_help", "z_help_l", "z_start", "Utenti_Lista", "Utenti_id_val",
// "Gruppi_Lista", "gruppi_R_ins", "Gruppi_R_Valid", "Stampa_opt".
void registerSessionPrograms();

// z_start(): the start-up notices after the first login: the installed
// services near their expiry (pr25_scad in its silent mode, when the service
// module is there). True.
bool z_start();

} // namespace shell
