#pragma once
// pr4911, the menu program "Stampa Fatture Rice~vute Fiscali": the form
// "Stampa fattura ricevuta fiscale" asks for the year and the first and last
// invoice number (defaults: the last invoice of Q_FATTUR, up to 999999) and
// prints the invoices of that range on the invoice-receipt form through the
// terminal's text printer, as often as the user confirms; Esc (or the close
// box) leaves it. Reads only; the tables stay open for the menu to close.
namespace sales::prints {

void pr4911();

} // namespace sales::prints
