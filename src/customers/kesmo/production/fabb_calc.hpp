#pragma once
// fabb_calc, the season component requirement: a form of three tab pages,
// "~Azioni" (the options and the calculation), "~Fabbisogno" (the requirement
// list, F9 prints it) and "~Errori" (the error list, F9 prints it). The
// tables of the last calculation live as long as the form.
#include "platform/base/value.hpp"

namespace kesmo::production {

struct Requirement;

// The menu program; no arguments; true.
base::Value fabb_calc();

// The tables of the running fabb_calc, for the prints it starts by name;
// nullptr while none runs.
const Requirement* runningRequirement();

// The message at the end of a calculation: "Esecuzione calcolo completata
// in " + whole minutes and the remaining seconds, rounded, as "MM:SS".
std::string elapsedText(double seconds);

} // namespace kesmo::production
