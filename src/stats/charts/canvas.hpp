#pragma once
// The one canvas the charts draw on: the current form on the screen, or the
// page of the graphic print in progress (sys_oPS) while one is open. Both
// are presentation spaces with the origin at the lower left and y upward;
// the canvas adds the size of one text cell in their units and the row
// from which text rows are counted down, so that a chart turns text rows
// and columns into points the same way on either back-end.
#include <array>
#include <optional>
#include <vector>

#include "platform/window/geometry.hpp"

namespace window {
class PresSpace;
}

namespace charts {

// A colour as {red, green, blue}, 0 to 255 (the shell's shadings use the same).
using Rgb3 = std::array<double, 3>;

struct Canvas {
    window::PresSpace* ps = nullptr;  // nullptr: neither a form nor a page to draw on
    double cellH = 16;                // height of a text cell (nCAlt)
    double cellW = 8;                 // width of a text cell (nCLarg)
    double maxRow = 0;                // nMaxRow: the lower edge of row r lies at (maxRow - r) * cellH
    bool page = false;                // true on the print page

    double yOfRow(double r) const { return (maxRow - r) * cellH; }
    double xOfCol(double c) const { return c * cellW; }
};

// The print page while sys_oPS is set (cell sys_larg x sys_alt, maxRow
// prn_maxrow + 1), else the current form with its own cell size and MaxRow().
Canvas currentCanvas();

// GPoly: one closed polygon through aPoints (or through the points that
// aSubScript names, 1-based, in that order), filled with aBColor (white when
// empty) and outlined with aFColor (black when empty), on the current
// canvas. The line and fill colours are set back afterwards. Two points
// draw a line. Returns true.
bool GPoly(const std::vector<window::Point>& aPoints, const std::optional<std::vector<int>>& aSubScript = {},
           const std::optional<Rgb3>& aFColor = {}, const std::optional<Rgb3>& aBColor = {});

// GArc: the sector of a circle from the centre along the arc of nRadius from
// nStartAngle sweeping nSweepAngle (degrees, counter-clockwise from three
// o'clock) and back, filled with aBColor (white when empty) and outlined
// with aFColor (black when empty); the colours are set back afterwards.
void GArc(window::Point aCenter, double nRadius, double nStartAngle, double nSweepAngle,
          const std::optional<Rgb3>& aFColor = {}, const std::optional<Rgb3>& aBColor = {});

} // namespace charts
