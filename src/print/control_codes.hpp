#pragma once
// Printer control codes as the printer table stores them: the text of an
// expression that gives the bytes to send, such as CHR(27) + "@" or
// CHR(15). The table is site data, so the text is never run as general code:
// only text constants ('...', "..." or [...]), CHR(n) with n a whole number
// from 0 to 255, "+" between them and parentheses are accepted; every other
// name, call or operator is refused.
#include <string>
#include <string_view>

namespace print {

struct Codes {
    bool ok = true;
    std::string bytes;    // what the text gives (empty for a blank text)
    std::string error;    // why it was refused, when !ok
};

// Evaluates a code text; a blank text gives no bytes.
Codes evalCodes(std::string_view expression);

} // namespace print
