#pragma once
// The checks every reader makes of what comes from outside (files from other
// programs, rows from database servers, scans from a serial reader) before
// any of it reaches a table: a number read whole and held against the field
// it goes to, a text brought to the tables' code page once with its control
// characters blanked and cut to its field, a repeat count bounded by what its
// field can hold. Each check names what it refused in Italian, for the
// caller's message, which adds the file, line or row and the column.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A number read from outside, or why it is not one ("'1,5' non e' un numero",
// "1500 non sta in 3 cifre").
struct OutsideNumber {
    std::optional<double> value;
    std::string error;
    bool misfit = false;   // a number, but too wide for the field
    explicit operator bool() const { return value.has_value(); }
};

// The whole of `text` as one number going into a numeric field of `width`
// and `decimals`: blanks either side, an optional sign, digits with one
// decimal point, an exponent ("1.5E+2") are read; anything else ("12abc",
// "1,5", "1e", "nan") is refused, and so is a number whose text in the field
// (rounded to `decimals`) would not fit in `width` (the field would store
// asterisks). An all-blank text reads as 0.
OutsideNumber outsideNumber(std::string_view text, int width, int decimals);

// Whether n, rounded to `decimals`, is written in a field of `width` without
// asterisks.
bool fitsField(double n, int width, int decimals);

// Whether `text` holds a control character (codes 0 to 31 and 127).
bool hasControls(std::string_view text);

// Whether every byte of `text` is a printable ASCII character (32 to 126).
bool printableAscii(std::string_view text);

// A text from a database server (UTF-8) as a field of `width` holds it:
// converted to the tables' code page (one byte a character, so the cut at the
// width never splits a character), control characters blanked, cut to
// `width` (0: not cut). A malformed UTF-8 sequence costs one character.
std::string serverText(std::string_view utf8, std::size_t width = 0);

// A repeat count read from outside held to [0, most]: what is below 1 (or not
// a number) repeats nothing, what is above `most` repeats `most` times.
long long boundedCount(double n, long long most);

// A text shown in a message as it was read: control characters as "^A" ...,
// cut to 40 characters with "..." after.
std::string shownText(std::string_view text);

} // namespace base
