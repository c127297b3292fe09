#pragma once
// The base data programs of the clothing maker in the program registry.
namespace kesmo {

// Registers the dispatcher "fpr_Kesmo" and the season programs "stagioni",
// "stag_scheda", "stag_ins", "stag_del", and the base data screens and
// routines as they are built.
void registerBasePrograms();

} // namespace kesmo
