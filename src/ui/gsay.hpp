#pragma once
// GSay: the one routine that writes labels, figures and headings, on the current
// form at a text cell or, while a graphic print job is open (sys_oPS), on the
// print page at a print cell. Rows and columns may be fractional.
#include <optional>
#include <string>

#include "platform/base/value.hpp"

namespace ui {

// The optional arguments; each left empty takes its default.
struct SayStyle {
    std::optional<double> clr = {};          // colour number of the toolkit, default -1 (black)
    std::optional<int> justy = {};           // -1 left (default), 0 centred, 1 or any other right-aligned
    std::optional<std::string> sfont = {};   // font family, default "Verdana"
    std::optional<double> gr = {};           // font height: form cell height - 2, on the page sys_alt
    std::optional<std::string> cType = {};   // "B" bold, "I" italic (upper case only)
    std::optional<double> nAngle = {};       // rotation in degrees, default 0
};

// Draws `testo` as its empty-picture text (a text unchanged, trailing blanks
// included) with its baseline's left end, centre or right end at the cell's
// anchor: on a form x = c0 * fw, y = (M - r0) * fh + 2; on the page
// x = c0 * sys_larg, y = page height - r0 * sys_alt. Moves the current form's
// text cursor: justy -1 to (r0 + 1, c0), 0 to (r0, c0), 1 to (r0, c0 + 1),
// any other value not at all. On the page, unless a print dispatcher runs
// (prn_bFunz visible), characters are INT(gr / 2) wide and "Courier New" is bold.
// Font, alignment, view port and transform of the target are as before when it
// returns. With neither a current form nor a print page nothing is drawn.
void GSay(double r0, double c0, const base::Value& testo, const SayStyle& style = {});

// The width, in the target's units (page units on the print page), of the
// text GSay would draw with `style`, measured in its font on the target:
// nothing is drawn. 0 with neither a current form nor a print page.
double GSayWidth(const base::Value& testo, const SayStyle& style = {});

// A label of a form: `text` right-aligned to end at (row, endCol), bold when
// asked, in the default font; the form's text cursor is left at endCol + 1,
// where the field after it goes.
void labelTo(double row, double endCol, const std::string& text, bool bold = false);

} // namespace ui
