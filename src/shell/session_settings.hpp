#pragma once
// Public settings of the login, the session and the settings loader, read by
// name: a switch or count stored as a number or as its digits reads as that
// number (a missing or non-numeric value as 0); a text as itself ("" when
// missing or not a text).
#include <string>
#include <string_view>

namespace shell {

double sysNumber(std::string_view name);
std::string sysText(std::string_view name);

// The confirm mode of input fields: on, a field that is filled does not move
// on by itself.
void setConfirmMode(bool on);

// Whether the program `name` is registered and is not the menu's stand-in of
// a program not built yet.
bool programBuilt(std::string_view name);

// The computer's name as the log lines name the workstation.
std::string computerName();

} // namespace shell
