// The program's desktop on real (offscreen) Qt windows after the start-up,
// with the menu bar open on its first menu, checked at key pixels of a PNG of
// the whole screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include "dictionary/z_stru_install.hpp"
#include "platform/base/data_path.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/qt/qt_widgets.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/arc_reset.hpp"
#include "shell/desktop.hpp"
#include "shell/menu_draw.hpp"
#include "shell/startup.hpp"
#include "support/no_login.hpp"
#include "support/temp_dir.hpp"
#include "ui/toolkit_settings.hpp"

namespace {

window::Rgb rgbAt(const QImage& img, int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}

} // namespace

TEST(DesktopPng, MainWindowWithItsMenuBarOpenOnTheFirstMenu) {
    testsupport::TempDir dir;
    testsupport::CurrentDir cwd(dir.path());
    base::setDataFolder(dir.path());
    ASSERT_TRUE(dict::createMissingTables(dir.path()).failed.empty());
    ASSERT_TRUE(shell::ArcReset({}, {0}));  // the indexes made beforehand: no rebuild at the start
    // A company record: the first start's notice of an empty one stays away.
    ASSERT_EQ(table::use("Q_TABE01", table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->appendBlank());
    table::current()->fieldPut("COD_DIT", base::Value(std::string("001")));
    table::closeAll();
    // No login asked: the start goes straight to the desktop.
    testsupport::startWithoutLogin();
    shell::StartOptions quick;
    quick.splashSeconds = 0;
    ASSERT_TRUE(shell::startUp(quick));

    window::Form& main = *shell::mainWindow();
    auto* qbar = static_cast<QMenuBar*>(qtui::widgetOf(main.menuBar()));
    ASSERT_NE(qbar, nullptr);
    QCoreApplication::processEvents();
    const auto actions = qbar->actions();
    ASSERT_GE(actions.size(), 2);
    qbar->setActiveAction(actions[0]);  // as a click on the first title
    QCoreApplication::processEvents();
    QMenu* open = actions[0]->menu();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isVisible());

    testsupport::TempDir out;
    const std::string path = (out / "desktop.png").string();
    ASSERT_TRUE(window::SaveScreenPng(path));
    QImage img(QString::fromStdString(path));
    const window::Size screen = window::DesktopSize();
    ASSERT_EQ(img.size(), QSize(int(screen.w), int(screen.h)));

    // The main window: screen-wide, its lower edge 40 pixels above the bottom.
    QWidget* top = qbar->window();
    const QRect g = top->geometry();
    EXPECT_LE(g.left(), 2);  // a frame of the offscreen screen may stand around it
    const int R = int((screen.h - 68) / 16);
    EXPECT_NEAR(int(screen.h) - (g.bottom() + 1), int(screen.h) - R * 16 - 40, 2);
    EXPECT_EQ(g.width(), (int(screen.w / 8) - 1) * 8);
    const QRect item1 = qbar->actionGeometry(actions[0]), item2 = qbar->actionGeometry(actions[1]);
    const QPoint barAt = qbar->mapToGlobal(QPoint(0, 0));
    // The bar's titles painted by the program's draw callback: the first,
    // open, on FadeColor(DEF_MENUCOLOR, 90) with its caption in the
    // background colour; the others on the unselected bar colour with dark
    // captions.
    const window::Rgb highlight = shell::rgbOf(shell::FadeColor(shell::defMenuColor(), 90)).rgbValue();
    auto count = [&](const QRect& r, auto pred) {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) n += pred(img.pixelColor(barAt + QPoint(x, y)));
        return n;
    };
    EXPECT_EQ(rgbAt(img, barAt.x() + item1.left() + 2, barAt.y() + item1.top() + 3), highlight);
    EXPECT_GT(count(item1, [](QColor c) { return c == QColor(255, 255, 255); }), 20);
    EXPECT_EQ(rgbAt(img, barAt.x() + item2.left() + 2, barAt.y() + item2.top() + 3), window::systemRgb(-53));
    EXPECT_GT(count(item2, [](QColor c) { return c.value() < 80; }), 20);
    EXPECT_LE(std::abs(item1.height() - 18), 1);  // measured: the font's width + 10
    // The status bar's face along the bottom of the window.
    EXPECT_EQ(rgbAt(img, 300, g.bottom() - 1), window::systemRgb(-25));
    // The desktop: white cells far from the menu.
    EXPECT_EQ(rgbAt(img, g.left() + g.width() - 20, g.top() + 300),
              window::parseColorSet(ui::defColor()).at(0).bg);
    // The open menu lies over the desktop, just under its title.
    const QRect m = open->geometry();
    EXPECT_LE(std::abs(m.top() - (barAt.y() + qbar->height())), 2);
    const QImage menuImage = open->grab().toImage();
    const QPoint inside(m.width() / 2, m.height() / 2);
    EXPECT_EQ(img.pixelColor(m.topLeft() + inside), menuImage.pixelColor(inside));
    open->hide();
    if (const char* keep = std::getenv("QUIVO_KEEP_PNG")) {
        img.save(keep);
    }

    event::boundEvents().clear();
    table::closeAll();
    window::Desktop().destroyChildren();
    base::setDataFolder({});
}
