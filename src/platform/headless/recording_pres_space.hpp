#pragma once
// A presentation space that draws nothing and records every primitive with its
// geometry as given and the attributes, view port and transform in force, so
// tests can check exactly what a screen or a print drew.
#include <string>
#include <vector>

#include "platform/window/pres_space.hpp"

namespace headless {

enum class Op { Line, Polyline, Box, Arc, Path, Text, Caption, Bitmap };

struct DrawCall {
    Op op;
    std::vector<window::Point> points;      // line: from, to; box: the two corners; arc: centre; text: anchor
    window::Rect rect;                      // caption box, bitmap target
    std::string text;                       // text, caption; bitmap: the file path
    window::FillMode fill = window::FillMode::Outline;
    double rx = 0, ry = 0;                  // box corner radii
    double radius = 0, start = 0, sweep = 0;
    window::ArcShape shape = window::ArcShape::Arc;
    window::BitmapFit fit = window::BitmapFit::Stretch;
    window::Attrs attrs;
    window::Rect viewPort;
    window::Matrix3 transform;
};

class RecordingPresSpace : public window::PresSpace {
public:
    using PresSpace::PresSpace;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The calls of one kind, in order.
    std::vector<DrawCall> callsOf(Op op) const;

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

private:
    DrawCall& record(Op op);
    std::vector<DrawCall> calls_;
};

} // namespace headless
