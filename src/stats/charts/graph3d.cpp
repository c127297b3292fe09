/*
 * Draws a 3D bar or line chart into a rectangle of text rows and columns on the current canvas.
 * Graph3D_NEW finds the highest value, takes the gridline step from scaleOf, divides the rectangle
 * between the front of the box and its depth, and paints walls, gridlines, labels, legend and
 * figures in that order. Nothing tests for hidden surfaces: later figures cover earlier ones, so
 * the direction of the loops is part of the picture. Text is placed in rows counted from the top
 * and figures in points counted from the bottom, with the cell size converting between them.
 */
#include "stats/charts/graph3d.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/base/numbers.hpp"
#include "platform/base/value.hpp"
#include "shell/menu_draw.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {
namespace {

using window::Point;

// The eight corners of a box from its lower-left front corner (x, y), width
// w, height h and depth d (depth up and to the right at 45 degrees):
// 1-4 the front from bottom left clockwise, 5-8 the back from top left.
std::vector<Point> boxPoints(double x, double y, double w, double h, double d) {
    // The order is fixed, as callers name faces by these numbers from 1. A box at (0, 0) with w
    // 10, h 20 and d 4 has corner 3 at (10, 20) and corner 6 at (14, 24).
    return {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y},
            {x + d, y + h + d}, {x + w + d, y + h + d}, {x + w + d, y + d}, {x + d, y + d}};
}

// Front, right side and top of a bar.
void drawBar(const std::vector<Point>& p, const Rgb3& colour) {
    // The other three faces are left out because the depth runs up and to the right, which hides
    // them behind these.
    GPoly(p, std::vector<int>{1, 2, 3, 4}, {}, colour);
    GPoly(p, std::vector<int>{4, 3, 6, 7}, {}, shell::ShadowColor(colour, 50));
    GPoly(p, std::vector<int>{2, 5, 6, 3}, {}, shell::ShadowColor(colour, 85));
}

// Digits of the integer part as a ten-character number shows it (a wider
// number counts as ten).
int digitsOf(double n) {
    // Str pads with blanks on the left, so 250 counts 3. The asterisks of a number too wide are
    // not blanks, which makes ten.
    const std::string s = base::Str(n, 10, 0);
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; }));
}

void noData() { ui::Msg("Calcolo..", "Nessun dato", "K", "I"); }

} // namespace

// z counts from 1 and must not be lower; series 8 takes the first colour again.
Rgb3 seriesColour(int z) {
    static const Rgb3 aColor[] = {{153, 153, 255}, {153, 51, 102}, {255, 255, 204}, {204, 255, 255},
                                  {102, 0, 102},   {255, 128, 128}, {0, 102, 204}};
    return aColor[(z - 1) % 7];
}

// Picks a step that gives a handful of gridlines. For 240 the magnitude is 100 and the lead 2, so
// the step is 2 * 100 / 5 = 40 with 6 lines; 460 has lead 5, step 100 and 4 lines; 870 has lead 9,
// step 200 and 4 lines.
Scale scaleOf(double nMaxY) {
    Scale s;
    // Written as a negation so that NaN leaves here too, along with zero and negative values.
    if (!(nMaxY > 0)) return s;
    const double whole = std::trunc(nMaxY);
    s.mult = digitsOf(whole) - 1;
    double magnitude = std::pow(10.0, s.mult);
    if (nMaxY < 3) {
        // The rounded step of the rule would be 0 here: the rule on the
        // value's own magnitude instead, with the labels' decimals to show it.
        magnitude = std::pow(10.0, std::floor(std::log10(nMaxY)));
        const double lead = base::Round(nMaxY / magnitude, 0);
        // For 0.24 the magnitude is 0.1 and the lead 2, so the step is 0.04, shown with 2
        // decimals.
        s.step = lead < 3 ? lead * magnitude / 5 : lead > 7 ? 2 * magnitude : magnitude;
        // The small term stops rounding noise from adding a decimal when the step is an exact
        // power of ten.
        s.decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(s.step) - 1e-9)));
    } else {
        const double lead = base::Round(whole / magnitude, 0);
        s.step = lead < 3 ? base::Round(lead * magnitude / 5, 0) : lead > 7 ? 2 * magnitude : magnitude;
    }
    // The small term keeps the top line when the quotient comes out just under a whole number.
    s.lines = static_cast<int>(std::trunc(nMaxY / s.step + 1e-9));
    return s;
}

