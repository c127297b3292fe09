#include "platform/headless/recording_pres_space.hpp"

namespace headless {

using namespace window;

DrawCall& RecordingPresSpace::record(Op op) {
    DrawCall c;
    c.op = op;
    c.attrs = attrs();
    c.viewPort = viewPort();
    c.transform = transform();
    calls_.push_back(std::move(c));
    return calls_.back();
}

std::vector<DrawCall> RecordingPresSpace::callsOf(Op op) const {
    std::vector<DrawCall> out;
    for (auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

void RecordingPresSpace::line(Point from, Point to) { record(Op::Line).points = {from, to}; }

void RecordingPresSpace::polyline(const std::vector<Point>& points) { record(Op::Polyline).points = points; }

void RecordingPresSpace::box(Point a, Point b, FillMode mode, double rx, double ry) {
    DrawCall& c = record(Op::Box);
    c.points = {a, b};
    c.fill = mode;
    c.rx = rx;
    c.ry = ry;
}

void RecordingPresSpace::arc(Point centre, double radius, double startDeg, double sweepDeg, ArcShape shape,
                             FillMode mode) {
    DrawCall& c = record(Op::Arc);
    c.points = {centre};
    c.radius = radius;
    c.start = startDeg;
    c.sweep = sweepDeg;
    c.shape = shape;
    c.fill = mode;
}

void RecordingPresSpace::path(const std::vector<Point>& points, FillMode mode) {
    DrawCall& c = record(Op::Path);
    c.points = points;
    c.fill = mode;
}

void RecordingPresSpace::text(Point at, std::string_view text) {
    DrawCall& c = record(Op::Text);
    c.points = {at};
    c.text = std::string(text);
}

void RecordingPresSpace::caption(Rect box, std::string_view caption) {
    DrawCall& c = record(Op::Caption);
    c.rect = box;
    c.text = std::string(caption);
}

Size RecordingPresSpace::textExtent(std::string_view text) const { return approximateExtent(attrs().font, text); }

void RecordingPresSpace::bitmap(const Bitmap& bm, Rect target, BitmapFit fit) {
    DrawCall& c = record(Op::Bitmap);
    c.rect = target;
    c.text = bm.path();
    c.fit = fit;
}

} // namespace headless
