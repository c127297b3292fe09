#pragma once
// The invoices with withholding tax (pr492xe, "Stampa Fatture con Ritenuta")
// and the professionals' invoices (pr492xep, "Stampa Fatture Professionisti
// TOVQ"): a dialog of year, range, (withholding percentage) and form letter;
// "C" (any letter but "H") prints on plain paper through the terminal's
// printer, "H" writes the user's HTML page (html_pages.hpp) and closes the
// dialog. Both read the dialog's private annofat, num_fat, num_faz (and
// ritenu) and leave num_fat where the walk ended.
#include "sales/prints/page_engine.hpp"

namespace sales::prints {

void pr492xe();
void pr492xep();

// The plain-paper layouts, on the output the dialog's frame opened: the
// withholding-tax invoice (the grid of "C", the withholding on the taxable
// with the charges taken off the total), and the professionals' invoice
// (one page a 26 rows, totals of professionalTotals without charges).
void pr492xe_layout(InvoiceRange& range);
void pr492xep_layout(InvoiceRange& range, double ritenu);

// The walk over the range on the grid of "C" that both it and the
// withholding-tax invoice print: per invoice the plain-paper body with its
// rows, the VAT summary, `totals`, normal pitch, payment and notes; `lines`
// the invoice lines of each page. Nothing when the tables or the output do
// not open.
struct PlainInvoiceBlocks {
    void (*lines)(const DocumentSheet&, int pagx);
    void (*totals)(const DocumentSheet&);
};
void plainInvoices(InvoiceRange& range, const PlainInvoiceBlocks& blocks);

// The totals of a professionals' invoice: every row at its own rate; the
// zero-rate rows other than stamp duty are the fund's contribution, taxable,
// under the withholding and taxed at the rate of the fees (their VAT over
// their taxable); with `charges`, the bank and transport charges join the
// taxable at the customer's rates for them; stamp duty only in the amount to
// pay.
struct ProfessionalTotals {
    double fees = 0;          // the rows at a rate other than 0
    double taxable = 0;       // fees + contribution (+ charges)
    double vat = 0;
    double contribution = 0;  // the zero-rate rows other than "E15"
    double withholding = 0;   // (fees + contribution) x ritenu / 100
    double toPay = 0;         // taxable + vat - withholding + stamp duty
};
ProfessionalTotals professionalTotals(const DocumentSheet& s, double ritenu, bool charges);

} // namespace sales::prints
