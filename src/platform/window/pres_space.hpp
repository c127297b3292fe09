#pragma once
// A presentation space: the drawing surface of a window (later also of a
// printer page). Coordinates are target units with the origin at the
// bottom-left corner and y up. Each primitive is mapped first by the transform,
// then by the view port: a view port {x, y, w, h} on a page of size {W, H} puts
// the origin at (x, y) and scales by (w / W, h / H).
// The attribute state (colours, font, text alignment and angle, line width,
// view port, transform) lives here; backends implement the primitives.
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "platform/window/bitmap.hpp"
#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/geometry.hpp"

namespace window {

enum class FillMode { Fill = 1, Outline = 2, Both = 3 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Base, Bottom, Half, Top };  // reference of the text's point
enum class ArcShape { Arc, Pie };
enum class BitmapFit { Stretch, Fit, Natural };  // fill the rectangle; keep proportions; own size at its corner

struct Attrs {
    Color lineColor = Color::black();
    Color fillColor = Color::black();
    Color textColor = Color::black();
    Color background = Color::index(0);
    double lineWidth = 1;
    Font font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Base;
    double textAngle = 0;  // degrees, counter-clockwise
};

class PresSpace {
public:
    explicit PresSpace(Size page) : page_(page), viewPort_{0, 0, page.w, page.h} {}
    virtual ~PresSpace() = default;

    Size pageSize() const { return page_; }
    // A new page size also resets the view port to the whole page.
    void setPageSize(Size s) { page_ = s; viewPort_ = {0, 0, s.w, s.h}; }

    const Attrs& attrs() const { return a_; }
    // Sets every foreground (line, fill, text) to `fg` and the background to `bg`.
    void setColor(Color fg, Color bg) { a_.lineColor = a_.fillColor = a_.textColor = fg; a_.background = bg; }
    // Each setter returns the value it replaced, so callers can set it back.
    Color setLineColor(Color c) { return swap(a_.lineColor, c); }
    Color setFillColor(Color c) { return swap(a_.fillColor, c); }
    Color setTextColor(Color c) { return swap(a_.textColor, c); }
    Color setBackground(Color c) { return swap(a_.background, c); }
    double setLineWidth(double w) { return swap(a_.lineWidth, w); }
    Font setFont(Font f) { return swap(a_.font, std::move(f)); }
    void setTextAlign(HAlign h, VAlign v) { a_.halign = h; a_.valign = v; }
    double setTextAngle(double degrees) { return swap(a_.textAngle, degrees); }

    // Colour indexes beyond or over the 16-colour palette (print pages define them).
    void setColorIndex(int index, Rgb rgb) { indexes_[index] = rgb; }
    // The RGB a colour stands for on this space.
    Rgb rgbOf(Color c) const;

    Rect viewPort() const { return viewPort_; }
    void setViewPort(Rect r) { viewPort_ = r; }
    const Matrix3& transform() const { return transform_; }
    void setTransform(const Matrix3& m) { transform_ = m; }
    // A point in device units (transform, then view port).
    Point toDevice(Point p) const;

    // Saves and restores attributes, view port and transform (nestable).
    void save() { saved_.push_back({a_, viewPort_, transform_}); }
    void restore();

    // Primitives, in target units.
    virtual void line(Point from, Point to) = 0;
    virtual void polyline(const std::vector<Point>& points) = 0;
    // Box between two opposite corners; rx, ry round the corners.
    virtual void box(Point a, Point b, FillMode mode = FillMode::Outline, double rx = 0, double ry = 0) = 0;
    // Arc of a circle, angles in degrees counter-clockwise from three o'clock;
    // a Pie closes the arc through the centre (a sector).
    virtual void arc(Point centre, double radius, double startDeg, double sweepDeg,
                     ArcShape shape = ArcShape::Arc, FillMode mode = FillMode::Outline) = 0;
    // Closed polygon through the points.
    virtual void path(const std::vector<Point>& points, FillMode mode) = 0;
    // Text in the current font, colour, alignment and angle, anchored at `at`.
    virtual void text(Point at, std::string_view text) = 0;
    // Menu caption in `box`: the character after "~" underlined, "~" not shown.
    virtual void caption(Rect box, std::string_view caption) = 0;
    // Width and height of a text in the current font.
    virtual Size textExtent(std::string_view text) const = 0;
    virtual void bitmap(const Bitmap& bm, Rect target, BitmapFit fit = BitmapFit::Stretch) = 0;

protected:
    template <class T> static T swap(T& slot, T value) { T old = std::move(slot); slot = std::move(value); return old; }

private:
    struct Saved { Attrs a; Rect viewPort; Matrix3 transform; };
    Size page_;
    Attrs a_;
    Rect viewPort_;
    Matrix3 transform_;
    std::vector<Saved> saved_;
    std::map<int, Rgb> indexes_;
};

// Metrics used where no real font engine is at hand (the headless backend and
// a window without backend): every character is `width` wide, or half the
// height, and the height is the font height (14 when none is given).
Size approximateExtent(const Font& f, std::string_view text);

// The caption text without its "~" marks.
std::string stripTilde(std::string_view caption);

} // namespace window
