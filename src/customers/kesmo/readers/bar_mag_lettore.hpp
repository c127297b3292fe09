#pragma once
// The reader session of the movement document card: each garment read is
// shown, loaded into the card's document or unloaded from it by the rules of
// the document's type (movement_docs.hpp), its row written or deleted, its
// status posted through Bar_movmag, and the card's panel, count and browse
// brought up to date.
#include <string>
#include <vector>

#include "customers/kesmo/garments/bar_movmag.hpp"

namespace get {
class Get;
}
namespace ui {
class TableBrowse;
}
namespace window {
class Window;
}

namespace kesmo::readers {

// The three actions of the card, 21 characters each.
const std::vector<std::string>& documentActions();

// Bar_mag_lettore: one session. Reads the card's private values cScelta,
// codice, mov_num, nostag and nItemCount; KS_T_MAG stands on the card's
// document (locked by the card), KS_R_MAG is scoped to its rows.
bool Bar_mag_lettore(const std::vector<std::string>& aScelta, get::Get* oGet, PostingList& aMovMag,
                     ui::TableBrowse* oBrowse);

// Called for each garment shown by the first action: does nothing.
bool bar_mag_scheda2(const std::string& cBarcode);

// The garment panel of the card (rows 3 to 10 from column 31) for the garment
// current in KS_R_BAR, and the count "N. Capi:" of the document's rows,
// recounted into nItemCount; drawn on `on`, then `back` is current again.
void documentPanel(window::Window* on, window::Window* back);
int countRows();
void showCount(int n);

} // namespace kesmo::readers
