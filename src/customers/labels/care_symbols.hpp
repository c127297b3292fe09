#pragma once
// The care-symbol code: five characters, position k the symbol of the k-th
// category of "LCASP" (washing, bleaching, drying, ironing, professional
// cleaning) or a blank for none; the classes that rank each category's
// symbols, the combination of two codes, the picture of a symbol, the
// legend screen etich_sym and the care-symbol field of the four screens that
// edit a code.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"

namespace labels {

inline constexpr std::string_view kCareCategories = "LCASP";
// Per category its symbol characters in order of precedence, the blank last.
inline constexpr std::array<std::string_view, 5> kCareClasses = {"0MLIHGFEDCBA ", "012 ", "012 ", "0123 ",
                                                                  "0CBFEDAGHIX "};
// Alt+S: the "~Simboli" button posts it; during an edit read it opens the legend.
inline constexpr int kAltS = event::altLetter('S');

// The two codes combined, position by position: of the two characters the
// one earlier in its category's class (a symbol wins over a blank); a
// character outside its class, on either side, leaves the category blank.
std::string combineSymbols(std::string_view a, std::string_view b);

// The picture of character `symbol` of category `k` (0 to 4) as the data
// folder names it: ".\KSM\SYMBOL\" + category letter + character + ".PNG";
// "" for a blank.
std::string symbolPicture(std::size_t k, char symbol);
// The pictures a label draws for `code`, in category order, each with its
// position (0 to 4); the blank positions have none.
std::vector<std::pair<std::size_t, std::string>> symbolPictures(std::string_view code);
inline constexpr const char* kLegendPicture = ".\\KSM\\SYMBOL\\AAA-LEGENDA.PNG";

// etich_sym: the legend beside a field for a code, during a read whose fields
// include one named "SIMBOLI"; "ok" puts the code typed there into that
// field (and so into the record); Esc or "exit" changes nothing. True.
bool etich_sym();

// The care-symbol field of a screen: the category letters on the row above,
// the label "Simboli" ending at `labelEnd` and the field SIMBOLI of `alias`
// at `col`, and, for level 1, the "~Simboli" button at (row, buttonCol),
// which posts Alt+S.
void placeSymbolsField(get::GetList& list, const std::string& alias, int row, int labelEnd, int col, int buttonCol,
                       bool level1);

} // namespace labels
