#pragma once
// A presentation space that paints into an image with QPainter (the backing
// store of a form; later the page of a printer). y is flipped at the end so
// the toolkit's bottom-left origin holds.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/window/pres_space.hpp"

namespace qtui {

// The Qt font that stands for a toolkit font (`scale` multiplies heights).
QFont toQFont(const window::Font& f, double scale = 1);

class QtPresSpace : public window::PresSpace {
public:
    explicit QtPresSpace(window::Size page);

    QImage& image() { return image_; }
    // Resizes the image to the page size (contents are lost).
    void fitImage();

    void line(window::Point from, window::Point to) override;
    void polyline(const std::vector<window::Point>& points) override;
    void box(window::Point a, window::Point b, window::FillMode mode, double rx, double ry) override;
    void arc(window::Point centre, double radius, double startDeg, double sweepDeg, window::ArcShape shape,
             window::FillMode mode) override;
    void path(const std::vector<window::Point>& points, window::FillMode mode) override;
    void text(window::Point at, std::string_view text) override;
    void caption(window::Rect box, std::string_view caption) override;
    window::Size textExtent(std::string_view text) const override;
    void bitmap(const window::Bitmap& bm, window::Rect target, window::BitmapFit fit) override;

    // Called after each primitive (the form repaints).
    std::function<void()> onDraw;

protected:
    // Painting on another device (a printer or PDF page): `painter` stays open
    // between primitives, `height` is the device's height in device pixels and
    // `scale` the device pixels per unit. nullptr paints on the image again.
    void paintOn(QPainter* painter, double height, double scale);
    bool paintsElsewhere() const { return open_ != nullptr; }

private:
    template <class F> void paint(F&& draw);
    QFont font(double scale) const;
    QTransform deviceTransform() const;
    void begin(QPainter& p) const;
    void shape(const QPolygonF& poly, window::FillMode mode, bool closed);
    QColor qcolor(window::Color c) const;
    QImage image_;
    QPainter* open_ = nullptr;
    double openHeight_ = 0, openScale_ = 1;
    // The last font made, kept: pages draw thousands of texts in a few fonts.
    mutable window::Font cachedFont_;
    mutable double cachedScale_ = -1;
    mutable QFont cachedQFont_;
};

} // namespace qtui
