#pragma once
// Graph3D_NEW: the 3D chart of several series over common categories in a
// rectangle of text cells of the current canvas (the form, or the print page
// while a graphic print is open): a frame, a grey box of back wall, left
// wall and floor, a value scale with gridlines and labels, the category
// labels, a legend and the series as bars in depth ("C"), bars side by side
// ("A") or ribbons ("L").
#include <string>

#include "stats/charts/canvas.hpp"
#include "stats/charts/chart_data.hpp"

namespace charts {

// The value scale of a largest value: the step between two gridlines, the
// number of gridlines, and nMult (digits of the integer part, less one),
// which also sets the columns left for the value labels.
struct Scale {
    double step = 0;
    int lines = 0;
    int mult = 0;
    int decimals = 0;  // of the value labels: 0 unless the step has a fraction
};
// The leading digit of the largest value rounded and brought to a step of
// 1/5, 1 or 2 units of its magnitude. A largest value between 0 and 3
// gets the same rule on its own magnitude, so its step is never 0. A
// largest value of 0 or less gives no lines.
Scale scaleOf(double nMaxY);

// Draws the chart as above; cTipo in any case ("c" draws as "C"; any other
// letter draws as "C"). False when there is no series (after the box
// "Nessun dato"); true otherwise, also when no value is above 0 (then the
// same box and nothing but the frame).
bool Graph3D_NEW(double r0, double c0, double r1, double c1, const ChartData& data, const std::string& cTipo);

// The series palette (seven colours, repeated from the first).
Rgb3 seriesColour(int z);

} // namespace charts
