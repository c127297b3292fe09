#include "platform/qt/qt_pres_space.hpp"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

#include "platform/qt/qt_pictures.hpp"
#include "platform/qt/text_codec.hpp"
#include "platform/window/toolkit.hpp"

namespace qtui {

using namespace window;

QFont toQFont(const Font& f, double scale) {
    InstalledFamily fam = installedFamily(f.family.empty() ? std::string(kConsoleFont) : f.family);
    QFont q(QString::fromStdString(fam.family));
    double h = f.pixelHeight() > 0 ? f.pixelHeight() : 14;
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(h * scale))));
    q.setBold(f.bold || fam.bold);
    q.setItalic(f.italic);
    if (f.width > 0) {
        // A fixed character width: stretch the face until an average character fits.
        double natural = QFontMetricsF(q).averageCharWidth();
        if (natural > 0) q.setStretch(std::clamp(static_cast<int>(std::lround(f.width * scale * 100 / natural)), 1, 4000));
    }
    return q;
}

QtPresSpace::QtPresSpace(Size page) : PresSpace(page) { fitImage(); }

void QtPresSpace::paintOn(QPainter* painter, double height, double scale) {
    open_ = painter;
    openHeight_ = height;
    openScale_ = scale;
}

template <class F> void QtPresSpace::paint(F&& draw) {
    if (open_) {
        if (!open_->isActive()) return;
        open_->save();
        draw(*open_);
        open_->restore();
    } else {
        QPainter p(&image_);
        draw(p);
        p.end();
    }
    if (onDraw) onDraw();
}

QFont QtPresSpace::font(double scale) const {
    if (cachedScale_ != scale || !(cachedFont_ == attrs().font)) {
        cachedQFont_ = toQFont(attrs().font, scale);
        cachedFont_ = attrs().font;
        cachedScale_ = scale;
    }
    return cachedQFont_;
}

void QtPresSpace::fitImage() {
    image_ = QImage(std::max(1, static_cast<int>(std::ceil(pageSize().w))),
                    std::max(1, static_cast<int>(std::ceil(pageSize().h))), QImage::Format_ARGB32);
    image_.fill(Qt::white);
}

QColor QtPresSpace::qcolor(Color c) const {
    Rgb r = rgbOf(c);
    return QColor(std::clamp(r.r, 0, 255), std::clamp(r.g, 0, 255), std::clamp(r.b, 0, 255));
}

QTransform QtPresSpace::deviceTransform() const {
    const Matrix3& m = transform();
    QTransform world(m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[2][0], m.m[2][1]);
    Rect vp = viewPort();
    double sx = pageSize().w > 0 ? vp.w / pageSize().w : 1, sy = pageSize().h > 0 ? vp.h / pageSize().h : 1;
    QTransform port(sx, 0, 0, sy, vp.x, vp.y);
    const double k = open_ ? openScale_ : 1;
    QTransform flip(k, 0, 0, -k, 0, open_ ? openHeight_ : image_.height());
    return world * port * flip;
}

void QtPresSpace::begin(QPainter& p) const {
    p.setTransform(deviceTransform());
    QPen pen(qcolor(attrs().lineColor));
    pen.setWidthF(attrs().lineWidth <= 1 ? 0 : attrs().lineWidth);  // 0: one device pixel
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void QtPresSpace::shape(const QPolygonF& poly, FillMode mode, bool closed) {
    paint([&](QPainter& p) {
        begin(p);
        if (mode != FillMode::Outline) {
            p.setBrush(qcolor(attrs().fillColor));
            if (mode == FillMode::Fill) p.setPen(Qt::NoPen);
        }
        if (closed) p.drawPolygon(poly);
        else p.drawPolyline(poly);
    });
}

void QtPresSpace::line(Point from, Point to) { polyline({from, to}); }

void QtPresSpace::polyline(const std::vector<Point>& points) {
    QPolygonF poly;
    for (auto& pt : points) poly << QPointF(pt.x, pt.y);
    shape(poly, FillMode::Outline, false);
}

void QtPresSpace::box(Point a, Point b, FillMode mode, double rx, double ry) {
    QRectF r(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)), QPointF(std::max(a.x, b.x), std::max(a.y, b.y)));
    if (rx <= 0 && ry <= 0) {
        shape(QPolygonF(r), mode, true);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(r, rx, ry);
    shape(path.toFillPolygon(), mode, true);
}

void QtPresSpace::arc(Point c, double radius, double startDeg, double sweepDeg, ArcShape kind, FillMode mode) {
    // Built in the toolkit's own y-up coordinates, so angles keep their sense.
    QPolygonF poly;
    if (kind == ArcShape::Pie) poly << QPointF(c.x, c.y);
    int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweepDeg) / 2)));
    for (int i = 0; i <= steps; ++i) {
        double a = (startDeg + sweepDeg * i / steps) * M_PI / 180;
        poly << QPointF(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
    }
    shape(poly, kind == ArcShape::Pie ? mode : FillMode::Outline, kind == ArcShape::Pie);
}

