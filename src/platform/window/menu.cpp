#include "platform/window/menu.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/backend.hpp"

namespace window {

int Menu::addItem(std::string caption, std::function<void()> action, int image, bool ownerDrawn) {
    MenuItem it;
    it.caption = std::move(caption);
    it.action = std::move(action);
    it.image = image;
    it.ownerDrawn = ownerDrawn;
    items_.push_back(std::move(it));
    changed(Change::Items);
    return itemCount();
}

int Menu::addSeparator(bool ownerDrawn) {
    MenuItem it;
    it.kind = ItemKind::Separator;
    it.ownerDrawn = ownerDrawn;
    items_.push_back(std::move(it));
    changed(Change::Items);
    return itemCount();
}

int Menu::addSubmenu(Menu* submenu, int image, bool ownerDrawn) {
    MenuItem it;
    it.kind = ItemKind::Submenu;
    it.submenu = submenu;
    it.image = image;
    it.ownerDrawn = ownerDrawn;
    items_.push_back(std::move(it));
    changed(Change::Items);
    return itemCount();
}

void Menu::enableItem(int pos, bool on) {
    items_.at(pos - 1).enabled = on;
    changed(Change::Items);
}

bool Menu::measureItem(int pos, Size& dims) {
    if (!measure_) return false;
    measure_(pos, dims, *this);
    return true;
}

bool Menu::drawItem(PresSpace& ps, const DrawItemInfo& info) {
    if (!draw_) return false;
    draw_(ps, info, *this);
    return true;
}

void Menu::popup(Window& on, Point at) { backend().popupMenu(*this, on, at); }

void Menu::select(int pos) { event::PostAppEvent(event::E_MENU_SELECT, pos, {}, this); }

bool Menu::handleEvent(const event::Event& e) {
    if (e.code != event::E_MENU_SELECT || !e.mp1.isNumber()) return false;
    int pos = static_cast<int>(e.mp1.number());
    if (pos < 1 || pos > itemCount()) return false;
    const MenuItem& it = item(pos);
    if (it.kind != ItemKind::Action || !it.enabled) return false;
    if (it.action) {
        auto a = it.action;
        a();
    } else if (select_) {
        auto f = select_;
        f(pos, *this);
    } else {
        return false;
    }
    return true;
}

} // namespace window
