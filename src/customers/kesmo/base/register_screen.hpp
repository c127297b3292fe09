#pragma once
// What the registers of the clothing maker's documents (movement documents,
// packing lists) share: the status column drawn in the colour of each
// status, and the right-hand buttons that change a document's status.
#include <string>

namespace ui {
class TableBrowse;
}
namespace window {
class Form;
}

namespace kesmo {

// Column `column` of the browse in colour 5 for `closed`, 3 for `suspended`
// and 15 for `cancelled` (the text of field `field` of the row), on the
// browse's background; any other status in the browse's own colours.
void statusColours(ui::TableBrowse* b, int column, const char* field, const std::string& closed,
                   const std::string& suspended, const std::string& cancelled);

// "Modifica" / "stato in:" at rows 13 and 14 and the buttons "Aperto
// (Alt+A)", "Chiuso (Alt+C)", "Sospeso(Alt+S)" at rows 16, 18 and 20, from
// column last - 13, `cells` characters wide: each posts its key.
void statusButtons(window::Form& f, double cells);

} // namespace kesmo
