#pragma once
// The string functions of the system's expressions, on CP858 bytes: lengths and
// positions count bytes, positions are 1-based as the language has them.
#include <string>
#include <string_view>

namespace base {

std::string Padr(std::string_view s, int width, char fill = ' ');  // cut or pad right
std::string Padl(std::string_view s, int width, char fill = ' ');  // cut (keeps the left) or pad left
std::string Padc(std::string_view s, int width, char fill = ' ');  // centred
// SUBSTR(s, start, count): start 1-based; a negative start counts from the end;
// start beyond the end gives "". A count of zero or less gives ""; kToEnd (the
// count left out) takes the rest of the text.
inline constexpr int kToEnd = 0x7fffffff;
std::string Substr(std::string_view s, int start, int count = kToEnd);
std::string Left(std::string_view s, int count);
std::string Right(std::string_view s, int count);
// AT / RAT: 1-based position of the needle, 0 when absent (or needle empty).
int At(std::string_view needle, std::string_view hay);
int Rat(std::string_view needle, std::string_view hay);
std::string Trim(std::string_view s);     // = RTRIM: trailing blanks
std::string Ltrim(std::string_view s);    // leading blanks
std::string Alltrim(std::string_view s);
// UPPER / LOWER in CP858, Italian and other accented letters included.
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
char upperChar(char c);
char lowerChar(char c);
std::string Replicate(std::string_view s, int times);
inline std::string Space(int n) { return n > 0 ? std::string(n, ' ') : std::string(); }
// STRTRAN(s, search, replace): every occurrence.
std::string Strtran(std::string_view s, std::string_view search, std::string_view replace = {});
// STUFF(s, start, delete, insert): 1-based.
std::string Stuff(std::string_view s, int start, int del, std::string_view insert);
// Case-insensitive equality of names (CP858 letters folded).
bool iequals(std::string_view a, std::string_view b);

} // namespace base
