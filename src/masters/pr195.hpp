#pragma once
// Imports of articles and customers from outside tables of fixed layouts in
// the data folder. Each source record creates the target record when its key
// is new, or overwrites exactly the fields its layout lists; nothing is
// deleted and the source is only read.
#include <string>
#include <vector>

namespace masters {

// The choice texts of the pick list, 31 characters each; the first character
// names the layout: "C" ACCOUNT -> Q_CLIENT, "B" LISTINO, "A" IMPORT,
// "D" IMPORT1, "N" QUORID, "H" ZELBO -> Q_ARTICO.
const std::vector<std::string>& pr195Choices();

// pr195: the form "Importazione articoli" with the choice, "Confermi?", then
// the import of the chosen layout. Refused with "Privilegi insufficienti."
// when the user's level for the entry only lets them view. Leaves the tables
// it opened, and the locks it took, for the menu dispatcher.
void pr195();

// Runs layout `layout` over its whole source table, showing the progress on
// the current form. A record whose key cannot fit the target's code (a code
// longer than COD_ART, a customer number of more than six digits or below
// zero) is passed over. False when the target or the source cannot be opened
// (nothing read or written); true otherwise, also for an unknown letter.
bool pr195Import(char layout);

} // namespace masters
