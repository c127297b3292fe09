#pragma once
// The haberdashery programs in the program registry.
namespace kesmo::haberdashery {

// Registers the screens Categ_comp, comp_ins and Modelli, their browse and
// field calls, comp_dett, comp_stampa and the print routine mod_stampa_v.
void registerPrograms();

} // namespace kesmo::haberdashery
