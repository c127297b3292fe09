#include "platform/base/strings.hpp"

#include <array>

namespace base {
namespace {

// Lower/upper pairs of the CP858 letters above 127.
constexpr unsigned char kPairs[][2] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
    {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
    {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
    {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

struct CaseTables {
    std::array<unsigned char, 256> up{}, low{};
    CaseTables() {
        for (int i = 0; i < 256; ++i) up[i] = low[i] = static_cast<unsigned char>(i);
        for (int c = 'a'; c <= 'z'; ++c) {
            up[c] = static_cast<unsigned char>(c - 32);
            low[c - 32] = static_cast<unsigned char>(c);
        }
        for (auto& p : kPairs) {
            up[p[0]] = p[1];
            low[p[1]] = p[0];
        }
    }
};
const CaseTables& tables() {
    static const CaseTables t;
    return t;
}

} // namespace

std::string Padr(std::string_view s, int width, char fill) {
    if (width <= 0) return {};
    std::string r(s.substr(0, static_cast<std::size_t>(width)));
    r.resize(static_cast<std::size_t>(width), fill);
    return r;
}

std::string Padl(std::string_view s, int width, char fill) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    if (s.size() >= w) return std::string(s.substr(0, w));
    return std::string(w - s.size(), fill) + std::string(s);
}

std::string Padc(std::string_view s, int width, char fill) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    if (s.size() >= w) return std::string(s.substr(0, w));
    const std::size_t left = (w - s.size()) / 2;
    return std::string(left, fill) + std::string(s) + std::string(w - s.size() - left, fill);
}

std::string Substr(std::string_view s, int start, int count) {
    const int len = static_cast<int>(s.size());
    if (start < 0) start = len + start + 1;
    if (start < 1) start = 1;  // SUBSTR(s, 0, n) reads from the first character
    if (start > len) return {};
    if (count <= 0) return {};
    const std::size_t from = static_cast<std::size_t>(start - 1);
    return std::string(s.substr(from, static_cast<std::size_t>(count)));
}

std::string Left(std::string_view s, int count) {
    if (count <= 0) return {};
    return std::string(s.substr(0, static_cast<std::size_t>(count)));
}

std::string Right(std::string_view s, int count) {
    if (count <= 0) return {};
    const auto c = static_cast<std::size_t>(count);
    return c >= s.size() ? std::string(s) : std::string(s.substr(s.size() - c));
}

int At(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    auto p = hay.find(needle);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int Rat(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    auto p = hay.rfind(needle);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Trim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string Ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string Alltrim(std::string_view s) { return Ltrim(Trim(s)); }

char upperChar(char c) { return static_cast<char>(tables().up[static_cast<unsigned char>(c)]); }
char lowerChar(char c) { return static_cast<char>(tables().low[static_cast<unsigned char>(c)]); }

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = upperChar(c);
    return r;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = lowerChar(c);
    return r;
}

std::string Replicate(std::string_view s, int times) {
    std::string r;
    if (times <= 0) return r;
    r.reserve(s.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) r += s;
    return r;
}

std::string Strtran(std::string_view s, std::string_view search, std::string_view replace) {
    if (search.empty()) return std::string(s);
    std::string r;
    std::size_t pos = 0;
    for (;;) {
        auto p = s.find(search, pos);
        if (p == std::string_view::npos) break;
        r.append(s.substr(pos, p - pos));
        r.append(replace);
        pos = p + search.size();
    }
    r.append(s.substr(pos));
    return r;
}

std::string Stuff(std::string_view s, int start, int del, std::string_view insert) {
    const int len = static_cast<int>(s.size());
    if (start < 1) start = 1;
    if (start > len + 1) start = len + 1;
    if (del < 0) del = 0;
    const std::size_t from = static_cast<std::size_t>(start - 1);
    std::string r(s.substr(0, from));
    r.append(insert);
    if (from + static_cast<std::size_t>(del) < s.size()) r.append(s.substr(from + static_cast<std::size_t>(del)));
    return r;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

} // namespace base
