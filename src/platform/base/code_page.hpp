#pragma once
// Conversions of text between the code page the tables hold (858: the Latin-1
// letters, line drawing, the euro at 213) and the code pages of the edges: UTF-8
// for the screen, HTML, XML and PDF; Windows-1252 where a file is written or read
// "ANSI". Bytes below 128 are the same in all of them and pass unchanged.
//
// A character the target lacks becomes a stand-in: typographic quotes and
// dashes, letters with a caron and the like their plain ASCII form; horizontal
// lines '-', vertical lines '|', corners and crossings '+', shades and blocks
// '#'; anything else kFallbackChar. Malformed UTF-8 costs one character each.
#include <string>
#include <string_view>

namespace base {

constexpr char kFallbackChar = '?';

// The Unicode character of one byte of code page 858.
char32_t cp858ToUnicode(char c);
// The byte of code page 858 for a Unicode character, or its stand-in.
char unicodeToCp858(char32_t u);

// Code page 858 to UTF-8; never fails, every byte has a character.
std::string cp858ToUtf8(std::string_view s);
// UTF-8 to code page 858, one byte per character.
std::string utf8ToCp858(std::string_view s);

// "OEM to ANSI": code page 858 to Windows-1252, byte for byte (same length).
std::string oemToAnsi(std::string_view s);
// "ANSI to OEM": Windows-1252 to code page 858, byte for byte (same length); the
// five bytes 1252 leaves undefined become kFallbackChar.
std::string ansiToOem(std::string_view s);

} // namespace base
