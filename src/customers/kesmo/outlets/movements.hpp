#pragma once
// The outlet movement screen: the key form (year, number, date of a movement)
// and the movement form over its rows, with the barcode scan, the takings
// edit of a row and the receipt print of a sales movement.
namespace kesmo::outlets {

struct OutletScreen;

// spaccio_movimenti: the menu program; true when the user leaves it.
bool spaccio_movimenti();
// spc_numvalid: the validation of the key form's number field: zero-filled,
// refused when 0; the date of an existing movement shown and closed to the
// cursor, the working date open for a new one.
bool spc_numvalid(OutletScreen& s);

} // namespace kesmo::outlets
