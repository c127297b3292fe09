#include "ui/ean13.hpp"

#include <array>

#include "ui/msg.hpp"

namespace ui {
namespace {

// The six left-half sets of each first digit, as the EAN-13 standard has them.
constexpr std::array<std::string_view, 10> kLeftParity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

char encodeDigit(char set, int digit) {
    switch (set) {
    case 'A': return static_cast<char>('A' + digit);
    case 'B': return static_cast<char>('K' + digit);
    default: return static_cast<char>('a' + digit);  // right half, set C
    }
}

// The text of a refused code.
const std::string kRefused(13, 'a');

} // namespace

int ean13CheckDigit(std::string_view digits12) {
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i)
        sum += (digits12[i] - '0') * (i % 2 == 1 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

Ean13Text ean13Encode(std::string_view code) {
    if (code.size() != 12)
        return {kRefused, "Errore lunghezza Codice."};
    for (char c : code)
        if (c < '0' || c > '9')
            return {kRefused, "Caratteri non consentiti."};

    std::string digits(code);
    digits += static_cast<char>('0' + ean13CheckDigit(code));
    const std::string_view parity = kLeftParity[digits[0] - '0'];

    std::string out;
    out.reserve(15);
    out += digits[0];
    for (int n = 1; n <= 6; ++n)
        out += encodeDigit(parity[n - 1], digits[n] - '0');
    out += '*';
    for (int n = 7; n <= 12; ++n)
        out += encodeDigit('C', digits[n] - '0');
    out += '+';
    return {out, {}};
}

std::string Ean13(std::string_view cCode) {
    Ean13Text r = ean13Encode(cCode);
    if (!r.error.empty())
        Msg("Ean13", "Codice: " + std::string(cCode) + ":;" + r.error, "K", "X");
    return r.text;
}

} // namespace ui
