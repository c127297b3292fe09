#pragma once
// The bars of the two symbols a garment label carries, drawn as filled
// rectangles on the print page (the label needs no barcode font): Code 39 for
// the garment's barcode and EAN-13 for its article code of the firm's range.
// A symbol is a string of modules, "1" a dark module and "0" a light one.
#include <string>
#include <string_view>

namespace window {
class PresSpace;
}

namespace kesmo {

// Code 39 of `text` with its "*" start and stop characters as written (the
// label writes "*" + BARCODE + "*"): nine elements a character, five bars and
// four spaces, a wide element three modules and a narrow one one, a narrow
// space between characters. Letters, digits, blank and "-.$/+%*" only; any
// other character gives "".
std::string code39Modules(std::string_view text);

// EAN-13 from the text that the EAN-13 font draws (ui::ean13Encode: the first
// digit, six left-half characters "A"-"J" or "K"-"T", "*", six right-half
// characters "a"-"j", "+"): the 95 modules of guard, left half, centre guard,
// right half and guard. A text of any other form gives "".
std::string ean13Modules(std::string_view fontText);

// Draws `modules` with its left (or, rotated, its top) end at x, y in page
// units: each module `module` wide, the bars `height` long, upwards from y;
// rotated 90 degrees the symbol runs downwards from y and its bars go right
// from x. Uses the page's current colours.
void drawBars(window::PresSpace& page, std::string_view modules, double x, double y, double module, double height,
              bool rotated = false);

} // namespace kesmo
