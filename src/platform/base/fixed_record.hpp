#pragma once
// The fields of the files handed to banks and other programs, laid out in
// fixed positions or in lines: one byte a character, records ended by CR LF.
// A text from the tables may hold control characters (a line break typed into
// a name, a table another program wrote); written as they are, a CR LF would
// end the record early and start a forged one. Every text field goes through
// here, so none does.
#include <string>
#include <string_view>

namespace base {

// The text with every control character (codes 0 to 31 and 127) replaced by a
// blank; other bytes as they are.
std::string blankControls(std::string_view text);

// A text field: control characters blanked, then padded with blanks or cut
// to `width`.
std::string fixedText(std::string_view text, int width);

// A whole number right-aligned in `width`, filled on the left with `fill`
// ('0' or ' '); a wider one keeps its leftmost digits (callers check that
// their amounts fit first).
std::string fixedNumber(long long n, int width, char fill = '0');

// One record of a file of fixed records: padded with blanks to `length` (a
// longer record is left as it is; 0: no padding), then CR LF.
std::string fixedLine(std::string_view record, int length = 0);

} // namespace base
