#pragma once
// Small uncompressed 24-bit pictures for the tests (the layout every picture
// reader takes: a 54-byte header, rows stored bottom up, each padded to four
// bytes), coloured pixel by pixel.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

using Rgb = std::array<unsigned char, 3>;

inline std::string bitmap(int w, int h, const std::function<Rgb(int x, int y)>& colour) {
    const int row = (w * 3 + 3) / 4 * 4, size = 54 + row * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    put32(34, row * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            const std::size_t at = static_cast<std::size_t>(54 + y * row + x * 3);
            b[at] = static_cast<char>(c[2]);
            b[at + 1] = static_cast<char>(c[1]);
            b[at + 2] = static_cast<char>(c[0]);
        }
    return b;
}

// A field of one colour with a square of another in the middle third.
inline std::string squareBitmap(int w, int h, Rgb field, Rgb square) {
    return bitmap(w, h, [&](int x, int y) {
        return x > w / 3 && x < 2 * w / 3 && y > h / 3 && y < 2 * h / 3 ? square : field;
    });
}

} // namespace testsupport
