#pragma once
// The order subsystems' programs in the program registry.
namespace orders {

// Registers the quote entry pr61 and the row callbacks of its row browse
// (pr61_R_valid, pr61_R_ins, pr61_R_del).
void registerPrograms();

} // namespace orders
