#include "platform/qt/qt_menu.hpp"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cmath>

namespace qtui {

using namespace window;

namespace {

const char* const kItemPos = "quivoItemPos";

const OwnerDraw* ownerOf(const QWidget* w) {
    if (auto* m = dynamic_cast<const DrawnMenu*>(w)) return &m->owner();
    if (auto* b = dynamic_cast<const DrawnMenuBar*>(w)) return &b->owner();
    return nullptr;
}

// The style of drawn menus: item sizes from the measure callback, and no
// frame, margin or spacing of its own, so the items tile the drawing surface
// as the callbacks expect. Everything else is the application's style.
class MenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        QSize native = QProxyStyle::sizeFromContents(type, opt, size, w);
        const OwnerDraw* od = ownerOf(w);
        if ((type != CT_MenuItem && type != CT_MenuBarItem) || !od || !od->active() || !opt) return native;
        int pos = itemPos(qobject_cast<QAction*>(opt->styleObject));
        Size dims{double(native.width()), double(native.height())};
        if (!pos || !od->source()->measureItem(pos, dims)) return native;
        return QSize(std::max(0, int(std::lround(dims.w))), std::max(0, int(std::lround(dims.h))));
    }
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        const OwnerDraw* od = ownerOf(w);
        if (od && od->active()) {
            switch (m) {
            case PM_MenuPanelWidth:
            case PM_MenuHMargin:
            case PM_MenuVMargin:
            case PM_MenuBarPanelWidth:
            case PM_MenuBarItemSpacing:
            case PM_MenuBarHMargin:
            case PM_MenuBarVMargin: return 0;
            default: break;
            }
        }
        return QProxyStyle::pixelMetric(m, opt, w);
    }
};

// One style for every drawn menu, owned by the application object.
QStyle* menuStyle() {
    static QPointer<MenuStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void setItemPos(QAction* a, int pos) { a->setProperty(kItemPos, pos); }

int itemPos(const QAction* a) { return a ? a->property(kItemPos).toInt() : 0; }

void OwnerDraw::setSource(QWidget& w, Menu* m) {
    menu_ = m;
    QStyle* want = active() ? menuStyle() : nullptr;
    if (want ? w.style() != want : w.style() == menuStyle()) w.setStyle(want);
    if (auto* qm = qobject_cast<QMenu*>(&w)) qm->setSeparatorsCollapsible(!active());
}

void OwnerDraw::mark(QStyleOptionMenuItem* o, const QAction* a) const {
    // The option reaches the style's size request: let it find the item.
    if (active()) o->styleObject = const_cast<QAction*>(a);
}

template <class W> void OwnerDraw::paint(W& w, QPainter& p) {
    const Size page{double(w.width()), double(w.height())};
    if (!ps_) ps_ = std::make_unique<QtPresSpace>(page);
    if (ps_->pageSize() != page) {
        ps_->setPageSize(page);
        ps_->fitImage();
    }
    std::vector<QRect> shown;
    const auto actions = w.actions();
    for (QAction* a : actions) {
        int pos = itemPos(a);
        QRect r = w.actionGeometry(a);
        if (!pos || !a->isVisible() || r.isEmpty()) continue;
        const bool selected = a == w.activeAction();
        DrawItemInfo info;
        info.item = pos;
        // Drawn whole each time; a selected item also as its selection shows.
        info.action = selected ? 3 : 1;
        info.state = (selected ? 1 : 0) | (a->isEnabled() ? 0 : 4);
        info.rect = {double(r.x()), page.h - r.y() - r.height(), double(r.width()), double(r.height())};
        menu_->drawItem(*ps_, info);
        shown.push_back(r);
    }
    for (const QRect& r : shown) p.drawImage(r, ps_->image(), r);
}

void DrawnMenu::initStyleOption(QStyleOptionMenuItem* o, const QAction* a) const {
    QMenu::initStyleOption(o, a);
    owner_.mark(o, a);
}

void DrawnMenu::paintEvent(QPaintEvent* e) {
    if (!owner_.active()) return QMenu::paintEvent(e);
    QPainter p(this);
    QStyleOptionMenuItem ground;
    ground.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelMenu, &ground, &p, this);
    owner_.paint(*this, p);
}

void DrawnMenuBar::initStyleOption(QStyleOptionMenuItem* o, const QAction* a) const {
    QMenuBar::initStyleOption(o, a);
    owner_.mark(o, a);
}

void DrawnMenuBar::paintEvent(QPaintEvent* e) {
    if (!owner_.active()) return QMenuBar::paintEvent(e);
    QPainter p(this);
    QStyleOptionMenuItem ground;
    ground.initFrom(this);
    ground.state = QStyle::State_None;
    ground.menuItemType = QStyleOptionMenuItem::EmptyArea;
    ground.rect = ground.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &ground, &p, this);
    owner_.paint(*this, p);
}

} // namespace qtui
