#pragma once
// etich_stampa: the labels of the production job, one label a page, run by
// GStampa from the job screen (landscape, print size 4). Per label the main
// page (made-in lines, sizes of every nation of the drop, care-symbol
// pictures, washing texts, number and code lines, the compositions with
// their material names in the label type's languages), then the fur page,
// the Asian face and the descriptive page when the row calls for them. Rows
// are printed from the last to the first, each row's labels from the highest
// number down. Reads the job values etichette declares.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/bitmap.hpp"

namespace labels {

bool etich_stampa();

// The material `code` in the languages of label type `type` at the layout
// cursor of the print (see PrintCursor): the Italian name in bold, then "/"
// and each further name, wrapped by measured width before column `cMax`
// (a wrapped name starts the next row at the start column, without its "/").
// Nothing for a code not among the materials.
struct PrintCursor {
    double row = 0, col = 0;
};
void etich_naz(PrintCursor& at, const std::string& code, double cMax, int type);

// The three washing lines (English, German, French) of a care-symbol code,
// by its first and last character; empty for "0" first and last.
std::vector<std::string> washingTexts(const std::string& symbols);

// The number line: the group's label code as stored, the supplier's label
// code, "  Nr. " + the label number + "  ", then "Art. " + fabric code when
// there is one.
std::string numberLine(const std::string& groupLabel, const std::string& supplier, int number,
                       const std::string& fabric);

// One nation of the size grid: its code, its label (the first four
// characters of the site's nation label, or the code) and the twelve sizes.
struct NationSizes {
    std::string code, label;
    std::array<std::string, 12> sizes;
};
// The grid of drop `drop` from the size table's rows in table order, the
// Italian row moved to the front.
std::vector<NationSizes> sizeGrid(char drop);
// The size step (0 to 11) of `tag` among the Italian sizes of the grid, or -1
// when it is none of them (each nation then shows its label's code).
int sizeStep(const std::vector<NationSizes>& grid, const std::string& tag);

// The bottom lines of a label: the notes on one line when the first is
// filled, then the three lines of the animal-origin notice when `animal`.
std::vector<std::string> bottomLines(const std::string& note1, const std::string& note2, bool animal);

// The firm's textile registration number printed in the code line (setting
// "reg.tess" of "KS_ETICH").
std::string textileRegistration();

// Draws the picture file `name` of the data folder (".\KSM\..." as the site
// names it) at its own size with its lower-left corner at (x, y) page units
// of the open print; nothing when the file is missing or not a picture.
void drawDataPicture(const std::string& name, double x, double y);
// The picture file `name` of the data folder, nullopt when it is missing or
// not a picture; drawn at its own size with its lower-left corner at (x, y)
// page units of the open print (nothing without one).
std::optional<window::Bitmap> loadDataPicture(const std::string& name);
void drawPicture(const window::Bitmap& bmp, double x, double y);

// A text of a label at (row, col) of the print's cell grid: `justy` 0
// centred on the column, 1 ending at it, -1 starting at it; `height` in
// cell heights; in `font`, the print's proportional font when empty.
void labelSay(double row, double col, const std::string& text, int justy, double height, bool bold,
              const std::string& font = {});

// The Asian face of one label copy (a page of its own): care symbols with
// their caption pictures, the number line, the compositions as pictures.
// Called with the job table on the row and the lining table on its lining.
bool etich_Asia_st(int nProgress);

} // namespace labels
