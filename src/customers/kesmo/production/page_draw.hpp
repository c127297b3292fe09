#pragma once
// What the graphic prints of production draw with: the two print fonts, the
// fill setting, a text in a cell of the page and the drawing colours.
#include <string>

namespace kesmo::production {

struct Fonts {
    Fonts();
    std::string p;  // prn_pFont, proportional
    std::string c;  // prn_cFont, fixed pitch
};

bool fillOn();  // prn_fill

// Text on the page: alignment -1 left, 0 centred, 1 right.
void say(double row, double col, const std::string& t, int justy, const std::string& font, double height,
         bool bold = false, double clr = -1);

// The colour indexes of the print's presentation space.
void colours(int fg, int bg);

} // namespace kesmo::production
