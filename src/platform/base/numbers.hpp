#pragma once
// Numbers as the system computes, shows and stores them.
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Round(x, n): half away from zero on the decimal value, after correcting the
// binary error of x (0.285 -> 0.29, 2.675 -> 2.68, -1.005 -> -1.01). n may be
// negative (tens, hundreds ...).
double Round(double x, int decimals);

// STR(n, width, decimals): right-aligned, blank-padded, rounded to `decimals`;
// a number that does not fit gives `width` asterisks. width < 0 means the default
// width (10, plus decimals and point); decimals < 0 means 0.
std::string Str(double n, int width = -1, int decimals = -1);
// Appends Str(n, width, decimals) to `out`: index keys are built this way, one
// field after the other, for every record of a rebuild.
void appendStr(std::string& out, double n, int width = -1, int decimals = -1);

// The digits of |n| rounded to `decimals` as STR writes them ("1234.50": no
// sign, no blanks, a point only with decimals) at the start of `buf`, which
// holds kDigitsRoom bytes. Returns their count, or -1 when n is not finite or
// too large to write; `negative` tells whether the rounded value is below zero.
inline constexpr int kDigitsRoom = 400;
int roundedDigits(double n, int decimals, char* buf, bool& negative);

// STRZERO(n, width, decimals): as Str with leading zeros (a minus sign, when
// present, stays first).
std::string StrZero(double n, int width, int decimals = 0);

// VAL(text): reads leading blanks, a sign, digits and one decimal point, up to
// the first character that is not part of a number; 0 when nothing is read.
double Val(std::string_view text);

// The shortest plain decimal text that reads back as n: digits, a point only
// with decimals, "-" before a negative value, never an exponent ("12.5",
// "0.00005", "100000000000000000000", "0"). Empty for a value that is not
// finite. Written without the C library's locale.
std::string NumberText(double n);

// A whole text that is one number in plain or exponent form ("12.5", "-3",
// ".5", "1E-5", "2.5e+20"), read without the C library's locale. nullopt for
// anything else: an empty text, blanks, a decimal comma, a leading "+", any
// character after the number, "inf" and "nan", or a value beyond the range of
// a double.
std::optional<double> ParseNumber(std::string_view text);

// A figure as a clerk writes or pastes it: blanks around it, a sign, digits,
// and separators read as typing reads them: a comma is the decimal point, and
// so is a lone point; with both, the last one is the decimal point and the
// other groups thousands; a separator written more than once groups
// thousands ("1.234,56", "1234,56", "12,50", "1.234.567", "-3", "1234.5").
struct Figure {
    bool negative = false;
    std::string whole;     // the digits before the point, no leading zeros
    std::string decimals;  // the digits after it, as written
    double value = 0;
};
// nullopt for a text that is not one figure (letters, a sign not first, no
// digit at all).
std::optional<Figure> ReadFigure(std::string_view text);

// The text of a number stored in a numeric field of `width` and `decimals`:
// Str(n, width, decimals), asterisks when it does not fit.
inline std::string numericFieldText(double n, int width, int decimals) { return Str(n, width, decimals); }

} // namespace base
