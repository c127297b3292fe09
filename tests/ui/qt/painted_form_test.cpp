// A painted form with the standard buttons on a real (offscreen) Qt window,
// checked at key pixels of its PNG.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "platform/event/queue.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "support/temp_dir.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace {

// Button pictures of one flat colour each, 100 x 24 as the theme's are.
void writePicture(const testsupport::TempDir& dir, int id, QColor c) {
    QImage img(100, 24, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(QString::fromStdString((dir / (std::to_string(id) + ".png")).string())));
}

// The colour at a point given in the form's bottom-left pixels.
QColor at(const QImage& img, double x, double y) { return img.pixelColor(int(x), img.height() - 1 - int(y)); }

QColor qcolor(window::Color c) {
    window::Rgb rgb = c.kind() == window::Color::Kind::Rgb ? c.rgbValue() : window::paletteRgb(c.code());
    return QColor(rgb.r, rgb.g, rgb.b);
}

} // namespace

TEST(PaintedForm, StandardButtonsOnTheBottomBand) {
    testsupport::TempDir res;
    writePicture(res, 110, QColor(220, 0, 0));  // confirm, F10
    writePicture(res, 101, QColor(0, 0, 220));  // exit, ESC
    const std::string oldFolder = window::resourceFolder();
    window::setResourceFolder(res.str());

    ui::GForm("Prova", 20, 80, "C");
    window::Form& f = *ui::topForm();
    ui::Puli("DN");
    ui::GSay(3, 5, std::string("Codice:"), {.justy = 1});
    ui::PBUTT("ok");
    ui::PBUTT("esci");
    event::AppEvent(0.05);  // let the windows show

    testsupport::TempDir dir;
    const std::string path = (dir / "form.png").string();
    ASSERT_TRUE(window::SavePng(f, path));
    QImage img(QString::fromStdString(path));
    ASSERT_EQ(img.width(), 640);
    ASSERT_EQ(img.height(), 320);

    // buttons at columns 53 and 66, half a cell above the bottom edge, 100 x 24
    EXPECT_EQ(at(img, 53 * 8 + 50, 8 + 12), QColor(220, 0, 0));
    EXPECT_EQ(at(img, 66 * 8 + 50, 8 + 12), QColor(0, 0, 220));
    // the bottom band's shadow box beside the buttons, the background above it
    EXPECT_EQ(at(img, 100, 20), qcolor(ui::defClrSh()));
    EXPECT_EQ(at(img, 300, 200), qcolor(ui::defClrBg()));
    // the label ends at column 5 of row 3: dark pixels left of x = 40 only
    int dark = 0, beyond = 0;
    for (int x = 0; x < 48; ++x)  // the text cursor stands in the next cell
        for (int y = 16 * 16; y < 17 * 16; ++y)
            if (qGray(at(img, x, y).rgb()) < 100)
                ++(x < 40 ? dark : beyond);
    EXPECT_GT(dark, 20);
    EXPECT_EQ(beyond, 0);

    ui::GForm();
    window::setResourceFolder(oldFolder);
}
