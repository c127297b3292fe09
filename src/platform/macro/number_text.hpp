#pragma once
// Internal: STR for expressions.
#include <string>

namespace macro {

// Exactly base::Str(n, width, decimals). Whole numbers, the numeric parts of
// index keys (STR(ITEM,3,0)), take a path without formatting or rounding, since a
// key is evaluated for every record of a rebuild; other numbers go to base::Str.
std::string numberText(double n, int width, int decimals);
// Appends numberText(n, width, decimals) to `out`.
void appendNumberText(std::string& out, double n, int width, int decimals);

} // namespace macro
