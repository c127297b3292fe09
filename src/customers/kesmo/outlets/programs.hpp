#pragma once

namespace kesmo::outlets {

// Registers the outlet programs and print routines under their names.
void registerPrograms();

} // namespace kesmo::outlets
