#pragma once
// pack_ext_st, the six prints of the packing list open in its form, the one
// cStampa names ("1) LISTA COMPLETA" ... "6) DIFFERENZE QUANTITA"): the
// complete list, the blank parcel labels, the fabric request, the work
// sheet, the packing list with packaging, weights and prices, and the
// calculated against the delivered quantities. The tabular ones build their
// whole line list first (the functions below, over the list's rows in
// KS_R_EXT, limited to it) and then lay it out on pages.
#include <string>
#include <vector>

#include "customers/kesmo/packing/report_page.hpp"

namespace kesmo::packing {

// Run by GStampa("pack_ext_st", ...) from the report choice. False when the
// print does not open.
bool Pack_ext_st();

// The print title of a choice: "SP_EXT" + the caption from its third
// character, trailing blanks removed.
std::string printTitle(const std::string& cStampa);

// The lines of the fabric request: one per code measured in metres, its
// calculated quantities summed.
std::vector<Line> requestLines();
// The entries of the work sheet, one per row by code; `nextParcel` gets the
// highest parcel of the list plus 1.
std::vector<Line> workSheetLines(int& nextParcel);
// The packing list: goods lines per parcel, its packaging and subtotal (or
// the packaging on a parcel's single line), and the grand total.
std::vector<Line> packingLines();
// One line per code: unit price, calculated, delivered and their difference
// (empty when none).
std::vector<Line> differenceLines();

} // namespace kesmo::packing
