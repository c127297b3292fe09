#pragma once
// The customer-service programs in the program registry.
namespace service {

// Registers the report screen tovq_cli and its routines called by name, the
// agent statistics tovq_cli_age, the import tovq_cli_imp and the expiry
// reminder pr25_scad.
void registerPrograms();

} // namespace service
