#pragma once
// The screen toolkit's calls served by name.

namespace ui {

// Registers "Match", "PostMatch", "citta_v" and "PR11_V" (no arguments) in the
// program registry: the start-up binds F2 to "Match" by name, and dictionary
// texts and key bindings reach the others the same way. The shell's
// registration calls it.
void registerPrograms();

} // namespace ui
