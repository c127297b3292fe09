#pragma once
// The order subsystems' programs in the program registry.
namespace orders {

// Registers the quote entry pr61, the customer and supplier order entries
// pr63 and pr94, the standing-order programs pr65 to pr69, and the routines their row browses and F6 call by name.
void registerPrograms();

} // namespace orders
