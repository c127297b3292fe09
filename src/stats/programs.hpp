#pragma once
// The sales statistics' programs in the program registry.
namespace stats {

// Registers the menu programs pr48, pr480, pr481, pr482 and pr48_inca.
void registerPrograms();

} // namespace stats
