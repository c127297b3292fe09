#pragma once
// Where a new form goes on the desktop: the one-letter placement codes of GForm,
// in desktop pixels with the origin at the desktop's bottom-left corner, y up.
#include <string_view>

namespace ui {

// What the placement needs to know of a window already on the screen.
struct WindowFrame {
    double x = 0;            // bottom-left corner on the desktop
    double y = 0;
    int maxRow = 0;          // last row and column numbers of its text cells
    int maxCol = 0;
    double cellHeight = 0;   // its font cell height in pixels
};

// The window current at the opening call. A window without a title bar (the
// pop-ups of pick lists, the date picker, in-cell editing) is never a reference
// of its own: relative placements are made beside its owner.
struct OpenerFrame {
    WindowFrame self;
    bool hasTitleBar = true;
    WindowFrame owner;       // read only when hasTitleBar is false
};

struct FormLayout {
    double desktopWidth = 0;   // Wd
    double desktopHeight = 0;  // Hd
    double cellWidth = 0;      // DEF_FONTWIDTH
    double cellHeight = 0;     // DEF_FONTHEIGHT
    double lowestBottom = 50;  // no form goes below: the top of the desktop's status bar
};

struct FormPoint {
    double x = 0;
    double y = 0;
};

// Default size of a form that fills the desktop: INT((Hd - 76) / fh) - 2 rows and
// INT(Wd / fw) - 4 columns. Requires cell sizes above zero.
int defaultFormRows(const FormLayout& l);
int defaultFormCols(const FormLayout& l);

// The bottom-left corner of a new form of `rows` x `cols` cells for a placement
// code, compared exactly: "C" centred on the desktop, "D" bottom left of the
// desktop, "B" low in the opener, "L" top left of the desktop, "M" top left of
// the opener, "R" beside the opener on its right. Any other code is placed as "L".
// A form that would pass the desktop's right edge (with 8 pixels to spare) is
// moved left until it fits; a form whose bottom would lie below lowestBottom is
// lifted to it, so it never covers the status bar. Divisions are not rounded.
// The most rows a form may have to fit between the status bar and the top of
// the screen with its title bar (26 pixels).
int maxFormRows(const FormLayout& l);

FormPoint formPosition(std::string_view code, int rows, int cols, const FormLayout& l,
                       const OpenerFrame& opener);

} // namespace ui
