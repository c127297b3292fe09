/*
 * Draws ruled tables on the graphic page and offers small helpers for settings, texts and colours.
 * printTable walks the line list once; when a line is the first of a page it draws that page's
 * whole frame, then writes the line's cells. A report shapes the result through the callbacks of
 * its TableLayout, which run between these steps. An empty line list draws nothing, not even a
 * frame.
 */
#include "customers/kesmo/packing/report_page.hpp"

#include <algorithm>

#include "platform/macro/variables.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::packing {

std::string textSetting(const char* variable) {
    const base::Value* v = macro::findVariable(variable);
    return v && v->isText() ? v->text() : std::string();
}

void say(double row, double col, const std::string& text, int justy, const std::string& font, double height,
         const std::string& type) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font;
    s.gr = height;
    if (!type.empty()) s.cType = type;
    ui::GSay(row, col, base::Value(text), s);
}

void pageColours(int fg, int bg) {
    if (window::PresSpace* ps = ui::sysOPS()) ps->setColor(window::Color::index(fg), window::Color::index(bg));
}

void printTable(const TableLayout& t, const std::vector<Line>& lines) {
    const int maxRow = ui::prnMaxRow();
    const double alt = ui::sysAlt();
    const std::string pFont = textSetting("prn_pFont"), cFont = textSetting("prn_cFont");
    const base::Value* pf = macro::findVariable("prn_fill");
    const bool fill = pf && pf->isLogical() && pf->logical();
    // The stops must not be empty: the last one is the table's width, the first its left edge.
    const double W = t.stops.back();
    const int h = std::max(1, t.entryHeight);
    const int perPage = std::max(1, (maxRow - 6) / h);
    const int n = static_cast<int>(lines.size());
    int page = 0;
    for (int i = 1; i <= n; ++i) {
        if ((i - 1) % perPage == 0) {
            if (page > 0) print::NewPage();
            ++page;
            ui::XBox(1, 0, 3.5, W, 5, false);
            ui::XBox(1, 0, 3.5, 20, 5, true);
            say(3, 1, "KESMO Spa", -1, pFont, 2 * alt, "B");
            if (t.headingTexts) t.headingTexts();
            say(2, W - 1, "Pag. " + std::to_string(page), 1, pFont, alt);
            // Shading comes before outline, rules and cells, so that these are drawn over it and
            // in the colours set back below.
            if (t.shading) {
                pageColours(18, 18);
                ui::XBox(6, 0, 6, W, 1, fill);
                // A line at row R fills the band from R - 1 to R, so k = 1 shades rows 6 to 7, the
                // second line.
                for (int k = 1; k <= std::min(maxRow - 8, n - i); k += 2) ui::XBox(5 + k, 0, 6 + k, W, 1, fill);
                pageColours(16, 17);
            }
            const double B = t.bottom ? t.bottom(n, i) : std::min<double>(maxRow - 1, n - i + 6);
            ui::XBox(5, t.stops.front(), B, W, 1, false);
            ui::XBox(3.5, t.stops.front(), 5, W, 1, true);
            if (t.afterBand) t.afterBand(n, i, perPage);
            for (std::size_t j = 1; j + 1 < t.stops.size(); ++j)
                ui::XBox(3.5, t.stops[j] - 0.5, B, t.stops[j] - 0.5, 1, false);
            for (std::size_t j = 0; j < t.headings.size() && j + 1 < t.stops.size(); ++j)
                say(4.5, t.stops[j] + (t.stops[j + 1] - t.stops[j]) / 2 - 0.5, t.headings[j], 0, pFont, alt, "B");
        }
        const Line& line = lines[static_cast<std::size_t>(i - 1)];
        const double R = ((i - 1) % perPage) * h + 6;
        if (t.beforeCells) t.beforeCells(line, R);
        const bool bold = t.bold && t.bold(line);
        // Cells end one column before the next stop; cells beyond the last column are dropped.
        for (std::size_t j = 0; j < line.size() && j + 1 < t.stops.size(); ++j)
            say(R + t.cellOffset, t.stops[j + 1] - 1, line[j], 1, cFont, alt, bold ? "B" : "");
        if (t.afterCells) t.afterCells(line, R);
    }
}

} // namespace kesmo::packing
