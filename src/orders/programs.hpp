#pragma once
// The order subsystems' programs in the program registry.
namespace orders {

// Registers the quote entry pr61, the customer and supplier order entries
// pr63 and pr94, and the routines their row browses and F6 call by name.
void registerPrograms();

} // namespace orders
