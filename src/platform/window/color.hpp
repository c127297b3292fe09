#pragma once
// Colours of the toolkit. A colour is a palette index (0 the background colour,
// 1 blue ... 15 pale grey; a presentation space may define more indexes), an RGB
// value, or a system colour (negative codes: -1 black, -2 white, and the window
// colours the screens name, such as -18 label text and -25 bar background).
// Screens hold colours as numbers; fromNumber/toNumber convert.
#include <string_view>
#include <vector>

namespace window {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Color {
public:
    enum class Kind { Index, Rgb, System };

    Color() = default;  // palette index 0
    static Color index(int n) { return Color(Kind::Index, n, {}); }
    static Color rgb(int r, int g, int b) { return Color(Kind::Rgb, 0, {r, g, b}); }
    static Color rgb(Rgb c) { return Color(Kind::Rgb, 0, c); }
    static Color system(int code) { return Color(Kind::System, code, {}); }
    static Color black() { return system(-1); }
    static Color white() { return system(-2); }

    // A colour number of the screens: negative = system colour, below 2^24 a
    // palette index, otherwise an RGB value as GraMakeRGBColor makes it.
    static Color fromNumber(double n);
    double toNumber() const;

    Kind kind() const { return kind_; }
    int code() const { return code_; }        // index or system code
    Rgb rgbValue() const { return rgb_; }     // for Kind::Rgb
    bool operator==(const Color&) const = default;

private:
    Color(Kind k, int code, Rgb rgb) : kind_(k), code_(code), rgb_(rgb) {}
    Kind kind_ = Kind::Index;
    int code_ = 0;
    Rgb rgb_{};
};

// The RGB colour number of the screens: 16777216 + r + 256 g + 65536 b.
double GraMakeRGBColor(Rgb c);

// The default RGB of palette entries 0-15 (0 white background, 15 pale grey).
Rgb paletteRgb(int index);
// The RGB a system colour code stands for.
Rgb systemRgb(int code);

// Text-cell colours: a colour set such as "W/N*, W+/B, B/W, R/W, N/W*"
// lists foreground/background pairs (standard, enhanced, border, background,
// unselected). Letters N B G BG R RB GR W, "+" bright foreground, "*" bright
// background. Missing or unreadable pairs take white on black.
struct CellColors {
    Rgb fg{192, 192, 192};
    Rgb bg{0, 0, 0};
    bool operator==(const CellColors&) const = default;
};
std::vector<CellColors> parseColorSet(std::string_view colors);

} // namespace window
