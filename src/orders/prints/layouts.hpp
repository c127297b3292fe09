#pragma once
// The plain-paper prints of quotes, customer orders and supplier orders.
//
// Each reads the document through the document prints' SheetReader (header,
// party, payment term, rows with the rates of their VAT codes) and prints it
// on the text printer the dialog has chosen and checked. The VAT lines are
// those of the codes the rows use, whatever their rate, and the totals count
// every row: no row falls out of the summary because its rate is not one of
// a fixed list.
#include <string>
#include <vector>

#include "documents/document_sheet.hpp"

namespace orders::prints {

// How a print values a row: quantity x price (or the price alone without a
// quantity), rounded to rowDecimals (-1 not rounded), less the discounts in
// cascade, each rounded to discountDecimals.
struct RowAmount {
    bool priceAlone;
    int rowDecimals;
    int discountDecimals;
};
inline constexpr RowAmount kOrderAmounts{false, -1, 2};       // 0 without a quantity
inline constexpr RowAmount kPlainQuoteAmounts{true, 2, 2};
inline constexpr RowAmount kGraphicQuoteAmounts{true, 4, 4};
inline constexpr RowAmount kGraphicOrderAmounts{true, 2, 2};
struct CodeTotal {
    std::string cod_iva;
    double ali_iva = 0;
    double base = 0;
    double vat() const { return documents::vatUnrounded(base, ali_iva); }
};
struct Valuation {
    std::vector<double> amounts;   // per row of the sheet, after the discounts
    std::vector<CodeTotal> rates;  // the codes with a rate and an amount, highest rate first
    std::vector<CodeTotal> codes;  // every code the rows use, in code order (rate 0 and "E15" too)
    double tot00 = 0;   // rows at rate 0 other than "E15"
    double tot99 = 0;   // rows of code "E15"
    double scotot = 0;  // the discounts taken off
    double taxable() const;  // the rate lines' amounts, to the cent
    double vat() const;      // their VAT, summed unrounded and rounded once
    double taxableRaw() const;  // the same, not rounded
    double vatRaw() const;
};
// The discounts cascade, each to the cent on what the one before left, and
// only when the first of them is set (as the order and quote screens sum them).
Valuation valuate(const documents::page::DocumentSheet& s, RowAmount how);

// The plain quote of annopre + num_pre as cTipoDoc ("Preventivo" or
// "Proforma"), with its own job frame: output opened, pages, form feed,
// output closed.
void pr62C();
// The plain customer order of annoord + ordine, the company heading unless
// stampsn is "N"; the caller closes the job. "Ordine non trovato" when missing.
void pr64c();
// The plain supplier order of annofor + ordfor, likewise.
void pr95c();

} // namespace orders::prints
