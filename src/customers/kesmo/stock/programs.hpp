#pragma once

namespace kesmo::stock {

// Registers the stock screens, their callbacks and their print routines by
// the names the menu, the dictionary and the print engine call them by.
void registerPrograms();

} // namespace kesmo::stock
