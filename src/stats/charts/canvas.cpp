/*
 * Chooses the surface to draw on and paints polygons and pie sectors there. GPoly and GArc ask
 * currentCanvas afresh on each call, so the same chart code reaches the print page or the form
 * without being told which. A FigureColours object sets the colours for one figure and puts the
 * old ones back when the function returns.
 */
#include "stats/charts/canvas.hpp"

#include "platform/window/form.hpp"
#include "platform/window/pres_space.hpp"
#include "shell/menu_draw.hpp"
#include "ui/form_stack.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {
namespace {

// Fill and outline of one figure with its own colours, the previous ones set
// back when it goes.
class FigureColours {
public:
    // The setters return the colour they replace, so line_ and fill_ hold the previous colours,
    // not those of the figure.
    FigureColours(window::PresSpace& ps, const std::optional<Rgb3>& line, const std::optional<Rgb3>& fill)
        : ps_(ps),
          line_(ps.setLineColor(shell::rgbOf(line.value_or(Rgb3{0, 0, 0})))),
          fill_(ps.setFillColor(shell::rgbOf(fill.value_or(Rgb3{255, 255, 255})))) {}
    ~FigureColours() {
        ps_.setLineColor(line_);
        ps_.setFillColor(fill_);
    }
    // A copy would set the old colours back a second time.
    FigureColours(const FigureColours&) = delete;
    FigureColours& operator=(const FigureColours&) = delete;

private:
    window::PresSpace& ps_;
    window::Color line_, fill_;
};

} // namespace

Canvas currentCanvas() {
    Canvas c;
    // An open page wins over a form on the screen. With neither, ps stays null and the drawing
    // functions return without painting.
    if (window::PresSpace* page = ui::sysOPS()) {
        c.ps = page;
        c.cellH = ui::sysAlt();
        c.cellW = ui::sysLarg();
        c.maxRow = ui::prnMaxRow() + 1;
        c.page = true;
    } else if (window::Form* f = ui::currentForm()) {
        c.ps = &f->ps();
        c.cellH = f->cellHeight();
        c.cellW = f->cellWidth();
        c.maxRow = f->MaxRow();
    }
    return c;
}

bool GPoly(const std::vector<window::Point>& aPoints, const std::optional<std::vector<int>>& aSubScript,
           const std::optional<Rgb3>& aFColor, const std::optional<Rgb3>& aBColor) {
    const Canvas c = currentCanvas();
    if (!c.ps || aPoints.empty()) return true;
    std::vector<window::Point> figure;
    // Numbers outside the list are dropped: {1, 2, 9} on four points leaves two, which draw a
    // line.
    if (aSubScript) {
        for (int n : *aSubScript)
            if (n >= 1 && n <= static_cast<int>(aPoints.size())) figure.push_back(aPoints[static_cast<std::size_t>(n - 1)]);
    } else {
        figure = aPoints;
    }
    if (figure.empty()) return true;
    FigureColours colours(*c.ps, aFColor, aBColor);
    c.ps->path(figure, window::FillMode::Both);
    return true;
}

void GArc(window::Point aCenter, double nRadius, double nStartAngle, double nSweepAngle,
          const std::optional<Rgb3>& aFColor, const std::optional<Rgb3>& aBColor) {
    const Canvas c = currentCanvas();
    if (!c.ps) return;
    FigureColours colours(*c.ps, aFColor, aBColor);
    c.ps->arc(aCenter, nRadius, nStartAngle, nSweepAngle, window::ArcShape::Pie, window::FillMode::Both);
}

} // namespace charts
