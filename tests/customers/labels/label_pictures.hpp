#pragma once
// Small PNG pictures as the site keeps them under the data folder: the
// care-symbol pictures, the captions, headings and material names of the
// Asian face. Each is a real PNG (stored deflate blocks), a frame of one
// colour around a lighter square, so a page rendered from it shows where each
// picture went. Header-only.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace labelpictures {

inline std::uint32_t crc32(const std::string& s) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline std::string chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

// A w x h RGB picture: a frame 3 pixels wide of (r, g, b), the inside light.
inline std::string png(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            raw += static_cast<char>(frame ? r : 255 - (255 - r) / 4);
            raw += static_cast<char>(frame ? g : 255 - (255 - g) / 4);
            raw += static_cast<char>(frame ? b : 255 - (255 - b) / 4);
        }
    }
    std::string z = "\x78\x01";
    std::uint32_t a = 1, bsum = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        bsum = (bsum + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z += raw.substr(at, n);
        at += n;
        if (last) break;
    }
    z += be32((bsum << 16) | a);
    std::string head = be32(static_cast<std::uint32_t>(w)) + be32(static_cast<std::uint32_t>(h));
    head += std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", head) + chunk("IDAT", z) + chunk("IEND", "");
}

// Writes the picture `name` ("KSM/SYMBOL/L3.PNG") under `data`.
inline void write(const std::filesystem::path& data, const std::string& name, int w, int h, unsigned char r,
                  unsigned char g, unsigned char b) {
    const std::filesystem::path p = data / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << png(w, h, r, g, b);
}

} // namespace labelpictures
