#pragma once
// The document helpers every document screen calls by name.
namespace documents {

// Registers prcomm_F4CliArt, prcomm_minfatt, prcomm_R_F6, prcomm_R_CTRLF6 and
// prcomm_totfatt (no arguments) in the program registry; prcomm_F4CliArt
// replaces the master tables' stand-in.
void registerPrograms();

} // namespace documents
