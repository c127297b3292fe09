/*
 * Reads fields and named variables so that a missing name or a value of the wrong type gives an
 * empty text, a zero or a default font, and draws the frame of the banded list prints on the
 * toolkit's print page. Text goes through pageSay, which takes its default font from printFont;
 * bandedPage lays the fills first and the frames and texts after them, so that the fills cannot
 * cover them. browseRow stands apart and resolves a browse position to its row.
 */
#include "customers/kesmo/stock/stock_parts.hpp"

#include <algorithm>

#include "platform/base/date.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/work_area.hpp"
#include "platform/window/color.hpp"
#include "platform/window/pres_space.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::stock {

std::string raw(const table::WorkArea& w, const char* field) {
    if (!w.fieldPos(field)) return {};
    const base::Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

double number(const table::WorkArea& w, const char* field) {
    if (!w.fieldPos(field)) return 0;
    const base::Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

std::string variableText(const char* name) {
    const base::Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

std::string printFont() {
    const std::string f = variableText("prn_pFont");
    return f.empty() ? std::string("Verdana") : f;
}

std::string fixedFont() {
    const std::string f = variableText("prn_cFont");
    return f.empty() ? std::string("Lucida Console") : f;
}

bool printFill() {
    const base::Value* v = macro::findVariable("prn_fill");
    return v && ((v->isLogical() && v->logical()) || (v->isNumber() && v->number() != 0));
}

void pageSay(double row, double col, const std::string& t, int justy, const std::string& font, double cells,
             bool bold) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font.empty() ? printFont() : font;
    // The height is given in cells and scaled by the toolkit's cell height, so 1.5 is one and a
    // half text rows.
    s.gr = cells * ui::sysAlt();
    if (bold) s.cType = std::string("B");
    ui::GSay(row, col, base::Value(t), s);
}

void bandedPage(const BandedPage& p) {
    window::PresSpace* page = ui::sysOPS();
    if (!page) return;
    const int maxRow = ui::prnMaxRow(), maxCol = ui::prnMaxCol();
    const bool fill = printFill();
    page->setColor(window::Color::index(18), window::Color::index(18));
    ui::XBox(4, 0, 6, maxCol, 1, fill);
    // With perPage 40 and linesLeft 5 the loop takes k = 1, 3 and 5 and shades rows 7-8, 9-10 and
    // 11-12. On the last page the bands therefore stop with the list, and with no lines left none
    // is drawn.
    const int bands = std::min(p.perPage, p.linesLeft);
    for (int k = 1; k <= bands; k += 2) ui::XBox(6 + k, 0, 7 + k, maxCol, 1, fill);
    page->setColor(window::Color::index(16), window::Color::index(17));
    ui::XBox(6, 0, maxRow - 2, maxCol, 1, false);
    ui::XBox(0.5, 0, 4, p.firmEnd, 5, true);
    pageSay(3, 15, "KESMO", 1, printFont(), 3);
    pageSay(3, 15, "S.p.a.", -1, printFont(), 1);
    ui::XBox(0.5, p.firmEnd, 4, p.infoFrom, 1, false);
    ui::XBox(0.5, p.infoFrom, 4, maxCol, 1, false);
    ui::XBox(4, 0, 6, maxCol, 1, false);
    pageSay(1.5, maxCol - 1, variableText("sys_stag"), 1);
    pageSay(2.5, maxCol - 1, "Pagina " + std::to_string(p.page) + "/" + std::to_string(p.pages), 1);
    pageSay(3.5, maxCol - 1, base::Dtoc(ui::sysData()), 1);
    pageSay(3, maxCol / 2.0, p.title, 0, printFont(), 1.5, true);
    for (double x : p.rules) ui::XBox(4, x, maxRow - 2, x, 1, false);
}

// The cargo holds the rows, the position and the index, in that order; position and index entries
// both count from 1. Position 2 in an index of 5, 3 gives row 3, which is rows[2]. The result
// points into the cargo and lasts only as long as it does.
const base::Array* browseRow(const base::Value& cargo) {
    if (!cargo.isArray() || cargo.array().size() < 3) return nullptr;
    const base::Array& c = cargo.array();
    const base::Array& index = c[2].array();
    const int p = c[1].isNumber() ? static_cast<int>(c[1].number()) : 0;
    if (p < 1 || p > static_cast<int>(index.size())) return nullptr;
    const int r = static_cast<int>(index[static_cast<std::size_t>(p - 1)].number());
    const base::Array& rows = c[0].array();
    if (r < 1 || r > static_cast<int>(rows.size())) return nullptr;
    const base::Value& row = rows[static_cast<std::size_t>(r - 1)];
    return row.isArray() ? &row.array() : nullptr;
}

} // namespace kesmo::stock
