/*
 * Writes one-colour JPEGs and reads a rendered page back through Qt, turning print cells into
 * pixels to sample a colour or look for ink.
 */
#include "images.hpp"

#include <QColor>
#include <QImage>

namespace imagetest {

struct Page::Image {
    QImage img;
};

bool writeJpeg(const std::filesystem::path& path, int width, int height, Rgb c) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(c.r, c.g, c.b));
    return img.save(QString::fromStdString(path.string()), "JPG");
}

// A file that cannot be loaded leaves a null image, so check ok() before sampling.
Page::Page(const std::filesystem::path& png, double larg, double alt, int dpi)
    : img_(new Image{QImage(QString::fromStdString(png.string()))}), larg_(larg), alt_(alt), dpi_(dpi) {}
Page::~Page() { delete img_; }
bool Page::ok() const { return !img_->img.isNull(); }

Rgb Page::at(double row, double col) const {
    // 254 tenths of a millimetre make an inch: column 10 of 20 units at 127 dpi is pixel 100.
    const QColor c = img_->img.pixelColor(static_cast<int>(col * larg_ * dpi_ / 254), static_cast<int>(row * alt_ * dpi_ / 254));
    return {c.red(), c.green(), c.blue()};
}

bool Page::inkNear(double row, double col) const {
    const int x = static_cast<int>(col * larg_ * dpi_ / 254), y = static_cast<int>(row * alt_ * dpi_ / 254);
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy) {
            const QColor c = img_->img.pixelColor(x + dx, y + dy);
            // All three channels must be dark, so pure red is not ink.
            if (c.red() < 120 && c.green() < 120 && c.blue() < 120) return true;
        }
    return false;
}

} // namespace imagetest