// Returns false only when there are no series at all; figures without a positive value, or no
// surface to draw on, still give true.
bool Graph3D_NEW(double r0, double c0, double r1, double c1, const ChartData& data, const std::string& cTipo) {
    const Canvas cv = currentCanvas();
    const double nCAlt = cv.cellH, nCLarg = cv.cellW, nMaxRow = cv.maxRow;
    const std::size_t nz = data.rows.size();
    const double yOffset = nz > 1 ? 4 : 2;
    const char tipo = cTipo.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(cTipo[0])));

    ui::G_Frame(r1, c0, r1 - r0 + 1, c1 - c0 + 1, ui::defVga());
    ui::G_Frame(r1, c0, r1 - r0 + 1, c1 - c0 + 1, 0);
    if (nz == 0) {
        noData();
        return false;
    }
    const std::size_t nx = data.rows[0].values.size();
    // The first series sets the number of categories: longer ones are cut to it, and shorter ones
    // count as 0 where they end.
    double nMaxY = 0;
    for (const Series& s : data.rows)
        for (std::size_t x = 0; x < nx && x < s.values.size(); ++x) nMaxY = std::max(nMaxY, s.values[x]);
    if (nMaxY == 0) {
        noData();
        return true;
    }
    if (!cv.ps) return true;  // neither a form nor a page to draw on
    const Scale scale = scaleOf(nMaxY);
    // Left margin in columns for the scale labels, wider with more digits: a maximum of 240 gives
    // 2 + 3 = 5.
    const double xOffset = scale.mult + 3;
    const double W0 = (c1 - c0 - xOffset) * nCLarg, H0 = (r1 - r0 - yOffset) * nCAlt;

    // gx and gz are the shares of a slot's width and depth that a figure fills; the rest is the
    // gap around it.
    double gx = 0.4, gz = 0.4;
    if (tipo == 'A') gx = 0.8, gz = 0.6;
    if (tipo == 'L') gx = 0.1, gz = 0.9;
    // Side by side bars need one slot of depth, the other styles one per series. With dz at 4, a
    // depth slot takes a quarter of the width of a category slot.
    const double mz = tipo == 'A' ? 1 : static_cast<double>(nz), dz = 4;
    const double n = static_cast<double>(nx);

    // The depth goes right and up by the same amount, so it is taken from both width and height.
    // With W0 510, 12 categories and 3 series, tdz is 510 * 0.75 / 12.75 = 30 and tdx 480, which
    // makes kx 40 and kz 10.
    const double tdz = W0 * (mz / dz) / (n + mz / dz), tdx = W0 - tdz, tdy = H0 - tdz;
    const double kx = tdx / n, kz = tdz / mz, ky = tdy / nMaxY;

    // The box: back wall, left wall, floor.
    const double bx = (c0 + xOffset) * nCLarg, by = (nMaxRow - r1 + yOffset) * nCAlt;
    const double rgx = tdx, rgy = ky * nMaxY, rgz = kz * mz;
    const std::vector<Point> box = boxPoints(bx, by, rgx, rgy, rgz);
    const Rgb3 grey{192, 192, 192};
    const Rgb3 backWall = shell::FadeColor(grey, 15);
    GPoly(box, std::vector<int>{5, 6, 7, 8}, {}, backWall);
    GPoly(box, std::vector<int>{1, 2, 5, 8}, {}, shell::FadeColor(grey, 35));
    GPoly(box, std::vector<int>{1, 8, 7, 4}, {}, shell::FadeColor(grey, 55));

    // Gridlines across the left and the back wall, each value under its line.
    for (int k = 1; k <= scale.lines; ++k) {
        const double rTy = std::trunc(rgy * scale.step * k / nMaxY);
        // The line climbs the left wall from p9 to p10, then runs level along the back wall to
        // p11.
        const Point p9{bx, by + rTy}, p10{bx + rgz, by + rTy + rgz}, p11{bx + rgx + rgz, by + rTy + rgz};
        GPoly({p9, p10}, {}, {}, backWall);
        GPoly({p10, p11}, {}, {}, backWall);
        ui::GSay(nMaxRow - p9.y / nCAlt + 1, p9.x / nCLarg - 1,
                 base::Value(base::Str(scale.step * k, 10, scale.decimals)), {.justy = 1, .gr = nCAlt});
    }

    // Category labels under the middle of each slot of the floor's front edge.
    const double under = cv.page ? 0.5 : 1;
    // heading[0] names the label column, so category x is heading[x] and x starts at 1.
    for (std::size_t x = 1; x <= nx && x < data.heading.size(); ++x)
        ui::GSay(r1 - yOffset + under, (bx + kx * (static_cast<double>(x) - 0.5)) / nCLarg,
                 base::Value(data.heading[x]), {.justy = 0, .gr = nCAlt});

    // Legend, the last series leftmost.
    if (nz > 1) {
        const double legendRow = cv.page ? 2.5 : 3;
        // z is unsigned; stopping at 1 keeps it from wrapping round below zero.
        for (std::size_t z = nz; z >= 1; --z) {
            const double lx = bx + static_cast<double>(nz - z) * (tdx + tdz) / static_cast<double>(nz);
            const double ly = (nMaxRow - r1 + yOffset - 3) * nCAlt;
            GPoly({{lx, ly}, {lx, ly + nCAlt}, {lx + nCAlt, ly + nCAlt}, {lx + nCAlt, ly}}, {}, {},
                  seriesColour(static_cast<int>(z)));
            ui::GSay(r1 - yOffset + legendRow, lx / nCLarg + 3, base::Value(data.rows[z - 1].label), {.gr = nCAlt});
        }
    }

    const auto value = [&](std::size_t z, std::size_t x) {
        const std::vector<double>& v = data.rows[z - 1].values;
        return x <= v.size() ? v[x - 1] : 0.0;
    };
    if (tipo == 'A') {
        // The series share the filled part of one category slot. They are painted from left to
        // right, the last series first as in the legend, so each bar covers the side face of its
        // left neighbour.
        const double w = kx * gx / static_cast<double>(nz), d = kz * gz;
        for (std::size_t x = 1; x <= nx; ++x)
            for (std::size_t z = nz; z >= 1; --z) {
                // The last two terms centre the group in its slot; the one for depth appears in zy
                // as well, because depth shifts a figure right and up alike.
                const double zx = bx + static_cast<double>(x - 1) * kx + static_cast<double>(nz - z) * w +
                                  kx * (1 - gx) / 2 + kz * (1 - gz) / 2;
                const double zy = by + kz * (1 - gz) / 2;
                drawBar(boxPoints(zx, zy, w, value(z, x) * ky, d), seriesColour(static_cast<int>(z)));
            }
        return true;
    }
    const double w = kx * gx, d = kz * gz;
    // Series 1 stands in front and the last at the back, so painting starts with the last and
    // nearer ones cover it.
    for (std::size_t z = nz; z >= 1; --z) {
        const Rgb3 colour = seriesColour(static_cast<int>(z));
        double rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
        for (std::size_t x = 1; x <= nx; ++x) {
            const double zx = bx + static_cast<double>(x - 1) * kx + static_cast<double>(z - 1) * kz +
                              kx * (1 - gx) / 2 + kz * (1 - gz) / 2;
            const double zy = by + static_cast<double>(z - 1) * kz + kz * (1 - gz) / 2;
            const double h = value(z, x) * ky;
            // Any letter other than 'A' or 'L' ends up here as bars one behind the other.
            if (tipo != 'L') {
                drawBar(boxPoints(zx, zy, w, h, d), colour);
                continue;
            }
            // A ribbon piece joins the front and back edge kept from the previous category to
            // those of this one. The first category only stores its edge, so a single category
            // draws no ribbon.
            if (x > 1)
                GPoly({{rx0, ry0}, {rx1, ry1}, {zx + d, zy + h + d}, {zx, zy + h}}, std::vector<int>{1, 2, 3, 4},
                      shell::ShadowColor(colour, 25), colour);
            rx0 = zx;
            rx1 = zx + d;
            ry0 = zy + h;
            ry1 = zy + h + d;
        }
    }
    return true;
}

} // namespace charts
