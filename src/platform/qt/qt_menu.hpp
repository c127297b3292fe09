#pragma once
// Menus of the Qt backend. A pop-up or a menu bar shows a toolkit menu; when
// that menu has a draw callback (window::Menu::drawsItems) every item takes the
// size its measure callback gives (the native size when it has none; a pop-up's
// items share the widest width) and is painted by its draw callback on a
// presentation space as large as the menu, kept between paints as a device
// context is. Menus without a draw callback stay native.
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "platform/qt/qt_pres_space.hpp"
#include "platform/window/menu.hpp"

namespace qtui {

// Marks the action that shows item `pos` (1-based) of the toolkit menu.
void setItemPos(QAction* a, int pos);
// The item an action shows, 0 when it shows none.
int itemPos(const QAction* a);

// What a drawn menu and a drawn bar share: the toolkit menu and its surface.
class OwnerDraw {
public:
    // The toolkit menu whose callbacks draw the items (nullptr: native). The
    // widget gets the metrics of drawn items only while the menu draws them.
    void setSource(QWidget& w, window::Menu* m);
    window::Menu* source() const { return menu_; }
    bool active() const { return menu_ && menu_->drawsItems(); }
    // Points the option at its action, so the style can ask the callbacks.
    void mark(QStyleOptionMenuItem* o, const QAction* a) const;
    // Draws every visible item through the callback (selected: the widget's
    // active action; disabled: a disabled action) and shows the items' rectangles.
    template <class W> void paint(W& w, QPainter& p);

private:
    window::Menu* menu_ = nullptr;
    std::unique_ptr<QtPresSpace> ps_;
};

class DrawnMenu : public QMenu {
public:
    explicit DrawnMenu(QWidget* parent) : QMenu(parent) {}
    OwnerDraw& owner() { return owner_; }
    const OwnerDraw& owner() const { return owner_; }

protected:
    void initStyleOption(QStyleOptionMenuItem* o, const QAction* a) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    OwnerDraw owner_;
};

class DrawnMenuBar : public QMenuBar {
public:
    explicit DrawnMenuBar(QWidget* parent) : QMenuBar(parent) {}
    OwnerDraw& owner() { return owner_; }
    const OwnerDraw& owner() const { return owner_; }

protected:
    void initStyleOption(QStyleOptionMenuItem* o, const QAction* a) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    OwnerDraw owner_;
};

} // namespace qtui
