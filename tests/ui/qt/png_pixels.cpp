#include "png_pixels.hpp"

#include <QImage>

PngPixels readPng(const std::string& path) {
    QImage img(QString::fromStdString(path));
    PngPixels p;
    p.width = img.width();
    p.height = img.height();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.grey.push_back(qGray(img.pixel(x, y)));
    return p;
}
