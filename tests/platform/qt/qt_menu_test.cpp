#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/qt/qt_widgets.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/form.hpp"
#include "platform/window/menu.hpp"
#include "platform/window/toolkit.hpp"
#include "support/temp_dir.hpp"

using namespace window;
using namespace event;

namespace {

const Rgb kPlain{0, 0, 200}, kSelected{200, 0, 0}, kDisabled{0, 160, 0};

// Callbacks that size item n as 100 + 10 n by 20 + 2 n and fill its rectangle
// in the colour of its state, recording what they were told.
struct Painter {
    std::vector<int> measured;
    std::vector<DrawItemInfo> drawn;
    void install(Menu& m) {
        m.setMeasureCallback([this](int pos, Size& dims, Menu&) {
            measured.push_back(pos);
            dims = {100.0 + 10 * pos, 20.0 + 2 * pos};
        });
        m.setDrawCallback([this](PresSpace& ps, const DrawItemInfo& info, Menu&) {
            drawn.push_back(info);
            Rgb c = info.state & 4 ? kDisabled : info.state & 1 ? kSelected : kPlain;
            ps.setFillColor(Color::rgb(c));
            ps.box({info.rect.x, info.rect.y}, {info.rect.right() - 1, info.rect.top() - 1}, FillMode::Fill);
        });
    }
    const DrawItemInfo* last(int item) const {
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->item == item) return &*it;
        return nullptr;
    }
};

Rgb pixel(const QImage& img, QPoint p) {
    QRgb c = img.pixel(p);
    return {qRed(c), qGreen(c), qBlue(c)};
}

QImage png(Window& w) {
    testsupport::TempDir dir;
    std::string path = (dir / "menu.png").string();
    EXPECT_TRUE(SavePng(w, path));
    return QImage(QString::fromStdString(path));
}

struct MenuForm {
    Form* form;
    MenuForm() {
        FormSetup s;
        s.rows = 10;
        s.cols = 40;
        s.pos = {50, 200};
        form = CreateForm(s);
    }
    ~MenuForm() {
        form->destroy();
        ClearQueue();
    }
};

} // namespace

TEST(QtMenus, PopupItemsTakeTheMeasuredSizeAndArePaintedByTheDrawCallback) {
    MenuForm mf;
    Menu* menu = mf.form->add<Menu>();
    menu->addItem("~Uno");
    menu->addItem("~Due\tCtrl+D");
    menu->addSeparator();
    menu->addItem("~Tre");
    menu->enableItem(2, false);
    // Callbacks set after the items still take them over.
    Painter painter;
    painter.install(*menu);
    menu->popup(*mf.form, {10, 10});
    auto* q = static_cast<QMenu*>(qtui::widgetOf(*menu));
    ASSERT_NE(q, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(q->isVisible());

    // Heights as measured; one width for all, the widest; no frame around them.
    const auto actions = q->actions();
    ASSERT_EQ(actions.size(), 4);
    int y = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q->actionGeometry(actions[i]), QRect(0, y, 140, 22 + 2 * i)) << "item " << i + 1;
        y += 22 + 2 * i;
    }
    EXPECT_EQ(q->size(), QSize(140, y));
    for (int pos = 1; pos <= 4; ++pos)
        EXPECT_NE(std::find(painter.measured.begin(), painter.measured.end(), pos), painter.measured.end());

    EXPECT_EQ(actions[1]->text(), "&Due");  // the shortcut text is the callback's to show
    q->setActiveAction(actions[3]);
    QImage img = png(*menu);
    ASSERT_EQ(img.size(), q->size());
    EXPECT_EQ(pixel(img, {70, 10}), kPlain);
    EXPECT_EQ(pixel(img, {70, 22 + 12}), kDisabled);
    EXPECT_EQ(pixel(img, {70, y - 10}), kSelected);
    EXPECT_EQ(pixel(img, {139, y - 10}), (Rgb{255, 255, 255}));  // the callback stopped 1 short

    // The states and rectangles as the callback saw them: y up, item 1 on top.
    const DrawItemInfo* first = painter.last(1);
    const DrawItemInfo* fourth = painter.last(4);
    ASSERT_TRUE(first && fourth && painter.last(2));
    EXPECT_EQ(first->rect, (Rect{0, double(y - 22), 140, 22}));
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(first->action & 1, 1);
    EXPECT_EQ(painter.last(2)->state, 4);
    EXPECT_EQ(fourth->rect, (Rect{0, 0, 140, 28}));
    EXPECT_EQ(fourth->state, 1);
    EXPECT_EQ(fourth->action, 3);

    // A click hits the item under it by the measured layout.
    QPoint at(70, y - 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, q->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, q->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(q, &press);
    QApplication::sendEvent(q, &release);
    ASSERT_EQ(QueueSize(), 1u);
    Event e = AppEvent(0.0);
    EXPECT_EQ(e.code, E_MENU_SELECT);
    EXPECT_EQ(e.target, menu);
    EXPECT_EQ(e.mp1.number(), 4);
    q->hide();
}

TEST(QtMenus, BarItemsAreMeasuredAndDrawnWhileMenusWithoutCallbacksStayNative) {
    MenuForm mf;
    Menu& bar = mf.form->menuBar();
    Painter painter;
    painter.install(bar);  // before the items, as the main window does
    Menu* file = bar.add<Menu>();
    file->setTitle("~Archivi");
    file->addItem("~Apri\tCtrl+A");
    Menu* help = bar.add<Menu>();
    help->setTitle("~Aiuto");
    bar.addSubmenu(file);
    bar.addSubmenu(help);
    bar.enableItem(2, false);
    QCoreApplication::processEvents();

    auto* q = static_cast<QMenuBar*>(qtui::widgetOf(bar));
    ASSERT_NE(q, nullptr);
    const auto actions = q->actions();
    ASSERT_EQ(actions.size(), 2);
    // Widths as measured; the bar and its items are as high as the highest item.
    EXPECT_EQ(q->actionGeometry(actions[0]), QRect(0, 0, 110, 24));
    EXPECT_EQ(q->actionGeometry(actions[1]), QRect(110, 0, 120, 24));
    EXPECT_EQ(q->height(), 24);

    QImage img = png(bar);
    EXPECT_EQ(pixel(img, {50, 10}), kPlain);
    EXPECT_EQ(pixel(img, {160, 10}), kDisabled);
    EXPECT_EQ(painter.last(2)->state, 4);
    EXPECT_EQ(painter.last(2)->rect, (Rect{110, 0, 120, 24}));

    // The pop-ups under the bar have no callbacks: native items, shortcut texts and all.
    auto* popup = static_cast<QMenu*>(qtui::widgetOf(*file));
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions()[0]->text(), "&Apri\tCtrl+A");
}
