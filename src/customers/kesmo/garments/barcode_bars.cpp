/*
 * Turns barcode text into strings of modules, '1' for a bar and '0' for a space, and paints such
 * strings as filled boxes. code39Modules and ean13Modules do the encoding without drawing and
 * return an empty string for input they cannot encode, so a caller tests for that before it calls
 * drawBars. Quiet zones are left to the caller.
 */
#include "customers/kesmo/garments/barcode_bars.hpp"

#include <array>

#include "platform/window/pres_space.hpp"

namespace kesmo {
namespace {

// Wide (1) and narrow (0) of the nine elements, bar first.
struct Code39 {
    char c;
    const char* wide;
};
constexpr std::array<Code39, 44> kCode39{{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
}};

// The left-half odd set (L) of each digit; the right half is its complement,
// the even set (G) the right half reversed.
constexpr std::array<const char*, 10> kEanL{"0001101", "0011001", "0010011", "0111101", "0100011",
                                            "0110001", "0101111", "0111011", "0110111", "0001011"};

// Swaps bars and spaces. Digit 0 shows the use: L "0001101" gives the right-half "1110010", and
// that reversed gives G "0100111".
std::string complement(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = c == '1' ? '0' : '1';
    return out;
}

} // namespace

std::string code39Modules(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Code39* found = nullptr;
        for (const Code39& k : kCode39)
            if (k.c == text[i]) found = &k;
        // One character outside the table, a lowercase letter for instance, empties the whole
        // result, so no partial barcode can be drawn.
        if (!found) return {};
        // A narrow space separates characters. Each takes 15 modules, so n characters make 16 * n
        // - 1: "*A*" gives 47. The start and stop stars must already be in the text.
        if (i) out += '0';
        // Even elements are bars, odd ones spaces; wide is 3 modules, narrow 1. '0' becomes
        // "101000111011101".
        for (int e = 0; e < 9; ++e) out += std::string(found->wide[e] == '1' ? 3 : 1, e % 2 == 0 ? '1' : '0');
    }
    return out;
}

std::string ean13Modules(std::string_view t) {
    // The layout is a digit, six left-half letters, '*', six right-half letters and '+'. The
    // leading digit gets no bars of its own; in EAN-13 it shows in the mix of L and G sets.
    if (t.size() != 15 || t[0] < '0' || t[0] > '9' || t[7] != '*' || t[14] != '+') return {};
    std::string out = "101";
    for (int i = 1; i <= 6; ++i) {
        const char c = t[static_cast<std::size_t>(i)];
        // A to J are digits 0 to 9 in the L set, K to T the same digits in the G set.
        if (c >= 'A' && c <= 'J') {
            out += kEanL[static_cast<std::size_t>(c - 'A')];
        } else if (c >= 'K' && c <= 'T') {
            const std::string r = complement(kEanL[static_cast<std::size_t>(c - 'K')]);
            out += std::string(r.rbegin(), r.rend());
        } else {
            return {};
        }
    }
    out += "01010";
    for (int i = 8; i <= 13; ++i) {
        const char c = t[static_cast<std::size_t>(i)];
        if (c < 'a' || c > 'j') return {};
        out += complement(kEanL[static_cast<std::size_t>(c - 'a')]);
    }
    // The total is 3 + 42 + 5 + 42 + 3 = 95 modules, the length drawLabel counts on when it
    // centres the number.
    return out + "101";
}

void drawBars(window::PresSpace& page, std::string_view modules, double x, double y, double module, double height,
              bool rotated) {
    for (std::size_t i = 0; i < modules.size();) {
        if (modules[i] != '1') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < modules.size() && modules[j] == '1') ++j;
        // Adjacent '1' modules are painted as one box, so a wide bar has no seams. Upright, x and
        // y are the lower left corner; rotated, the bars run down from y and height extends to the
        // right. The colour is the one the caller has set.
        const double from = static_cast<double>(i) * module, width = static_cast<double>(j - i) * module;
        if (rotated)
            page.box({x, y - from - width}, {x + height, y - from}, window::FillMode::Fill);
        else
            page.box({x + from, y}, {x + from + width, y + height}, window::FillMode::Fill);
        i = j;
    }
}

} // namespace kesmo
