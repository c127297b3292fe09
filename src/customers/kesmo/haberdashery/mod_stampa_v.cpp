/*
 * Prints a range of the season's models, two to a page. The driver takes the season's first and
 * last code as defaults, asks for the range, then walks the model table in code order and hands
 * each model to the drawing routine with its page number and half. Drawing reads the components
 * through a second table, so the walk over the models keeps its place. The loops compare the
 * season on each record, since a seek can land beyond it.
 */
#include "customers/kesmo/haberdashery/mod_stampa_v.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "customers/kesmo/haberdashery/modelli.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/print_job.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

// Copied out of KS_MOD_R before anything is drawn, because the shading and the frame of the table
// depend on how many components there are.
struct Row {
    std::string comp, note;
    double qta;
};

// The model's picture in the box r0..r1, c0..c1, keeping its proportions,
// centred and inside the box's lines.
void picture(window::PresSpace& page, const std::string& code, double r0, double c0, double r1, double c1) {
    const std::optional<window::Bitmap> bmp = modelPicture(code);
    if (!bmp) return;
    const double larg = ui::sysLarg(), alt = ui::sysAlt(), H = page.pageSize().h;
    const double width = std::max(1.0, static_cast<double>(bmp->size().w));
    const double height = std::max(1.0, static_cast<double>(bmp->size().h));
    // The smaller of the two scales lets the picture fit both ways. A box of 34 rows by 43
    // columns, as sheet asks for, leaves it 33 rows by 41 columns.
    const double k = std::min((c1 - c0 - 2) * larg / width, (r1 - r0 - 1) * alt / height);
    const double c2 = (larg * (c1 - c0 - 2) - width * k) / 2, r2 = (alt * (r1 - r0 - 1) - height * k) / 2;
    // Heights on the page count from its bottom edge, hence H minus the row. c2 and r2 are half
    // the room left over across and down.
    page.bitmap(*bmp, window::Rect{larg * (c0 + 1) + c2, H - (r1 - 1) * alt + r2, width * k, height * k},
                window::BitmapFit::Stretch);
}

// Draws the current record of m in the upper (half 0) or lower (half 1) part of the page. It moves
// rows but not m, on which the caller's loop depends.
void sheet(window::PresSpace& page, table::WorkArea& m, table::WorkArea& rows, int pageNo, int half) {
    const int maxRow = ui::prnMaxRow(), maxCol = ui::prnMaxCol();
    const double alt = ui::sysAlt();
    const std::string pFont = variableText("prn_pFont", 0), cFont = variableText("prn_cFont", 0);
    // Whole-number division: with 131 rows the lower half starts at 131 / 2 + 1 = 66 and the upper
    // frame ends at 64, so a row stays free between them.
    const double s = (maxRow / 2 + 1) * half;
    const std::string stag = season();
    const std::string code = raw(m, "COD");
    std::vector<Row> list;
    // For a model without components the seek can land on another model's row, so season and code
    // are both checked and the list stays empty.
    for (rows.seek(Value(stag + code), true); !rows.eof(); rows.skip(1)) {
        if (raw(rows, "STAG") != stag || raw(rows, "MOD_COD") != code) break;
        list.push_back({raw(rows, "COMP_COD"), raw(rows, "NOTE"), rows.fieldGet("QTA").number()});
    }
    ui::XBox(s, 0, s + maxRow / 2 - 1, maxCol, 1, false);
    ui::XBox(s, 0, s + 3, maxCol, 1, true);
    pageSay(s + 2, maxCol / 2.0, "- " + base::Trim(code) + " - " + base::Trim(raw(m, "DESCRIZ")), 0, pFont, 1.5 * alt);
    pageSay(s + 1, 1, stag, -1, pFont, 0.75 * alt);
    pageSay(s + 2, 1, "Modelli", -1, pFont, 0.75 * alt);
    pageSay(s + 2, maxCol - 2, "Pag. n. " + std::to_string(pageNo) + "/" + std::to_string(half + 1), 1, pFont,
        0.75 * alt);
    const double r0 = s + 5, r1 = r0 + 34, c0 = 2, c1 = c0 + 43;
    ui::XBox(r0, c0, r1, c1, 1, false);
    picture(page, code, r0, c0, r1, c1);
    const double t0 = c1 + 2, width = 61;
    const int n = static_cast<int>(list.size());
    const base::Value* pf = macro::findVariable("prn_fill");
    const bool fill = pf && pf->isLogical() && pf->logical();
    page.setColor(window::Color::index(18), window::Color::index(18));
    // Component k lies between r0 + k and r0 + k + 1, so the bands fall on the 2nd, the 4th and so
    // on. They are drawn first, for the lines and texts to lie over them.
    for (int k = 2; k <= n; k += 2) ui::XBox(r0 + k, t0, r0 + k + 1, t0 + width, 1, fill);
    page.setColor(window::Color::index(16), window::Color::index(17));
    ui::XBox(r0, t0, r0 + 1, t0 + width, 5, true);
    ui::XBox(r0 + 1, t0, r0 + 1 + n, t0 + width, 1, false);
    ui::XBox(r0, t0 + 11, r0 + 1 + n, t0 + 11, 1, false);
    ui::XBox(r0, t0 + 54, r0 + 1 + n, t0 + 54, 1, false);
    pageSay(r0 + 0.80, t0 + 5.5, "Cod. Comp.", 0, pFont, alt);
    pageSay(r0 + 0.80, t0 + 32.5, "Note", 0, pFont, alt);
    pageSay(r0 + 0.80, t0 + 57.5, "Q.ta'", 0, pFont, alt);
    for (int k = 1; k <= n; ++k) {
        const Row& r = list[static_cast<std::size_t>(k - 1)];
        pageSay(r0 + 1 + k, t0 + 0.5, r.comp, -1, cFont, alt);
        pageSay(r0 + 1 + k, t0 + 11.5, r.note, -1, cFont, alt);
        pageSay(r0 + 1 + k, t0 + 60.5, base::Str(r.qta, 6, 2), 1, cFont, alt);
    }
}

} // namespace

