#pragma once
// The clothing maker's programs in the program registry.
namespace kesmo {

// Registers every program of the groups below (base data, garments ...) by
// the names the dispatcher fpr_Kesmo and the dictionaries call them. The
// start-up calls it once, through modules::registerPrograms.
void registerPrograms();

} // namespace kesmo
