#include "ui/frames.hpp"

#include "ui/form_stack.hpp"

#include <algorithm>
#include <cmath>

#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {
namespace {

using window::Color;
using window::FillMode;
using window::Point;

// Lines, fills and text in one colour, the background as it is.
void setForeground(window::PresSpace& ps, Color c) { ps.setColor(c, ps.attrs().background); }

// Puts the target's colours back on leaving, whatever path the routine takes.
class ColorGuard {
public:
    explicit ColorGuard(window::PresSpace& ps) : ps_(ps), saved_(ps.attrs()) {}
    ~ColorGuard() {
        ps_.setLineColor(saved_.lineColor);
        ps_.setFillColor(saved_.fillColor);
        ps_.setTextColor(saved_.textColor);
        ps_.setBackground(saved_.background);
    }
    const window::Attrs& saved() const { return saved_; }

private:
    window::PresSpace& ps_;
    window::Attrs saved_;
};

} // namespace

bool G_Frame(double r0, double c0, double alt, double larg, std::optional<int> tbordo) {
    window::Form* f = currentForm();
    if (!f || !tbordo)
        return true;
    window::PresSpace& ps = f->ps();
    ColorGuard guard(ps);
    const double fw = f->cellWidth(), fh = f->cellHeight(), m = f->MaxRow();
    const double xL = c0 * fw, xR = (c0 + larg) * fw, yB = (m - r0) * fh, yT = (m - r0 + alt) * fh;
    switch (*tbordo) {
    case 0:
        setForeground(ps, Color::index(0));
        ps.box({xL, yB}, {xR - 1, yT - 1}, FillMode::Fill);
        break;
    case 1:
        setForeground(ps, Color::index(0));
        ps.line({xL - 2, yB - 2}, {xR + 1, yB - 2});
        ps.line({xR + 1, yB - 2}, {xR + 1, yT + 1});
        setForeground(ps, defClrSh());
        ps.line({xL - 2, yB - 1}, {xL - 2, yT + 1});
        ps.line({xL - 2, yT + 1}, {xR + 1, yT + 1});
        setForeground(ps, defClrFg());
        ps.line({xL - 1, yB - 1}, {xL - 1, yT});
        ps.line({xL - 1, yT}, {xR, yT});
        break;
    case 2:
        setForeground(ps, defClrFg());
        ps.box({xL - 1, yB - 1}, {xR, yT}, FillMode::Outline);
        break;
    case 3:
        setForeground(ps, defClrSh());
        ps.box({xL + 2, yB - 4}, {xR + 3, yT - 3}, FillMode::Fill);
        setForeground(ps, defClrFg());
        ps.box({xL - 1, yB - 1}, {xR, yT}, FillMode::Outline);
        break;
    case 4:
        setForeground(ps, defClrFg());
        ps.box({xL - 2, yB - 2}, {xR + 1, yT + 1}, FillMode::Outline);
        break;
    default:
        break;
    }
    return true;
}

bool Ubarra(double r0, double c0, double r1, double c1, bool lFill) {
    window::Form* f = currentForm();
    if (!f)
        return true;
    window::PresSpace& ps = f->ps();
    ColorGuard guard(ps);
    const double fw = f->cellWidth(), fh = f->cellHeight(), m = f->MaxRow();
    const auto p = [&](double r, double c) { return Point{fw * c + 4, fh * (m - r + 1) - 4}; };
    for (int k = 1; k >= 0; --k) {
        setForeground(ps, k == 1 ? Color::index(0) : defClrFg());
        const Point a = p(r0, c0) + Point{double(k), double(-k)};
        const Point b = p(r1, c1) + Point{double(k), double(-k)};
        ps.box(a, b, lFill && k == 1 ? FillMode::Fill : FillMode::Outline);
    }
    return true;
}

bool Barra(double c0, double r0, double c1, double r1) { return Ubarra(r0, c0, r1, c1, false); }

bool XBox(double r0, double c0, double r1, double c1, std::optional<int> nType, bool lFill) {
    window::PresSpace* page = sysOPS();
    window::Form* f = page ? nullptr : currentForm();
    window::PresSpace* ps = page ? page : f ? &f->ps() : nullptr;
    if (!ps)
        return true;
    ColorGuard guard(*ps);
    const int type = nType.value_or(1);

    double w, h, W, H;
    if (page) {
        w = sysLarg();
        h = sysAlt();
        W = page->pageSize().w;
        H = page->pageSize().h;
    } else {
        w = defFontWidth();
        h = defFontHeight();
        W = f->MaxCol() * w;
        H = f->MaxRow() * h;
    }
    const double y0 = std::min(H - h * r0, H - 1);
    const double y1 = std::max(H - h * r1, 16.0);
    const double x0 = c0 * w;
    const double x1 = std::min(c1 * w, W);

    const Color savedFg = guard.saved().lineColor;
    const Color savedBg = guard.saved().background;
    for (int pass = lFill ? 1 : 2; pass <= 2; ++pass) {
        const Color c = pass == 1 ? savedBg : savedFg;
        ps->setColor(c, c);
        const FillMode mode = pass == 1 ? FillMode::Fill : FillMode::Outline;
        switch (type) {
        case 0:
            ps->setColor(Color::index(0), Color::index(0));
            ps->box({x0, y0}, {x1, y1}, mode);
            break;
        case 1:
            ps->box({x0, y0}, {x1, y1}, mode);
            break;
        case 2:
            if (pass == 2) {
                ps->box({x0, y0}, {x1, y1}, mode);
                ps->box({x0 + 8, y0 - 8}, {x1 - 8, y1 + 8}, mode);
            } else {
                ps->box({x1 - 8, y0}, {x1, y1}, mode);
                ps->box({x0, y1 + 8}, {x1, y1}, mode);
                ps->box({x0, y0}, {x0 + 8, y1}, mode);
                ps->box({x0, y0}, {x1, y0 - 8}, mode);
            }
            break;
        case 3: {
            const std::vector<Point> s = {{x1, y0 - 12}, {x1 + 12, y0 - 12}, {x1 + 12, y1 - 12},
                                          {x0 + 12, y1 - 12}, {x0 + 12, y1}, {x1, y1}};
            if (pass == 2) {
                ps->box({x0, y0}, {x1, y1}, mode);
                std::vector<Point> outline{s[5]};
                outline.insert(outline.end(), s.begin(), s.end());
                ps->polyline(outline);
            } else {
                ps->path(s, mode);
            }
            break;
        }
        case 4:
            ps->box({x0, y0}, {x1, y1}, mode, h, h);
            break;
        case 5: {
            const std::vector<Point> t = {{x0, y0}, {x0 + 30, y0}, {x0 + 35, y0 + 15}, {x0 + 40, y0 - 15},
                                          {x0 + 45, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            if (pass == 2) {
                std::vector<Point> outline{t[7]};
                outline.insert(outline.end(), t.begin(), t.end());
                ps->polyline(outline);
            } else {
                ps->path(t, mode);
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

int XMaxRow(const window::PresSpace& ps) { return static_cast<int>(std::floor(ps.pageSize().h / sysAlt())); }
int XMaxCol(const window::PresSpace& ps) { return static_cast<int>(std::floor(ps.pageSize().w / sysLarg())); }

} // namespace ui