void QtPresSpace::path(const std::vector<Point>& points, FillMode mode) {
    QPolygonF poly;
    for (auto& pt : points) poly << QPointF(pt.x, pt.y);
    shape(poly, mode, true);
}

void QtPresSpace::text(Point at, std::string_view s) {
    QTransform t = deviceTransform();
    QPointF anchor = t.map(QPointF(at.x, at.y));
    double scale = std::hypot(t.m21(), t.m22());  // vertical scale of the device
    double angle = transform().angle() + attrs().textAngle;
    QFont f = font(scale > 0 ? scale : 1);
    QFontMetricsF fm(f);
    QString text = toQt(s);
    double w = fm.horizontalAdvance(text);
    double dx = attrs().halign == HAlign::Center ? -w / 2 : attrs().halign == HAlign::Right ? -w : 0;
    double dy = 0;  // Base: the point is on the baseline
    switch (attrs().valign) {
    case VAlign::Bottom: dy = -fm.descent(); break;
    case VAlign::Top: dy = fm.ascent(); break;
    case VAlign::Half: dy = (fm.ascent() - fm.descent()) / 2; break;
    default: break;
    }
    // A text that ends (or is centred) at its anchor but is wider than the
    // room left of it would lose its start at the surface's left edge (a
    // label in a face wider than the one the screen was laid out for): it is
    // drawn narrower, to begin at the edge.
    double narrow = 1;
    if (angle == 0 && dx < 0 && anchor.x() > 0 && anchor.x() + dx < 0) narrow = anchor.x() / -dx;
    paint([&](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.resetTransform();
        p.translate(anchor);
        p.rotate(-angle);  // counter-clockwise on a y-down device
        p.scale(narrow, 1);
        p.setFont(f);
        p.setPen(qcolor(attrs().textColor));
        p.drawText(QPointF(dx, dy), text);
    });
}

void QtPresSpace::caption(Rect box, std::string_view cap) {
    std::string plain = stripTilde(cap);
    QFont f = toQFont(attrs().font);
    QFontMetricsF fm(f);
    // Baseline centred in the box.
    double baseY = box.y + (box.h - (fm.ascent() - fm.descent())) / 2;
    Attrs keep = attrs();
    setTextAlign(HAlign::Left, VAlign::Base);
    text({box.x, baseY}, plain);
    size_t tilde = cap.find('~');
    if (tilde != std::string_view::npos && tilde + 1 < cap.size()) {
        double x0 = box.x + fm.horizontalAdvance(toQt(stripTilde(cap.substr(0, tilde))));
        double x1 = x0 + fm.horizontalAdvance(toQt(cap.substr(tilde + 1, 1)));
        Color old = setLineColor(keep.textColor);
        line({x0, baseY - 2}, {x1, baseY - 2});
        setLineColor(old);
    }
    setTextAlign(keep.halign, keep.valign);
}

Size QtPresSpace::textExtent(std::string_view s) const {
    QFontMetricsF fm(font(1));
    return {fm.horizontalAdvance(toQt(s)), fm.height()};
}

void QtPresSpace::bitmap(const Bitmap& bm, Rect target, BitmapFit fit) {
    // On the screen at most the screen's size; on a page (a printer, a PDF
    // file) at the picture's own, within what a picture may be.
    const Size d = DesktopSize();
    const QImage img = paintsElsewhere() ? pictureImage(bm, QSize(static_cast<int>(d.w) * kPictureScreens,
                                                                  static_cast<int>(d.h) * kPictureScreens))
                                         : pictureImage(bm);
    if (img.isNull()) return;
    // Proportions and the natural size are the picture's own (its header's),
    // whatever scale it was decoded at.
    const Size own = bm.size().w > 0 && bm.size().h > 0 ? bm.size() : Size{double(img.width()), double(img.height())};
    Rect r = target;
    if (fit == BitmapFit::Natural) {
        r.w = own.w;
        r.h = own.h;
    } else if (fit == BitmapFit::Fit) {
        double k = std::min(target.w / own.w, target.h / own.h);
        r.w = own.w * k;
        r.h = own.h * k;
    }
    paint([&](QPainter& p) {
        p.setTransform(deviceTransform());
        // The image must not come out upside down: draw it flipped back.
        p.translate(r.x, r.y + r.h);
        p.scale(1, -1);
        p.drawImage(QRectF(0, 0, r.w, r.h), img);
    });
}

} // namespace qtui
