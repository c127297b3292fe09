#include "ui/puli.hpp"

#include "platform/window/bitmap.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/puli_style.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {
namespace {

using window::Point;
using window::Rect;

// A theme picture stretched over the rectangle between two corners; a picture
// the resources do not hold is simply not drawn.
void picture(window::PresSpace& ps, int id, double xa, double xb, double ya, double yb) {
    if (auto bm = window::Bitmap::resource(id))
        ps.bitmap(*bm, Rect{xa, ya, xb - xa, yb - ya}, window::BitmapFit::Stretch);
}

void shadowBox(window::PresSpace& ps, Point a, Point b) {
    ps.setColor(defClrSh(), ps.attrs().background);
    ps.box(a, b, window::FillMode::Fill);
}

} // namespace

bool Puli(std::string_view cStyle) {
    window::Form* f = currentForm();
    if (!f)
        return true;
    f->destroyChildren();
    const PuliStyle s = parsePuliStyle(cStyle);
    window::PresSpace& ps = f->ps();
    f->clearCells();
    f->setCursor(0, 0);
    ps.setColor(defClrBg(), defClrBg());
    ps.box({0, 0}, {f->size().w, f->size().h}, window::FillMode::Fill);

    const double fw = f->cellWidth(), fh = f->cellHeight();
    const int m = f->MaxRow(), c = f->MaxCol();
    const PuliEdges e = puliEdges(s, m, c);

    if (s.up || s.top) {
        const double ya = fh * (m - e.r0 + 1) - 4, yb = fh * (m + 1) - 1 - e.nc;
        picture(ps, defBmpUp(), fw * e.c0 + e.nc, fw * e.c1 + 4, ya, yb);
        if (c > 20 && e.c1 == c)
            picture(ps, defBmpUp() + 10, fw * (c - 20), fw * (c + 1) - 1 - e.nc, ya, yb);
        if (e.nc != 0)
            Ubarra(0, 0, e.r0, e.c1);
        else
            Ubarra(e.r0, 0, e.r0, e.c1);
        if (!s.watermark.empty()) {
            for (int x = 1; x >= 0; --x) {
                GSay(e.r0 * (0.45 + 5.0 * x / 100), e.c1 - 1 + 3.0 * x / 10, s.watermark,
                     {.clr = double(x), .justy = 1, .sfont = "IMPACT", .gr = defFontHeight() * 2});
            }
        }
    }
    if (s.dn) {
        if (defBmpDn() > 0)
            picture(ps, 30 + defBmpDn(), 0, fw * (c + 1) - 1, 0, fh * (m - e.r1 + 1) - 6);
        else
            shadowBox(ps, {4, 0}, {fw * c + 4, fh * (m - e.r1 + 1) - 4});
        Ubarra(e.r1, 0, e.r1, c);
    }
    if (s.rt) {
        shadowBox(ps, {fw * e.c1 + 4, fh * (m - e.r1 + 1) - 4}, {fw * c + 4, fh * (m + 1) - 4});
        Ubarra(0, e.c1, e.r1, c);
    }
    if (s.lt) {
        shadowBox(ps, {4, fh * (m - e.r1 + 1) - 4}, {fw * e.c0 + 4, fh * (m + 1) - 4});
        Ubarra(0, 0, e.r1, e.c0);
    }
    if (s.fr)
        Ubarra(e.r0, e.c0, e.r1, e.c1);
    ps.setColor(defClrFg(), defClrBg());
    return true;
}

bool tipo(int modo, std::optional<double> r, std::optional<double> c) {
    static const char* const kCaptions[] = {"Modifica", "Creazione", "Annullato", "(INS)erisci"};
    if (modo < 1 || modo > 4)
        return true;
    double row = 1.2, col = window::MaxCol();
    if (r && c) {
        row = *r;
        col = *c;
    }
    const std::string caption = kCaptions[modo - 1];
    GSay(row + 0.12, col + 0.3, caption, {.clr = 1, .justy = 1, .sfont = "IMPACT", .gr = 28});
    GSay(row, col, caption, {.clr = 0, .justy = 1, .sfont = "IMPACT", .gr = 28});
    return true;
}

} // namespace ui
