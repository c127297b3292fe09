#pragma once
// Bar_ass_lettore: the reading session of the assignment screen. Each
// garment read (reader or keyboard, twelve characters) gets the current
// action: its relations card, a load or unload of available or faulty stock,
// set aside for a customer or released again, or taken back into free stock.
#include <string>
#include <vector>

#include "customers/kesmo/garments/bar_movmag.hpp"

namespace get {
class Get;
}

namespace kesmo::readers {

// The eight actions, by position (the texts are what cScelta holds).
const std::vector<std::string>& assignmentActions();

// One session, until Esc or the close of its window. Reads and changes the
// caller's privates cScelta (cycled from the reader), cod_ril, codice,
// cNoInfo and cMemo; KS_R_BAR is current on its season + barcode order.
// `oGet` shows the action cycled at the reader (may be null); loads and
// unloads go into `aMovMag`. The garment's record lock is held only while
// it is handled: released after every garment, refused or not.
bool Bar_ass_lettore(const std::vector<std::string>& aScelta, get::Get* oGet, PostingList& aMovMag);

} // namespace kesmo::readers
