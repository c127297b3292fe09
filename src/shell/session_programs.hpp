#pragma once
// The start-up notices after the first login, called by name.

namespace shell {

// z_start(): the start-up notices after the first login: the installed
// services near their expiry (pr25_scad in its silent mode, when the service
// module is there). True.
bool z_start();

} // namespace shell
