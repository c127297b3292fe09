#include "platform/window/color.hpp"

#include <string>

#include "platform/base/strings.hpp"

namespace window {

Color Color::fromNumber(double n) {
    if (n < 0) return system(static_cast<int>(n));
    if (n >= 16777216) {
        long v = static_cast<long>(n) - 16777216;
        return rgb(static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255));
    }
    return index(static_cast<int>(n));
}

double Color::toNumber() const {
    switch (kind_) {
    case Kind::Rgb: return GraMakeRGBColor(rgb_);
    default: return code_;
    }
}

double GraMakeRGBColor(Rgb c) { return 16777216.0 + c.r + 256.0 * c.g + 65536.0 * c.b; }

Rgb paletteRgb(int index) {
    static const Rgb table[16] = {
        {255, 255, 255}, {0, 0, 255},   {255, 0, 0},   {255, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 255, 0},   {128, 128, 128}, {64, 64, 64}, {0, 0, 128},  {128, 0, 0},   {128, 0, 128},
        {0, 128, 0},     {0, 128, 128}, {128, 128, 0}, {192, 192, 192}};
    return index >= 0 && index < 16 ? table[index] : Rgb{0, 0, 0};
}

Rgb systemRgb(int code) {
    switch (code) {
    case -1: return {0, 0, 0};          // black
    case -2: return {255, 255, 255};    // white
    case -17: return {109, 109, 109};   // menu shortcut text
    case -18: return {0, 0, 0};         // window static text
    case -20: return {255, 255, 255};   // browse cells
    case -25: return {212, 208, 200};   // 3D face: status bar and panels
    case -26: return {0, 0, 0};         // browse text
    case -34: return {224, 224, 224};   // frozen browse column
    case -53: return {240, 240, 240};   // menu bar item
    default: return {212, 208, 200};
    }
}

namespace {

bool colourOf(std::string letters, bool bright, Rgb& out) {
    static const struct { const char* name; Rgb dark, light; } table[] = {
        {"N", {0, 0, 0}, {128, 128, 128}},      {"B", {0, 0, 170}, {85, 85, 255}},
        {"G", {0, 170, 0}, {85, 255, 85}},      {"BG", {0, 170, 170}, {85, 255, 255}},
        {"GB", {0, 170, 170}, {85, 255, 255}},  {"R", {170, 0, 0}, {255, 85, 85}},
        {"RB", {170, 0, 170}, {255, 85, 255}},  {"BR", {170, 0, 170}, {255, 85, 255}},
        {"GR", {170, 85, 0}, {255, 255, 85}},   {"RG", {170, 85, 0}, {255, 255, 85}},
        {"W", {192, 192, 192}, {255, 255, 255}},
    };
    for (auto& e : table)
        if (letters == e.name) {
            out = bright ? e.light : e.dark;
            return true;
        }
    return false;
}

bool parseOne(std::string_view s, Rgb& out) {
    std::string t = base::Upper(base::Alltrim(s));
    bool bright = false;
    std::string letters;
    for (char c : t) {
        if (c == '+' || c == '*') bright = true;
        else if (c != ' ') letters += c;
    }
    return colourOf(letters, bright, out);
}

} // namespace

std::vector<CellColors> parseColorSet(std::string_view colors) {
    std::vector<CellColors> out;
    size_t start = 0;
    while (start <= colors.size()) {
        size_t comma = colors.find(',', start);
        std::string_view pair = colors.substr(start, comma == std::string_view::npos ? colors.size() - start : comma - start);
        CellColors c;
        size_t slash = pair.find('/');
        if (slash != std::string_view::npos) {
            parseOne(pair.substr(0, slash), c.fg);
            parseOne(pair.substr(slash + 1), c.bg);
        }
        out.push_back(c);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace window
