#pragma once
// The F4 lookup of articles by code: a list of every article in code order,
// with description, stock, price, base flag and the stock of each of the
// twenty warehouses, opened over the running read on the code typed so far.

namespace masters {

// FineArt2: from a key handler of a running read. When the active field's
// variable name (upper case) holds "COD_ART" and the lookup is not running
// already, lists Q_ARTICO from the first code equal to or above the field's
// value; on a confirmation the chosen code (20 characters) goes into the field,
// which counts as changed. True when a code was written; false when refused
// (silently) or cancelled. Q_ARTICO gets its order back, not its record; the
// text-equality and seek modes and the selected work area are put back.
bool FineArt2();

// Fineart: FineArt2 with the handlers bound to Up and Down kept and bound
// again afterwards.
bool Fineart();

} // namespace masters