Value mod_stampa_v() {
    macro::RunningProgram program("mod_stampa_v");
    table::WorkArea* cur = table::current();
    if (!cur || base::Upper(cur->alias()) != "KS_MOD") ui::GSelect("KS_MOD");
    table::WorkArea& m = *table::current();
    const std::uint32_t rec = m.recNo();
    const int order = m.order();
    if (!ui::IsRecord()) return Value(false);
    const std::string stag = season();
    Value from(std::string(7, ' ')), to(std::string(7, ' '));
    m.setOrder(1);
    m.seek(Value(stag), true);
    if (!m.eof() && raw(m, "STAG") == stag) {
        from = Value(raw(m, "COD"));
        for (; !m.eof() && raw(m, "STAG") == stag; m.skip(1)) to = Value(raw(m, "COD"));
    }
    // Put back before the form opens, so Esc or an inverted range leaves the table where it was.
    m.setOrder(order);
    m.goTo(rec);
    macro::PrivateScope scope;
    ui::GForm(std::string_view(stag + " - Stampa Modelli"), 8, 44, std::string_view("C"));
    ui::Puli("RT");
    get::GetList list;
    ui::rangeFields(list, 2, 16, {"Dal modello", get::varOf(from), "mod_cod[1]"},
                    {"al modello", get::varOf(to), "mod_cod[2]"});
    ui::PBUTT("OK");
    ui::PBUTT("EXIT");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    table::select(m.alias());
    // Padded to the 7 characters of COD, so that the comparisons here and in the print loop are
    // between texts of equal width.
    const std::string first = base::Padr(from.text(), 7), last = base::Padr(to.text(), 7);
    if (isEsc(key) || first > last) return Value(false);
    m.setOrder(1);
    // The first code need not exist: the print starts at the next one of the season, and a blank
    // code starts at the season's first model.
    m.seek(Value(stag + base::Trim(first)), true);
    if (m.eof() || raw(m, "STAG") != stag) {
        m.setOrder(order);
        m.goTo(rec);
        return Value(false);
    }
    if (!print::Stampa_ON()) return Value(false);
    window::PresSpace* page = ui::sysOPS();
    ui::GSelect("KS_MOD_R");
    table::WorkArea& rows = *table::current();
    rows.setOrder(1);
    rows.goTop();
    int pageNo = 0, half = 1;
    for (; !m.eof() && raw(m, "STAG") == stag && raw(m, "COD") <= last; m.skip(1)) {
        // half starts at 1, so the first model turns it to 0 and opens page 1. Three models are
        // numbered 1/1, 1/2 and 2/1, and NewPage is called just before the third.
        half = (half + 1) % 2;
        if (half == 0) {
            if (++pageNo > 1) print::NewPage();
        }
        if (page) sheet(*page, m, rows, pageNo, half);
    }
    print::Stampa_OFF();
    table::select(m.alias());
    m.setOrder(order);
    m.goTo(rec);
    return Value(true);
}

} // namespace kesmo::haberdashery
