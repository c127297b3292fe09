#pragma once
// The text layouts of the sales invoice, one per print-form letter of the
// invoice print dialog. Each prints the invoices of `range` (year annofat,
// numbers num_fat to num_faz, a number without invoice skipped), each from a
// new page, on the printer output that the dialog's frame has chosen and
// checked (sel_prn, controlla, StincON before; PrnEject, PrintOff and the
// output closed after): the layout opens the output on sys_prn, resets the
// page state and leaves the output open. num_fat ends as num_faz.
//
// Every layout prints the figures of one valuation (DocumentSheet): the row
// amounts, the discounts, the totals by VAT code, the charges and the totals
// are those of the stored invoice; what differs is the grid, the labels and
// which figures a form has room for.
#include "sales/prints/page_engine.hpp"

namespace sales::prints {

// "C", plain paper: company heading with rules, customer box, ruled rows in
// condensed pitch, due dates, VAT summary by code, totals with withholding,
// payment and notes.
void pr43bxe(InvoiceRange& range);
// "E", plain paper in euro from amounts stored in lire (divided by 1936.27).
void pr43e(InvoiceRange& range);
// "L", stationery with its own captions: values only, the carrier, the
// packaging note, the VAT codes as marks on the totals line.
void pr43l(InvoiceRange& range);
// "B", the continuous pre-printed invoice form.
void pr43axe(InvoiceRange& range);
// "U", the single pre-printed invoice form.
void pr43uxe(InvoiceRange& range);
// "V", plain paper with the article table of 20-character codes.
void pr43v(InvoiceRange& range);
// The invoice on the invoice-receipt form (the layout of pr4911): rows with
// VAT-inclusive amounts, the VAT summary, the totals.
void pr4911_layout(InvoiceRange& range);

} // namespace sales::prints
