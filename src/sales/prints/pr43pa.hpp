#pragma once
// pr43PA, the menu program "Stampa Fatture PA (XML)": the form "Fattura
// Elettronica" proposes the last invoice and asks for the contract and
// payment data; on confirmation (PgDn) it checks the invoice, its customer
// and the company record, writes the electronic invoice (fattura_pa.hpp) into
// the folder FATT_PA of the data folder and stores the file's progressive in
// the invoice's PA_NUM; Esc leaves without writing. The amount to pay it
// proposes is what the customer pays (documents::DocumentTotals::due), under
// split payment ("SCISS.PAG") less the VAT the public body pays to the State,
// proposed anew when the mode is chosen. The firm's VAT number, which names the
// file, is refused unless it is one (11 digits; letters and digits abroad).
//
// The progressive is reserved under the invoice table's file lock, so two
// workstations never give one number to two invoices: a number another
// invoice carries is refused with the next free one proposed, and a file of
// the same name is replaced only when the user says so. The file appears
// whole or not at all.
namespace sales::prints {

// False when Q_FATTUR holds no invoice ("Non vi sono fatture in archivio."),
// else true when the form closes.
bool pr43PA();

} // namespace sales::prints
