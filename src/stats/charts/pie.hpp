#pragma once
// PieChart2D: a flat pie with its colour legend in a rectangle of text cells
// of the current canvas (the form, or the print page while a graphic print
// is open). Sectors follow one another counter-clockwise from twelve
// o'clock in the order of the rows.
#include <vector>

#include "stats/charts/canvas.hpp"
#include "stats/charts/chart_data.hpp"

namespace charts {

// The sweep of each row in whole degrees: value x 360 / total, rounded half
// away from zero; the last row takes what the others leave of 360 (at least
// 0). A total of 0 gives every row 0 degrees: no sector is drawn.
std::vector<int> pieAngles(const std::vector<PieRow>& rows);

// The eleven colours of the sectors (repeated from the first).
Rgb3 pieColour(int k);

// Draws the frame, then (with rows) the sectors, the legend squares and the
// labels. False when there is no row (only the frame drawn).
bool PieChart2D(double r0, double c0, double r1, double c1, const std::vector<PieRow>& rows);

} // namespace charts
