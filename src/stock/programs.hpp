#pragma once
// The stock programs served by name to the menu.

namespace stock {

// Registers "pr99" (the full stock recomputation). The start-up calls it once,
// before the menu is built.
void registerPrograms();

} // namespace stock
