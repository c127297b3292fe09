// The pictures the program shows: decoded once from the bytes read, scaled
// down to the screen, refused when far larger than it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/qt/qt_pictures.hpp"
#include "support/bitmap.hpp"
#include "support/temp_dir.hpp"

using window::Bitmap;

namespace {

std::string picture(int w, int h, unsigned char shade) {
    return testsupport::bitmap(w, h, [&](int, int) { return testsupport::Rgb{shade, shade, shade}; });
}

} // namespace

// Every paint of one picture, and of the same file read again (the desktop
// reads its picture at each repaint), takes the one image decoded; the
// image is the bytes read, whatever the file holds by the time it is drawn.
TEST(QtPictures, DecodedOnceScaledToTheScreenFromTheBytesRead) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    testsupport::writeFile("sfondo.bmp", picture(300, 200, 10));
    const std::optional<Bitmap> first = Bitmap::load("sfondo.bmp");
    ASSERT_TRUE(first);
    testsupport::writeFile("other.bmp", picture(50, 50, 200));
    std::filesystem::rename("other.bmp", "sfondo.bmp");
    const int before = qtui::picturesDecoded();
    const QSize screen(150, 120);
    for (int paint = 0; paint < 5; ++paint) {
        const QImage img = qtui::pictureImage(*first, screen);
        ASSERT_EQ(img.size(), QSize(150, 100)) << paint;
        EXPECT_EQ(qGray(img.pixel(10, 10)), 10);
    }
    testsupport::writeFile("again.bmp", picture(300, 200, 10));
    const std::optional<Bitmap> again = Bitmap::load("again.bmp");
    ASSERT_TRUE(again);
    EXPECT_EQ(qtui::pictureImage(*again, screen).size(), QSize(150, 100));
    EXPECT_EQ(qtui::picturesDecoded() - before, 1);
}

// One more than the screen can show by far is not decoded (a null image),
// asked again without being decoded again.
TEST(QtPictures, FarLargerThanTheScreenIsNotDecoded) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    testsupport::writeFile("big.bmp", picture(400, 40, 0));
    const std::optional<Bitmap> big = Bitmap::load("big.bmp");
    ASSERT_TRUE(big);
    const int before = qtui::picturesDecoded();
    for (int paint = 0; paint < 3; ++paint) EXPECT_TRUE(qtui::pictureImage(*big, QSize(99, 99)).isNull());
    EXPECT_EQ(qtui::picturesDecoded() - before, 1);
    EXPECT_FALSE(qtui::pictureImage(*big, QSize(100, 100)).isNull());
}
