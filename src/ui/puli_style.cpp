#include "ui/puli_style.hpp"

#include "platform/base/strings.hpp"

namespace ui {

PuliStyle parsePuliStyle(std::string_view style) {
    const std::string s = base::Upper(style);
    const auto has = [&](std::string_view token) { return s.find(token) != std::string::npos; };
    PuliStyle p;
    p.up = has("UP");
    p.top = has("TOP");
    p.dn = has("DN");
    p.lt = has("LT");
    p.rt = has("RT");
    p.fr = has("FR");
    if (has("EDIT"))
        p.watermark = "EDIT";
    else if (has("NEW"))
        p.watermark = "NUOVO";
    else if (has("VIEW"))
        p.watermark = "VIEW";
    return p;
}

PuliEdges puliEdges(const PuliStyle& s, int maxRow, int maxCol) {
    PuliEdges e;
    e.r0 = s.up ? 3 : s.top ? 2.25 : 0;
    e.c0 = s.lt ? 20 : 0;
    e.r1 = s.dn ? maxRow - 2 : maxRow;
    e.c1 = s.rt ? maxCol - 15 : maxCol;
    e.nc = (s.rt || s.lt) ? 4 : 0;
    return e;
}

} // namespace ui
