#pragma once
// The outlet's day start: the shipment files head office left for the outlet
// in the exchange folder turned into load and unload rows of SCONTRI, then
// moved into its sub-folder "OLD".
//
// A shipment file is taken once: its copy in "OLD" is made after its rows are
// stored, and a file still in the exchange folder whose copy in "OLD" holds
// the same bytes was taken already (its removal failed before): it is not
// read again, only its removal is tried again. A file with a line that does
// not read as a shipment line stops the day start before any row is written.
#include <string>
#include <vector>

#include "customers/kesmo/garments/exchange_lines.hpp"

namespace kesmo::outlets {

// spc_inizio_giorn: the menu program; true when the files were taken over.
bool spc_inizio_giorn();

// The rows of the lines, appended to SCONTRI (selected, file-locked by the
// caller): the loads first, then the unloads, each group one movement per
// 999 rows numbered after the highest of its year. All or nothing: false,
// with every row of the call deleted again, when an append fails.
bool appendShipment(const std::vector<ShipmentLine>& lines);

} // namespace kesmo::outlets
