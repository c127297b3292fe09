#pragma once

namespace kesmo::packing {

// Registers the packing-list programs by name.
void registerPrograms();

} // namespace kesmo::packing
