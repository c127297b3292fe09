#pragma once
// The graphic prints of quotes: the table-style quote on the document-page
// engine of the graphic invoices (print job, cells, boxes, logo, row-table
// pages, mail hand-off).
#include <optional>
#include <string>

namespace orders::prints {

// The quote of annopre + num_pre as cTipoDoc on the printer named (the print
// dialog when none): logo or company heading, customer and destination
// boxes, the title box with the page, the row table, and on the last page
// the details, the VAT summary of the codes used with the totals, and with
// conferma "S" the signature boxes with testo1 and testo2. With xemail "X"
// it writes the PDF of the job title (cTipoDoc + " " + year + "_" + number)
// and mails it to the customer when the file is there. False when no
// printer was chosen or the quote is missing.
bool pr62xxe(std::optional<std::string> printer);

// The page-framed quote of annopre + num_pre on the printer the print dialog
// chooses (offered by no dialog; run by name): underscore rules and drawn
// bars, rows drawn as read with a new page after the row that ends past row
// 72, the closing block of VAT summary, totals and confirmation lines on the
// page of the last row. False when no printer was chosen.
bool pr62w();

} // namespace orders::prints

namespace orders::prints {

// The customer order of annoord + ordine (pr64w) and the supplier order of
// annofor + ordfor (pr95w) as a drawn page on the printer the print dialog
// chooses: heading or logo, the party and destination boxes, the title box
// with causal and page, the ruled row table with due dates, and after the
// last row the notes, the VAT summary of the codes used with the totals, and
// the payment and bank box. A missing order is told and nothing printed.
void pr64w();
void pr95w();

} // namespace orders::prints
