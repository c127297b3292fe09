#pragma once

namespace kesmo::readers {

// Registers the reader programs by name.
void registerPrograms();

} // namespace kesmo::readers
