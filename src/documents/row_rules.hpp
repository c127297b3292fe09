#pragma once
// The row rules of a document: the three calls a row browse runs on the rows
// of a document (its row-browse entry names them; the document subsystems
// register them by name and hand them their profile and the active document).
// They complete the row in place (the current record of the row table, held
// locked by the browse), never refuse a value, and redraw the running totals
// and, where they changed other cells, the whole browse. At a level of 3 or
// more they write nothing.
//
// The completion of an article row, when its article cell is left:
// description, second line, unit and commission always from the article; the
// price and discounts only while the row has no price, from the first source
// that has them: the customer's price-list entry (LISTINI) with a price, then
// the customer's own discounts with the article's price, then the article's
// price and discounts; the VAT code only while the row has none: the
// customer's, else the article's. A purchase document (RowPricing::Purchase)
// takes the article's cost instead, with the supplier's discounts when its
// first is set, else the article's purchase discounts (SCONTO3 to SCONTO5),
// (minimumCheck false: no minimum is checked).
#include <string>

namespace table {
class WorkArea;
}

namespace documents {

struct DocumentContext;
struct DocumentProfile;

// Insert call: the header's key, TIPOREG "A" and CAMBIO := ctx.cambio into the
// new blank row (before the browse numbers it). True.
bool rowInsert(const DocumentProfile& profile, const DocumentContext& ctx);

// Valid call: the rule of the column being left (the active field's name in
// lower case): "tiporeg" the pick list "Articolo"/"Commento" (a comment row's
// commission becomes 0); "cod_art" the completion above and the minimum
// invoiceable check, then, on profiles with per-row accounting and while the
// company posts to accounting and the causal is not a credit note ("NC"), the
// form "Contabilizzazione Riga" (revenue account and journal causal of the
// row; Esc puts the row back); "quantit" and "prezzo" the minimum check (and,
// on profiles so marked, the VAT code of a comment row whose price changed:
// the customer's for a price, blank for none); "sconto" at 0 clears all three
// discounts (a negative one is a surcharge, refused but on purchases). Every column but the description and the unit redraws
// the totals. True, but false for a discount cell out of range
// (rowDiscountAccepted; on purchase profiles the first discount may be
// negative, as on the supplier order it is imported from) and, on profiles so marked, for the row type whose
// pick list was left with Esc.
bool rowValid(const DocumentProfile& profile, const DocumentContext& ctx);

// Delete call: the totals redrawn without the deleted row; the row table is
// current again on the record it stood on. True.
bool rowDelete(const DocumentProfile& profile, const DocumentContext& ctx);

// The price and discounts an article row takes when it has no price.
struct RowPrice {
    double prezzo = 0, sconto = 0, sconto1 = 0, sconto2 = 0;
};
struct PriceSources {
    RowPrice list;      // the customer's price-list entry (zeros when none)
    RowPrice customer;  // the customer's discounts (its prezzo unused)
    RowPrice article;   // the article's price and discounts
};
RowPrice rowPrice(const PriceSources& s);
// The VAT code of a row without one: the customer's when it has one, else the article's.
std::string rowVatCode(const std::string& customer, const std::string& article);

// What a price that enters a row is converted into: the row's document's
// currency (its header's COD_VAL in capitals, the euro, blank or "EUR", as
// ""), the row's rate (CAMBIO, 0 counting as 1: the euro value of one unit,
// as inEuro takes it) and the decimals of the row's PREZZO.
struct RowCurrency {
    std::string currency;
    double rate = 1;
    int decimals = 4;
    // Of `row` (its CAMBIO and PREZZO) on a document whose header is `header`
    // (none: the euro).
    static RowCurrency of(const table::WorkArea* header, const table::WorkArea& row);
};

// A currency code as RowCurrency keeps it: trimmed, in capitals, the euro "".
std::string currencyCode(const std::string& cod_val);

// The price a row takes from the files: `price` is in `priceCurrency` (the
// article's list price and its cost are in euro, ""; a party's price list
// in the party's currency). A price in the row's currency is taken as it
// is; any other is made euro (at its currency's rate in VALUTE) and then
// converted at the row's rate to the row's decimals, the figure nearest
// whose one conversion (inEuro) gives back the euro price to the cent, so
// a stamp of 2.00 counts 2.00 euro in every currency.
double priceIntoRow(double price, const std::string& priceCurrency, const RowCurrency& row);

} // namespace documents
