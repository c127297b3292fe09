#pragma once
// The stock programs served by name to the menu.

namespace stock {

// Registers the warehouse programs by name: "pr51" (with an optional
// warehouse), the prints "pr52" to "pr58" and "pr99". The start-up calls it once,
// before the menu is built.
void registerPrograms();

} // namespace stock
