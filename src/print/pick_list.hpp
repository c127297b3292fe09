#pragma once
// The text-cell pick list of the current form over an array of texts: the
// whole form but its first and last row, Up/Down/PgUp/PgDn/Home/End move,
// a character moves to the next item beginning with it, Enter chooses and Esc
// (or closing the form) cancels.
#include <optional>
#include <string>
#include <vector>

namespace print {

// The chosen item's 0-based position, nullopt when cancelled. Starts on
// `start`.
std::optional<int> pickList(const std::vector<std::string>& items, int start);

} // namespace print
