#pragma once
// XbpImageMenu: a pop-up that draws itself: a light tint of the theme's menu
// colour as background, a side bar at the left with the pop-up's side-bar text
// reading upward, each item's 16 × 16 picture in a column beside the caption,
// the selected item in a framed box, the text after a tab (a shortcut) at the
// right edge, separators as thin lines. Every colour is a shade of
// DEF_MENUCOLOR. CreaMenu_new builds a menu's first level with such pop-ups;
// nothing in the program calls it.
#include <optional>
#include <string>
#include <vector>

#include "platform/window/bitmap.hpp"
#include "platform/window/font.hpp"
#include "platform/window/menu.hpp"

namespace shell {

class XbpImageMenu : public window::Menu {
public:
    // Init: no images, every width 0, no side-bar text.
    explicit XbpImageMenu(window::Window* parent);

    // Set between construction and Create.
    std::string BarText;

    // Create: the font width and height of the screen's surface, and with a
    // side-bar text its font "12.Arial Bold", the bar as wide as that font is
    // high and the first item width bar + text + 8 characters + 15; then the
    // measure and draw callbacks are installed.
    void Create();
    // AddItem: an action item, a separator or a pop-up, with the picture
    // resource nResId (none when it is missing, has no width, or is not given).
    int AddItem(const std::string& caption, std::optional<int> nResId = {});
    int AddSeparator(std::optional<int> nResId = {});
    int AddSubmenu(window::Menu* submenu, std::optional<int> nResId = {});
    // MeasureItem: separators ItemWidth × 5; other items bar + caption (without
    // "~" and tab, in MenuFont) + 8 characters + 20 wide, font height + 10
    // high; ItemWidth grows to the widest.
    void MeasureItem(int nItem, window::Size& aDims);
    // DrawItem: the item as the class draws it (see the file's opening).
    void DrawItem(window::PresSpace& oPS, window::DrawItemInfo aInfo);
    // Destroy: the side-bar font and every picture are let go, then the menu.
    void Destroy();

    const std::vector<std::optional<window::Bitmap>>& itemImages() const { return itemImages_; }
    double itemWidth() const { return itemWidth_; }
    double barWidth() const { return barWidth_; }
    double fontWidth() const { return fontWidth_; }
    double fontHeight() const { return fontHeight_; }
    const std::optional<window::Font>& barFont() const { return barFont_; }

private:
    const std::optional<window::Bitmap>& image(int n) const;
    void addImage(std::optional<int> nResId);

    std::vector<std::optional<window::Bitmap>> itemImages_;
    double itemWidth_ = 0, fontWidth_ = 0, fontHeight_ = 0, barWidth_ = 0;
    std::optional<window::Font> barFont_;
};

// CreaMenu_new(nItem0, nDepth0, oMenu0): as CreaMenu, but the pop-ups of this
// level are image menus titled with the bare caption and carrying their
// side-bar text, and the items of this level carry the owner-drawn attribute
// and their picture numbers; everything inside the pop-ups is built by
// CreaMenu. Returns the position of the last entry used.
int CreaMenu_new(int nItem0, int nDepth0, window::Menu& oMenu0);

} // namespace shell
