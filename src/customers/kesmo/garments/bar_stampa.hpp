#pragma once
// The garment labels: one label a page on the default printer, for every
// garment of the release current in KS_T_BAR (which is then marked printed,
// FLAG_ST "X") or for the garment current in KS_R_BAR. A label carries the
// barcode as Code 39 bars, model, fabric, colour, accessory, ERP order,
// release, customer, drop, label code, the sizes of the five size nations,
// the EAN-13 bars of the variant for recent seasons, "= ANNULLATO =" on a
// cancelled garment, and the price line chosen in "Opzioni Stampa".
#include <string>
#include <string_view>

namespace kesmo {

// bar_stampa(lTutto): true after printing and when the options dialog is
// left with Esc; false when the single label is an accessory's, the release
// cannot be locked, there is no current garment or the print does not open.
// KS_R_BAR's order and record and the selected area come back as they were.
bool bar_stampa(bool lTutto = true);
// The print routines run by GStampa from the release list and card.
bool st_barcode_l();
bool st_barcode_s();

// Whether a garment gets an EAN-13 code: not cancelled, season year 16 or
// later but not "S16", colour (characters 12-13 of the article) not "99".
bool garmentHasEan(std::string_view status, std::string_view stag, std::string_view codArt);

// The outlet price of a retail price with a customer discount: rounded to a
// whole number, halves away from zero.
double outletPrice(double price, double discount);

// The four price line options, 20 characters each.
inline constexpr std::string_view kPriceStandard = "DEF - STANDARD (DEF)";
inline constexpr std::string_view kPriceNone = "NNN - SENZA PREZZI  ";
inline constexpr std::string_view kPriceFull = "FUL - FULL PRICE    ";
inline constexpr std::string_view kPriceOutlet = "SPC - SPACCI/OUTLET ";

} // namespace kesmo
