#pragma once
// The customers' price lists LISTINI: the screen that keeps one customer's
// rows one article at a time or a whole statistical category at once, its
// print, and the price changes in bulk over articles or price lists.
#include <string>

#include "platform/base/value.hpp"

namespace masters {

// The variables the price-list screen shares with the category operation and
// the print it runs from F9.
struct PriceListVars {
    base::Value tipo{"C"};
    base::Value codice{std::string(8, ' ')};
    base::Value cod_art{std::string(20, ' ')};
    base::Value categor{std::string(3, ' ')};
};

// pr17: the menu program "Tabella Listini"; runs until the user leaves it.
void pr17();
// pr17categ: the three discounts written into a row of customer v.codice for
// every article of category v.categor (PgDn), or that customer's rows of the
// category deleted (PgUp, confirmed); nothing at a view-only level.
void pr17categ(PriceListVars& v);

// stampa17: the option form "Stampa Listino" and the text print of one
// customer's rows (optionally one category) to the terminal's printer. Clears
// v.codice and v.categor on starting, v.codice and v.cod_art after a print.
// False when already running or left with Esc; true after a print.
bool stampa17(PriceListVars& v);

// pr19: the menu program "Variazione Prezzi": a percentage applied to the net
// prices of a range of articles (of a category) or of price-list rows (of a
// customer), the prices with VAT recomputed. Refused at a view-only level;
// a percentage of -100 or less is refused. True.
bool pr19();

} // namespace masters
