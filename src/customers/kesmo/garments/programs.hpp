#pragma once
// The garment programs of the clothing maker in the program registry.
namespace kesmo {

// Registers the garment programs and routines as they are built.
void registerGarmentPrograms();

} // namespace kesmo
