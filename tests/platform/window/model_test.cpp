#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/window/bitmap.hpp"
#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "support/temp_dir.hpp"

using namespace window;

TEST(Font, CompoundNamesAndStandIns) {
    Font f = parseCompoundFont("12.Arial Bold");
    EXPECT_EQ(f.family, "Arial");
    EXPECT_EQ(f.points, 12);
    EXPECT_TRUE(f.bold);
    EXPECT_DOUBLE_EQ(f.pixelHeight(), 16);
    EXPECT_EQ(parseCompoundFont("8.Helv").family, "Helv");
    EXPECT_EQ(parseCompoundFont("Courier New").points, 0);

    EXPECT_EQ(installedFamily("courier new").family, "Liberation Mono");
    EXPECT_EQ(installedFamily("VERDANA").family, "DejaVu Sans");
    EXPECT_EQ(installedFamily("Times New Roman").family, "Liberation Serif");
    EXPECT_TRUE(installedFamily("IMPACT").condensed);
    EXPECT_EQ(installedFamily("Nessuno").family, "DejaVu Sans");
}

TEST(Color, NumbersRoundTripAndColourSets) {
    Color c = Color::fromNumber(GraMakeRGBColor({10, 20, 30}));
    EXPECT_EQ(c.kind(), Color::Kind::Rgb);
    EXPECT_EQ(c.rgbValue(), (Rgb{10, 20, 30}));
    EXPECT_EQ(Color::fromNumber(-25).kind(), Color::Kind::System);
    EXPECT_EQ(Color::fromNumber(15), Color::index(15));
    EXPECT_EQ(paletteRgb(15), (Rgb{192, 192, 192}));

    auto slots = parseColorSet("W/N*, W+/B, B/W, R/W, N/W*");
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[0].fg, (Rgb{192, 192, 192}));
    EXPECT_EQ(slots[0].bg, (Rgb{128, 128, 128}));  // "*" brightens the background
    EXPECT_EQ(slots[1].fg, (Rgb{255, 255, 255}));
    EXPECT_EQ(slots[1].bg, (Rgb{0, 0, 170}));
}

TEST(Geometry, RotationAndViewPortMapping) {
    Matrix3 m = Matrix3::identity().rotated(90, {10, 0});
    Point p = m.map({20, 0});
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    EXPECT_NEAR(m.angle(), 90, 1e-9);

    FormSetup setup;
    setup.rows = setup.cols = 10;
    Form* f = CreateForm(setup);
    PresSpace& ps = f->ps();
    ps.setViewPort({30, 40, 80, 160});  // moved origin, same extent
    Point d = ps.toDevice({5, 6});
    EXPECT_DOUBLE_EQ(d.x, 35);
    EXPECT_DOUBLE_EQ(d.y, 46);
    ps.save();
    ps.setTransform(m);
    ps.setLineColor(Color::index(4));
    ps.restore();
    EXPECT_TRUE(ps.transform().isIdentity());
    EXPECT_EQ(ps.attrs().lineColor, Color::black());
    EXPECT_EQ(ps.viewPort(), (Rect{30, 40, 80, 160}));
    f->destroy();
}

TEST(Form, CellGeometryTextCellsAndDestroyForgetsFocus) {
    FormSetup setup;
    setup.rows = 20;
    setup.pos = {100, 50};
    Form* f = CreateForm(setup);
    EXPECT_EQ(f->size(), (Size{640, 320}));
    EXPECT_EQ(f->cellPoint(2, 5), (Point{40, 272}));
    EXPECT_EQ(f->cellPoint(19.5, 0.5), (Point{4, -8}));
    EXPECT_EQ(f->cellAt({41, 273}), (std::pair<int, int>{2, 5}));
    EXPECT_EQ(f->cellRect(3, 10, 3, 20), (Rect{80, 224, 160, 48}));

    f->writeAt(1, 75, "ABCDEFGH");  // cut at the last column
    EXPECT_EQ(f->cellRow(1).substr(75), "ABCDE");
    EXPECT_EQ(f->cursorCol(), 83);

    SetAppWindow(f);
    SetAppFocus(f);
    EXPECT_EQ(MaxRow(), 19);
    EXPECT_EQ(MaxCol(), 79);
    f->destroy();
    EXPECT_EQ(AppWindow(), nullptr);
    EXPECT_EQ(AppFocus(), nullptr);
}

TEST(Bitmap, SizesFromFileHeaders) {
    testsupport::TempDir dir;
    // PNG signature + IHDR of a 300 × 20 image.
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\x01\x2c\0\0\0\x14", 8);
    testsupport::writeFile(dir / "a.png", png);
    std::string bmp(54, '\0');
    bmp[0] = 'B'; bmp[1] = 'M';
    bmp[18] = 16; bmp[22] = static_cast<char>(0xF8); bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);  // height -8: top-down
    testsupport::writeFile(dir / "901.bmp", bmp);

    EXPECT_EQ(Bitmap::load((dir / "a.png").string())->size(), (Size{300, 20}));
    setResourceFolder(dir.str());
    auto r = Bitmap::resource(901);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), (Size{16, 8}));
    EXPECT_EQ(r->resourceId(), 901);
    EXPECT_FALSE(Bitmap::resource(902));
    EXPECT_FALSE(Bitmap::load((dir / "none.png").string()));
    // The most negative height is no picture (and cannot be negated).
    bmp[22] = bmp[23] = bmp[24] = '\0';
    bmp[25] = static_cast<char>(0x80);
    testsupport::writeFile(dir / "bad.bmp", bmp);
    EXPECT_FALSE(Bitmap::load((dir / "bad.bmp").string()));
    setResourceFolder("resources/bitmaps");
}

// A picture far larger than the screen (a small file that unpacks to
// millions of pixels) is refused from its header, saying so; a link or a
// pipe at a picture's name in the data folder is refused at once.
TEST(Bitmap, FarLargerThanTheScreenOrNotAPlainFileIsRefused) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    auto png = [](unsigned w, unsigned h) {
        std::string b = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR", 8);
        for (unsigned v : {w, h})
            for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xff);
        return b;
    };
    const Size screen = DesktopSize();
    const unsigned most = static_cast<unsigned>(screen.h) * kPictureScreens;
    testsupport::writeFile("fits.png", png(most, most));
    testsupport::writeFile("bomb.png", png(5600, most + 1));
    EXPECT_TRUE(Bitmap::load("fits.png"));
    std::string why;
    EXPECT_FALSE(Bitmap::load("bomb.png", &why));
    EXPECT_NE(why.find("troppo grande: 5600 x " + std::to_string(most + 1)), std::string::npos) << why;
    std::filesystem::create_symlink(dir.path() / "fits.png", "link.png");
    EXPECT_FALSE(Bitmap::load("link.png", &why));
    EXPECT_NE(why.find("collegamento"), std::string::npos) << why;
    ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
    EXPECT_FALSE(Bitmap::load("pipe.png", &why));
    EXPECT_NE(why.find("non e' un file ordinario"), std::string::npos) << why;
}
