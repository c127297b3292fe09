#pragma once
// The helpers every document screen shares around its rows: the warning for a
// row worth less than its article's minimum invoiceable amount, the F4 lookup
// switch, and the two row detail dialogs of F6 and Ctrl+F6. Each works on the
// current table and record (the row under the row browse's cursor, which the
// browse holds locked) and on the active input field.
namespace documents {

// prcomm_minfatt: for an article row (TIPOREG "A") of a quantity other than 0
// whose value QUANTIT x PREZZO is below its article's MINFATT (Q_ARTICO, tag 1;
// a missing article counts as 0), the box "Min. Fatt." with the minimum and
// the row's value cut to 2 decimals. The current table is current again on
// return. Always true: a warning, never a refusal.
bool prcomm_minfatt();

// The discount cells of a row grid (the active field SCONTO, SCONTO1 or
// SCONTO2): whether the value typed is a percentage from 0 to 100, told in the
// box "Percentuale" when not. `markup`: the first discount may be negative, a
// surcharge. Any other field passes. The valid call of every row grid runs it
// first and refuses the cell with it.
bool rowDiscountAccepted(bool markup = false);

// prcomm_F4CliArt: the F4 handler of document and list forms: the article
// finder (FineArt2) when the active field's variable name contains "COD_ART",
// the party finder (finecli, party kind from the private variable tipo) when
// it contains "CODICE", else nothing. Both are called by name. True.
bool prcomm_F4CliArt();

// prcomm_R_F6: F6 on a document row. On the description column the form
// "Note su righe" with the second description line and the note, and for the
// rows of invoices, transport documents and purchase invoices also the serial
// numbers, the commission and the exchange rate; on the quantity column of a
// transport-document row, when the company's VETRAI is "S" (the active
// document's, else the private variable vetrai), the surface calculation
// "Calcolo Superfici", which sets the quantity from base, height and pieces.
// Esc in a form puts the row back as it was before F6. False, doing nothing,
// when it is running already, when no field is active, or on a table of no
// document row; true otherwise (another column: nothing is opened). F6 and
// Ctrl+F6 are unbound while it runs.
bool prcomm_R_F6();

// prcomm_R_CTRLF6: Ctrl+F6 on the description column of an invoice,
// transport-document, quote or purchase-invoice row: the form "Note su righe"
// with the description and the eight note lines, read with the confirm mode
// off (typing past the end of a line goes on to the next); afterwards the
// confirm mode is set from sys_confirm. Esc puts the row back. Refusals and
// bindings as prcomm_R_F6.
bool prcomm_R_CTRLF6();

// The surface calculation of F6: each side (in hundredths, as entered) raised
// to the next multiple of 4, the area of one piece divided by 10000 and
// rounded to 2 decimals, times the pieces.
struct Surface {
    long misx = 0, misy = 0;
    double quantit = 0;
};
Surface surfaceOf(double misbase, double misalte, double misqta);

} // namespace documents
