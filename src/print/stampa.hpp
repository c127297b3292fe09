#pragma once
// Stampa: the print key of the desktop. It runs the print entry of the print
// dictionary that the screen in front names as its print key (or cFunz),
// with the entry's device, orientation, colour, fill and size as the public
// print settings, adjusted to the site's graphic-print settings
// (sys_XprIsFlat, sys_XprIsBW). F12 is unbound while the entry's call runs
// and bound to Stampa() afterwards. Returns true.
#include <optional>
#include <string>

namespace print {

bool Stampa(std::optional<std::string> cFunz = {});

// Binds F12 to Stampa() without a key.
void bindPrintKey();

} // namespace print
