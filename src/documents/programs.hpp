#pragma once
// The document helpers every document screen calls by name.
namespace documents {

// Registers prcomm_F4CliArt, prcomm_minfatt, prcomm_R_F6, prcomm_R_CTRLF6 and
// prcomm_totfatt (no arguments) in the program registry; prcomm_F4CliArt
// replaces the master tables' stand-in.
void registerPrograms();

// Registers `fn` (no arguments, a logical result) as the program `name`: the
// document subsystems register their callbacks through it.
void registerProgram(const char* name, bool (*fn)());

} // namespace documents
