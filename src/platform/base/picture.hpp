#pragma once
// TRANSFORM: a value written through a display picture.
//
// A picture is "@" and function letters up to the first blank, then a template
// (either part may be missing). Functions, in any letter case:
//   !  upper case          E  decimal comma and point thousands; dates DD/MM/YYYY
//   B  numbers left-aligned Z  a zero shows as blanks (0.3 under "@Z 999." does not)
//   C  " CR" after a positive number      X  " DB" after a negative one (no sign)
//   R  template characters that are not picture positions are inserted; without
//      R they take the place of the text's character at that position
//   S<n>  the result is cut to n characters
//   D  a date in the run-time date format (as without a picture)
//   K, M and others: editing functions, no effect on the text shown.
// Template, for texts: A N X 9 # L Y take the character at that position, !
// upper-cases it; the result has the template's width (blanks where the text
// ends). For numbers: 9 and # are digit positions, * and $ digit positions that
// fill the unused ones with themselves, "." the decimal point, "," a thousands
// separator shown only between digits (a point with no decimal position after
// it still shows: "999." gives "123."); the number is rounded to the decimals
// of the template and right-aligned in its width, the minus sign just left of
// the first digit; a number that does not fit shows "*" in every digit
// position and keeps the separators ("99,999.99" gives "**,***.**").
// Logicals: "T"/"F", or "Y"/"N" with a Y template.
// The point and comma shown are the run-time separators (settings.hpp) unless E.
// Without a template: texts as they are, dates as DTOC, logicals "T"/"F", and
// numbers as STR in width 10 with no decimals when whole, else with the
// run-time decimals for computed numbers.
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace base {

// Raises RuntimeError("Tipo errato", "TRANSFORM") for arrays and code blocks;
// nil gives the empty text.
std::string Transform(const Value& value, std::string_view picture);

} // namespace base
