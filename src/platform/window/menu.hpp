#pragma once
// Menus: the menu bar of a form and pop-up menus. Items are action items
// (caption with "~" before the hot letter, an optional tab and shortcut text),
// separators and sub-menus, added at the end and addressed by 1-based position.
// Choosing an item posts E_MENU_SELECT (mp1 the position) addressed to its
// menu; handing that event to the menu runs the item's own action when it has
// one, else the menu's selection callback.
// A menu with a draw callback has every item measured by its measure callback
// (when it has one) and painted by its draw callback; the owner-drawn attribute
// is kept on the item for the callbacks to read. Menus without one stay native.
#include <functional>
#include <string>
#include <vector>

#include "platform/window/geometry.hpp"
#include "platform/window/window.hpp"

namespace window {

class Menu;
class PresSpace;

enum class ItemKind { Action, Separator, Submenu };

struct MenuItem {
    ItemKind kind = ItemKind::Action;
    std::string caption;
    Menu* submenu = nullptr;
    int image = 0;                 // picture resource number, 0 none
    bool ownerDrawn = false;
    bool enabled = true;
    std::function<void()> action;  // empty: the menu's selection callback handles it
};

// What the draw callback is told: the item, what to draw (1 the whole item,
// 2 its selection changed), its state (1 selected, 4 disabled) and its
// rectangle in the menu's drawing surface, y up.
struct DrawItemInfo {
    int item = 0;
    int action = 1;
    int state = 0;
    Rect rect;
};

class Menu : public Window {
public:
    // A menu bar (of a form) or a pop-up menu; pop-ups are children of the
    // menu or window they belong to.
    Menu(Window* parent, bool bar = false) : Window(parent, {}), bar_(bar) {}
    // Its pop-ups and its peer go while it is still a menu (a bar's peer asks
    // the bar about its items as each pop-up leaves it), and without its
    // callbacks, whose owners may be gone already.
    ~Menu() override {
        select_ = nullptr;
        measure_ = nullptr;
        draw_ = nullptr;
        teardown();
    }
    Kind kind() const override { return Kind::Menu; }
    bool isBar() const { return bar_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); changed(Change::Text); }

    // Each returns the new item's position.
    int addItem(std::string caption, std::function<void()> action = {}, int image = 0, bool ownerDrawn = false);
    int addSeparator(bool ownerDrawn = false);
    int addSubmenu(Menu* submenu, int image = 0, bool ownerDrawn = false);
    int itemCount() const { return static_cast<int>(items_.size()); }
    const MenuItem& item(int pos) const { return items_.at(pos - 1); }
    void enableItem(int pos, bool on);

    using SelectCallback = std::function<void(int pos, Menu& menu)>;
    void setSelectCallback(SelectCallback f) { select_ = std::move(f); }
    using MeasureCallback = std::function<void(int pos, Size& dims, Menu& menu)>;
    using DrawCallback = std::function<void(PresSpace& ps, const DrawItemInfo& info, Menu& menu)>;
    // Setting a callback tells the peer, so items added before it are drawn too.
    void setMeasureCallback(MeasureCallback f) { measure_ = std::move(f); changed(Change::Style); }
    void setDrawCallback(DrawCallback f) { draw_ = std::move(f); changed(Change::Style); }
    // True when the menu paints its items itself (it has a draw callback).
    bool drawsItems() const { return static_cast<bool>(draw_); }
    // Run by backends for owner-drawn items; false when the menu has no callback.
    bool measureItem(int pos, Size& dims);
    bool drawItem(PresSpace& ps, const DrawItemInfo& info);

    // Shows a pop-up menu at pixel `at` of `on` (bottom-left origin); returns at
    // once: the choice arrives through the queue.
    void popup(Window& on, Point at);
    // Posts the choice of item `pos`, as a click on it does.
    void select(int pos);
    bool handleEvent(const event::Event& e) override;

private:
    bool bar_;
    std::string title_;
    std::vector<MenuItem> items_;
    SelectCallback select_;
    MeasureCallback measure_;
    DrawCallback draw_;
};

} // namespace window
