/*
 * Shades the theme's menu colour, and measures and paints the items of the menu bar.
 * installMenubarDrawing gives the bar two callbacks that add the application window and pass on to
 * MeasureMenubarItem and DrawMenubarItem. Measuring uses the one shared screen surface, whose
 * selected font carries over from one measurement to the next. Painting uses the surface handed to
 * the callback and puts its fill colour, text colour and font back afterwards.
 */
#include "shell/menu_draw.hpp"

#include <algorithm>
#include <cmath>

#include "platform/macro/variables.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/form.hpp"
#include "platform/window/pres_space.hpp"
#include "platform/window/toolkit.hpp"

namespace shell {

ColorTriple FadeColor(const ColorTriple& aBaseColor, double nPercent) {
    ColorTriple out{};
    for (int i = 0; i < 3; ++i) {
        // The distance to white is what gets scaled: 107 at 90 gives 1.48 * 90 = 133.2, then 255 -
        // 133.2 = 121.8, truncated to 121.
        double d = (255.0 - aBaseColor[i]) / 100.0;
        d = d * nPercent;
        out[i] = std::trunc(255.0 - d);
    }
    return out;
}

ColorTriple ShadowColor(const ColorTriple& aBaseColor, double nPercent) {
    // The floor keeps zero or a negative percentage from giving black or negative components: 107
    // at 0 is taken at 1 and gives 1.
    nPercent = std::max(1.0, nPercent);
    ColorTriple out{};
    for (int i = 0; i < 3; ++i) {
        double d = aBaseColor[i] / 100.0;
        d = d * nPercent;
        out[i] = std::trunc(d);
    }
    return out;
}

window::Color rgbOf(const ColorTriple& c) {
    // The shadings can leave the range, as 200 shaded at 150 gives 300, so the value is held to
    // 255 before it becomes an int.
    auto part = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); };
    return window::Color::rgb(part(c[0]), part(c[1]), part(c[2]));
}

ColorTriple defMenuColor() {
    const base::Value* v = macro::findVariable("DEF_MENUCOLOR");
    if (v && v->isArray()) {
        const auto& a = v->array();
        // Elements after the third are ignored; one of the first three that is no number rejects
        // the whole array.
        if (a.size() >= 3 && a[0].isNumber() && a[1].isNumber() && a[2].isNumber())
            return {a[0].number(), a[1].number(), a[2].number()};
    }
    return {107, 107, 107};
}

const window::Font& MenuFont() {
    static const window::Font font{"Segoe UI", 18, 8, 0, false, false};
    return font;
}

const window::Font& MenuFontBar() {
    static const window::Font font{"Arial", 18, 8, 0, true, false};
    return font;
}

window::PresSpace& screenSurface() {
    static std::unique_ptr<window::PresSpace> ps = [] {
        window::FormSetup s;
        s.rows = 1;
        s.cols = 1;
        // A surface of the screen, not of a window: made for a form that is
        // never shown, then kept on its own.
        std::unique_ptr<window::PresSpace> p = window::makeNullPresSpace(window::DesktopSize());
        // The choice is made once: if the first call comes before the application window exists,
        // or that window is no form, the null surface stays for the rest of the process.
        if (window::Window* main = window::AppWindow(); main && main->kind() == window::Kind::Form)
            p = window::backend().createPresSpace(static_cast<window::Form&>(*main));
        window::Font console;
        console.family = window::kConsoleFont;
        console.width = 8;
        console.height = 16;
        p->setFont(console);
        return p;
    }();
    return *ps;
}

window::Menu& MeasureMenubarItem(window::Window*, window::Menu& oMbar, int nItem, window::Size& aDims) {
    window::PresSpace& ps = screenSurface();
    // Must be read before the bar font is selected, because the item's height is taken from it.
    const window::Font before = ps.attrs().font;
    ps.setFont(MenuFontBar());
    std::string title;
    if (nItem >= 1 && nItem <= oMbar.itemCount()) {
        const window::MenuItem& it = oMbar.item(nItem);
        title = it.submenu ? it.submenu->title() : it.caption;
    }
    const double w = ps.textExtent(window::stripTilde(title)).w;
    // The height follows the width of the font selected before, not the height.
    const double cw = before.width > 0 ? before.width : before.pixelHeight() / 2;
    // With the console font still selected the first item is 8 + 10 = 18 high; a font of width 0
    // counts half its pixel height instead.
    aDims = {w + 10, cw + 10};
    return oMbar;
}

window::Menu& DrawMenubarItem(window::Window*, window::Menu& oMbar, window::PresSpace& oPS,
                              const window::DrawItemInfo& aInfo) {
    const window::Rect r = aInfo.rect;
    std::string title;
    if (aInfo.item >= 1 && aInfo.item <= oMbar.itemCount()) {
        const window::MenuItem& it = oMbar.item(aInfo.item);
        title = it.submenu ? it.submenu->title() : it.caption;
    }
    const bool selected = aInfo.state & 1, disabled = aInfo.state & 4;
    const window::Color back = selected ? rgbOf(FadeColor(defMenuColor(), 90)) : window::Color::system(-53);
    const window::Color fill = oPS.setFillColor(back);
    // Visual styles count as on: the box leaves the bottom line free.
    oPS.box({r.x, r.y + 1}, {r.right(), r.top()}, window::FillMode::Fill);
    oPS.setFillColor(fill);
    oPS.setTextAlign(window::HAlign::Left, window::VAlign::Half);
    const window::Font font = oPS.setFont(MenuFontBar());
    // Moves the left edge in and keeps the right one: x 100, width 80 becomes x 105, width 75.
    const window::Rect box{r.x + 5, r.y, r.w - 5, r.h};
    // For an item both disabled and selected the disabled text colour wins, over the selected
    // background.
    if (disabled || selected) {
        const window::Color text = oPS.setTextColor(window::Color::index(disabled ? 15 : 0));
        oPS.caption(box, title);
        oPS.setTextColor(text);
    } else {
        oPS.caption(box, title);
    }
    oPS.setFont(font);
    return oMbar;
}

void installMenubarDrawing(window::Menu& bar) {
    bar.setMeasureCallback([](int pos, window::Size& dims, window::Menu& m) {
        MeasureMenubarItem(window::AppWindow(), m, pos, dims);
    });
    bar.setDrawCallback([](window::PresSpace& ps, const window::DrawItemInfo& info, window::Menu& m) {
        DrawMenubarItem(window::AppWindow(), m, ps, info);
    });
}

} // namespace shell
