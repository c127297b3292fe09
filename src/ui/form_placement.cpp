#include "ui/form_placement.hpp"

#include <algorithm>
#include <cmath>

namespace ui {

int defaultFormRows(const FormLayout& l) {
    return static_cast<int>(std::floor((l.desktopHeight - 76) / l.cellHeight)) - 2;
}

int defaultFormCols(const FormLayout& l) {
    return static_cast<int>(std::floor(l.desktopWidth / l.cellWidth)) - 4;
}

int maxFormRows(const FormLayout& l) {
    return static_cast<int>(std::floor((l.desktopHeight - l.lowestBottom - 26) / l.cellHeight));
}

FormPoint formPosition(std::string_view code, int rows, int cols, const FormLayout& l,
                       const OpenerFrame& opener) {
    const double hd = l.desktopHeight, wd = l.desktopWidth;
    const double fh = l.cellHeight, fw = l.cellWidth;
    const WindowFrame& w = opener.self;

    double r0 = 3, c0 = 1;
    bool relative = false;
    if (code == "C") {
        r0 = ((hd - 72) / fh - rows) / 2;
        c0 = (wd / fw - cols - 3) / 2;
    } else if (code == "D") {
        r0 = (hd - 98) / fh - rows;
        c0 = 0;
    } else if (code == "B") {
        r0 = w.maxRow - rows - 4;
        c0 = 1;
        relative = true;
    } else if (code == "M") {
        r0 = 1;
        c0 = 1;
        relative = true;
    } else if (code == "R") {
        r0 = -1;
        c0 = w.maxCol + 3;
        relative = true;
    }

    FormPoint p;
    if (!relative) {
        p.y = hd - (r0 + rows) * fh - 50;
        p.x = (c0 + 1) * fw;
    } else {
        const WindowFrame* ref = &w;
        if (!opener.hasTitleBar) {
            ref = &opener.owner;
            c0 = ref->maxCol + 3;
        }
        p.x = c0 * fw + ref->x;
        p.y = (ref->maxRow - r0) * ref->cellHeight - rows * fh + ref->y;
    }
    if (p.x + cols * fw + 8 > wd)
        p.x = wd - cols * fw - 8;
    p.y = std::max(l.lowestBottom, p.y);
    return p;
}

} // namespace ui
