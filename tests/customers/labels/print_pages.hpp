#pragma once
// The pages of a recorded label print read back in print cells: each text
// with its row from the top, its column, weight, height, alignment and font;
// each picture whose file lies in `folder`, with its file from there on and
// its lower-left corner.
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/headless/recording_pres_space.hpp"

namespace labelpages {

struct Said {
    double row, col;
    std::string text;
    bool bold;
    double height; // in cell heights
    char align;    // 'L', 'C', 'R'
    std::string font;
};

inline std::vector<Said> said(const std::vector<headless::DrawCall>& page, double pageHeight, double larg,
                              double alt) {
    std::vector<Said> out;
    for (const headless::DrawCall& c : page) {
        if (c.op != headless::Op::Text) continue;
        const char a = c.attrs.halign == window::HAlign::Left     ? 'L'
                       : c.attrs.halign == window::HAlign::Center ? 'C'
                                                                  : 'R';
        out.push_back({(pageHeight - c.points[0].y) / alt, c.points[0].x / larg, c.text, c.attrs.font.bold,
                       c.attrs.font.height / alt, a, c.attrs.font.family});
    }
    return out;
}

inline const Said* find(const std::vector<Said>& page, const std::string& text) {
    for (const Said& s : page)
        if (base::Trim(s.text) == text) return &s;
    return nullptr;
}

// "row col align bold height text" of a said text, for comparing with a table.
inline std::string cell(const Said& s) {
    auto one = [](double v) { return base::Alltrim(base::Str(v, 12, 1)); };
    return one(s.row) + " " + one(s.col) + " " + s.align + " " + (s.bold ? "B" : "-") + " " + one(s.height) + " " +
           s.text;
}

inline std::vector<std::string> pictures(const std::vector<headless::DrawCall>& page, const std::string& folder) {
    std::vector<std::string> out;
    for (const headless::DrawCall& c : page) {
        if (c.op != headless::Op::Bitmap) continue;
        const std::size_t at = c.text.find(folder);
        if (at == std::string::npos) continue;
        out.push_back(c.text.substr(at) + " " + std::to_string(int(std::lround(c.rect.x))) + "," +
                      std::to_string(int(std::lround(c.rect.y))));
    }
    return out;
}

} // namespace labelpages
