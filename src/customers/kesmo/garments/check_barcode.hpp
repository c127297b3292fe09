#pragma once
// The barcode history card "Scheda Barcode": a barcode scanned or typed is
// looked up across all seasons, and its article, customer order, customers,
// price and cost, release, status, movement documents and the stock
// movements posted for it are shown as one read-only text, which can be
// printed. Users with the price right may correct price and cost.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo {

// The menu program; true.
base::Value CheckBarCode();
// The history text of barcode `value` (lines ended by CR LF), leaving
// KS_R_BAR on the garment found (or where the search stopped).
std::string barcodeHistory(const std::string& value);
// The edit of price and cost of the garment current in KS_R_BAR: false when
// refused ("Utente Non Abilitato."), true after the edit form.
bool CheckBarCode_ed();
// The print routine "checkbarcode_st" of the text last shown.
bool CheckBarCode_st();

// Whether user number `utnr` may edit garment prices and costs: one of the
// user numbers of the setting sys_ksUtPrezzi.
bool mayEditGarmentPrices(const std::string& utnr);

} // namespace kesmo
