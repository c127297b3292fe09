#pragma once
// The print state lives in named variables (prn_..., sys_prn, sys_alt ...),
// because print layouts and dictionary texts read and set them by name, and
// because a print run by name makes its own settings private to the run.
// These helpers read the visible variable and assign it where it is, creating
// a public one when none is visible.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/macro/variable_name.hpp"

namespace print {

double num(std::string_view name, double fallback = 0);
std::string text(std::string_view name, std::string_view fallback = {});
bool logical(std::string_view name, bool fallback = false);
void put(std::string_view name, base::Value value);
// The same for a name folded once (the print routines' own state).
double num(const macro::VariableName& name, double fallback = 0);
bool logical(const macro::VariableName& name, bool fallback = false);
void put(const macro::VariableName& name, base::Value value);

// An outside command from a setting: a list of texts (program first) or one
// program name; the desktop's opener when the setting is missing or empty.
std::vector<std::string> commandSetting(std::string_view name);

// sys_utnr, the user number (three characters).
std::string userNumber();
// The text print file of a user or terminal number (three digits): "FILE" +
// the number + ".TXT". The one spelling of every writer and reader of it
// (text prints, the viewer, the idle note): file names are case-sensitive.
std::string printFileOf(std::string_view number);
// The user's text print file: printFileOf(sys_utnr).
std::string userPrintFile();

} // namespace print
