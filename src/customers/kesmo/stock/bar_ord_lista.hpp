#pragma once
// The fast order view: the season's customer orders, optionally of one
// customer, and the card of one order with its two pages, their prints and
// text exports, and the order's scanned PDF.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::stock {

base::Value Bar_ord_lista();
base::Value bar_ordini_scheda();

// The scanned PDF of order `sglOrd` (15 characters, as stored) of `season`:
// sys_pdfOrd + season + "\" + sglOrd + "0001.PDF". Empty when the name would
// hold anything but letters, digits, blanks, "-" and "_" (no folder of its
// own, no climbing), which no scan is named with.
std::string orderPdfName(const std::string& season, const std::string& sglOrd);
// Opens it with the desktop's opener, as an argument vector; false, after
// the message "File ... non trovato.", when it does not exist.
bool openOrderPdf(const std::string& season, const std::string& sglOrd);

} // namespace kesmo::stock
