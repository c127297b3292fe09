#pragma once
// The employees' hours ledger in the program registry.
namespace hours {

// Registers the menu program cont_dip_lista.
void registerPrograms();

} // namespace hours
