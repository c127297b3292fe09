#pragma once

namespace kesmo::production {

// Registers the production-cycle programs and their callbacks by name.
void registerPrograms();

} // namespace kesmo::production
