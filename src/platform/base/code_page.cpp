#include "platform/base/code_page.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace base {
namespace {

// Bytes 128..255 of code page 858 (bytes below 128 are ASCII and map to
// themselves, control codes included, so printer codes pass through).
constexpr char16_t kCp858[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x20AC, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Bytes 128..255 of Windows-1252; 0 marks the five bytes it leaves undefined.
constexpr char16_t kCp1252[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// Stand-ins for characters the target code page lacks: typographic punctuation
// and letters with a caron become their plain form; line-drawing characters
// become '-', '|' and '+', shades and blocks '#'. Anything else becomes '?'.
// Sorted by code point.
constexpr std::pair<char16_t, char> kBestFit[] = {
    {0x0152, 'O'}, {0x0153, 'o'}, {0x0160, 'S'}, {0x0161, 's'}, {0x0178, 'Y'},
    {0x017D, 'Z'}, {0x017E, 'z'}, {0x02C6, '^'}, {0x02DC, '~'}, {0x2013, '-'},
    {0x2014, '-'}, {0x2017, '_'}, {0x2018, '\''}, {0x2019, '\''}, {0x201A, ','},
    {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'}, {0x2020, '+'}, {0x2021, '+'},
    {0x2022, '*'}, {0x2026, '.'}, {0x2030, '%'}, {0x2039, '<'}, {0x203A, '>'},
    {0x2122, 'T'},
};

char bestFit(char32_t u) {
    if (u >= 0x2500 && u <= 0x257F) {  // box drawing
        static constexpr char16_t horizontal[] = {0x2500, 0x2501, 0x2550};
        static constexpr char16_t vertical[] = {0x2502, 0x2503, 0x2551};
        if (std::find(std::begin(horizontal), std::end(horizontal), u) != std::end(horizontal)) return '-';
        if (std::find(std::begin(vertical), std::end(vertical), u) != std::end(vertical)) return '|';
        return '+';
    }
    if (u >= 0x2580 && u <= 0x25A0) return '#';  // blocks, shades, the black square
    auto it = std::lower_bound(std::begin(kBestFit), std::end(kBestFit), u,
                               [](const std::pair<char16_t, char>& p, char32_t c) { return p.first < c; });
    if (it != std::end(kBestFit) && it->first == u) return it->second;
    return kFallbackChar;
}

// Reverse table of one code page, built once: code point -> byte (0 = none).
struct Reverse {
    std::array<unsigned char, 0x10000> byte{};
    explicit Reverse(const char16_t (&upper)[128]) {
        for (unsigned i = 0; i < 128; ++i) byte[i] = static_cast<unsigned char>(i);
        for (unsigned i = 0; i < 128; ++i)
            if (upper[i] != 0) byte[upper[i]] = static_cast<unsigned char>(128 + i);
    }
    char to(char32_t u) const {
        if (u < byte.size() && (u == 0 || byte[u] != 0)) return static_cast<char>(byte[u]);
        return bestFit(u);
    }
};

const Reverse& toCp858() {
    static const Reverse r(kCp858);
    return r;
}
const Reverse& toCp1252() {
    static const Reverse r(kCp1252);
    return r;
}

void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The next code point of a UTF-8 text; a malformed sequence gives U+FFFD and
// skips one byte, so a stray Latin-1 byte costs one character, not the rest.
char32_t nextUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) { ++i; return b0; }
    int len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (b0 >= 0xF5) len = 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) { ++i; return 0xFFFD; }
    char32_t u = b0 & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        u = (u << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    if ((len == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) || (len == 4 && (u < 0x10000 || u > 0x10FFFF))) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return u;
}

} // namespace

char32_t cp858ToUnicode(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 128 ? b : kCp858[b - 128];
}

char unicodeToCp858(char32_t u) { return toCp858().to(u); }

std::string cp858ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char c : s) appendUtf8(out, cp858ToUnicode(c));
    return out;
}

std::string utf8ToCp858(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out += unicodeToCp858(nextUtf8(s, i));
    return out;
}

std::string oemToAnsi(std::string_view s) {
    std::string out(s);
    const Reverse& r = toCp1252();
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 128) c = r.to(cp858ToUnicode(c));
    return out;
}

std::string ansiToOem(std::string_view s) {
    std::string out(s);
    const Reverse& r = toCp858();
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 128) continue;
        const char16_t u = kCp1252[b - 128];
        c = u == 0 ? kFallbackChar : r.to(u);
    }
    return out;
}

} // namespace base
