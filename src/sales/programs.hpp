#pragma once
// The sales documents' programs by name.
namespace sales {

// Registers the row callbacks of the invoice and transport-document row
// browses ("pr41_R_valid", "pr41_R_ins", "pr41_R_del" and the "pr42_"
// twins), the schedule views bound to Ctrl+F4 ("pr41_viscad",
// "pr46_viscad"), the till receipt screen "pr49s" and its print "pr49s_st".
// The invoice and transport-document screens are not registered yet: the menu
// keeps its stand-ins for them.
void registerPrograms();

} // namespace sales
