#pragma once
// The graphic layouts of the sales invoice and of the transport document.
// Each owns its print job (graphic_page.hpp): it chooses the printer, draws
// every page of the range into one document and ends it. Like the text
// layouts they print the figures of one valuation (DocumentSheet) and walk
// the range with forEachDocument.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "sales/prints/page_engine.hpp"

namespace sales::prints {

// "G": the table-style invoice. `cStampante` names the printer to use
// without the dialog (kPdfPrinterName: the PDF file of the job title
// Fattura_<year>_<number> or Fatture_<year>_<first>-<last>). With `email`
// every customer of the range gets a PDF of its own invoices only (the
// customer code appended to the title when the range holds several) and one
// mail; a customer without an address is told and not mailed. False when no
// printer was chosen.
bool pr43xxe(InvoiceRange& range, std::optional<std::string> cStampante, bool email);

// "W": the sequential invoice, each invoice from a new page, on the printer
// the print dialog chooses (nothing when cancelled).
void pr43wxe(InvoiceRange& range);

// "2": two copies of each invoice side by side on a landscape sheet, on the
// printer the print dialog chooses (nothing when cancelled).
void pr432xe(InvoiceRange& range);

// The selection of the transport-document print dialog.
struct DdtSelection {
    std::string annobol, num_bol;
    std::string przddt = "S";  // "S": prices, discounts and VAT codes
    std::string stlogo = " ";  // "S": the logo
    base::Date datax;          // pick-up date
    std::string orax;          // pick-up time as typed
};

// "W" of the transport document: sequential, on the printer the print
// dialog chooses; the footer with the carrier, goods and signatures after
// the rows.
void pr44wxe(const DdtSelection& sel);
// "G" of the transport document: table-style with the transport block on
// the last page, on the printer named by `cStampante` (kPdfPrinterName: the
// PDF file "DDT <year>_<number>") or the one the dialog chooses; with
// `email` the PDF is mailed to the party (told, not mailed, without an
// address). False when no printer was chosen or the document is missing.
bool pr44xxe(const DdtSelection& sel, std::optional<std::string> cStampante, bool email);


} // namespace sales::prints
