/*
 * Turns chart rows into whole-degree sweeps and paints them as a pie with a legend to its right.
 * PieChart2D takes the sweeps from pieAngles and the fills from pieColour, then draws in canvas
 * units whose y grows upward from the bottom row, while GSay still takes text rows and columns.
 * Nothing is kept between calls, so a repaint or a print can simply call it again.
 */
#include "stats/charts/pie.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/value.hpp"
#include "shell/menu_draw.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {

Rgb3 pieColour(int k) {
    static const Rgb3 aColor[] = {{153, 153, 255}, {153, 51, 102}, {255, 255, 204}, {204, 255, 255},
                                  {102, 0, 102},   {255, 128, 128}, {0, 102, 204},   {204, 204, 255},
                                  {0, 0, 128},     {255, 0, 255},   {128, 128, 128}};
    // k counts from 1: 1 gives the first colour and 12 gives it again; 0 would index before the
    // table.
    return aColor[(k - 1) % 11];
}

std::vector<int> pieAngles(const std::vector<PieRow>& rows) {
    std::vector<int> angles(rows.size(), 0);
    double total = 0;
    for (const PieRow& r : rows) total += r.value;
    if (rows.empty() || total == 0) return angles;
    int others = 0;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        angles[k] = static_cast<int>(base::Round(rows[k].value * 360 / total, 0));
        others += angles[k];
    }
    // The rounding drift lands in the last row: seven equal values get 51 degrees six times, 306
    // together, and the last gets 54.
    angles.back() = std::max(0, 360 - others);
    return angles;
}

bool PieChart2D(double r0, double c0, double r1, double c1, const std::vector<PieRow>& rows) {
    const Canvas cv = currentCanvas();
    const double nCAlt = cv.cellH, nCLarg = cv.cellW, nMaxRow = cv.maxRow;
    ui::G_Frame(r1, c0, r1 - r0 + 1, c1 - c0 + 1, ui::defVga());
    ui::G_Frame(r1, c0, r1 - r0 + 1, c1 - c0 + 1, 0);
    if (rows.empty()) return false;
    const std::vector<int> angles = pieAngles(rows);
    const double half = (r1 - r0) / 2;
    const window::Point centre{std::trunc(half * nCAlt + c0 * nCLarg), std::trunc((nMaxRow - r1 + half) * nCAlt)};
    const double radius = std::trunc(half * nCAlt * 0.9);
    double start = 90;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const Rgb3 fill = pieColour(k), outline = shell::ShadowColor(fill, 50);
        if (angles[i] != 0) GArc(centre, radius, start, angles[i], outline, fill);
        // A row of 0 degrees draws no sector but keeps its legend square and label.
        start += angles[i];
        const double X = (c0 + 1) * nCLarg + (r1 - r0) * nCAlt, Y = (nMaxRow - r0 - 1 - k) * nCAlt;
        const double h = std::trunc(nCAlt * 3 / 4);
        GPoly({{X, Y}, {X, Y + h}, {X + 2 * nCLarg, Y + h}, {X + 2 * nCLarg, Y}}, {}, outline, fill);
        ui::GSay(r0 + 1 + k - (cv.page ? 0.5 : 0), c0 + 4 + (r1 - r0) * nCAlt / nCLarg, base::Value(rows[i].label),
                 {.gr = nCAlt});
    }
    return true;
}

} // namespace charts
