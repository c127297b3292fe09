#pragma once
// The main window's menu bar, measured and painted by the program itself, the
// two fonts of the drawn menus and the two colour shadings every drawn menu
// (and the business charts) use. All menu colours are shades of the theme's
// menu colour DEF_MENUCOLOR, read at every paint.
#include <array>

#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/menu.hpp"

namespace window {
class PresSpace;
class Window;
}

namespace shell {

// A colour as three numbers {red, green, blue}; the shadings do not clamp, so
// components may leave 0..255.
using ColorTriple = std::array<double, 3>;

// FadeColor: a lighter shade, 100 the colour itself and 0 white. Each
// component c becomes 255 - ((255 - c) / 100) * nPercent, truncated toward
// zero, computed in that order in double precision (so a few components come
// back one lower at 100).
ColorTriple FadeColor(const ColorTriple& aBaseColor, double nPercent = 100);
// ShadowColor: a darker shade, 100 the colour itself; percentages below 1 act
// as 1. Each component becomes (c / 100) * nPercent, truncated toward zero.
ColorTriple ShadowColor(const ColorTriple& aBaseColor, double nPercent = 100);
// The toolkit colour of a triple (components held to 0..255).
window::Color rgbOf(const ColorTriple& c);

// DEF_MENUCOLOR as a triple (the first theme's {107, 107, 107} until the
// settings loader sets it, or when it holds no three numbers).
ColorTriple defMenuColor();

// The font of pop-up items ("Segoe UI", 8 × 18) and of bar items ("Arial"
// bold, 8 × 18): made on the first call, the same object ever after.
const window::Font& MenuFont();
const window::Font& MenuFontBar();

// The drawing surface of the screen that menus are measured on: one for the
// process, made on first use; its font at first is the console font at 8 × 16.
window::PresSpace& screenSurface();

// Measure callback of the bar: the title of the pop-up at bar item nItem
// without its "~", measured in the bar font, plus 10 wide; as high as the
// character width of the font the surface held before, plus 10. The bar font
// stays selected in the surface. Returns the bar.
window::Menu& MeasureMenubarItem(window::Window* oDlg, window::Menu& oMbar, int nItem, window::Size& aDims);
// Draw callback of the bar: the item's box filled with FadeColor(DEF_MENUCOLOR,
// 90) when selected, else the unselected bar colour (system colour -53), from
// one unit above its bottom; the pop-up's title as a caption 5 units in, in
// pale grey when disabled, the background colour when selected, else the text
// colour in force. Returns the bar.
window::Menu& DrawMenubarItem(window::Window* oDlg, window::Menu& oMbar, window::PresSpace& oPS,
                              const window::DrawItemInfo& aInfo);

// Installs both callbacks on a bar, as the start-up does before it fills it.
void installMenubarDrawing(window::Menu& bar);

} // namespace shell
