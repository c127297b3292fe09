#pragma once
// The print dialogs of quotes and orders: menu programs, and the print key
// of the quote and order entries.
namespace orders::prints {

// "Stampa Preventivi/Proforma": the quote of annopre + num_pre (proposed:
// the last quote header), as a quote or a proforma, on plain paper ("C") or
// in the graphic form ("G", with the signed confirmation and the mail).
// False when it was already running.
bool pr62();
// The validation of "Conferma firmata (S/N)": "S" opens the two text lines,
// anything else closes them and blanks them.
bool pr62_con_new();
// "Stampa ordini Clienti" and "Stampa ordini Fornitori": the order of
// annoord + ordine (annofor + ordfor), proposed from the last order row
// (last order header), with or without the company heading.
void pr64();
void pr95();

} // namespace orders::prints
