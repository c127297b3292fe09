#pragma once
// The firm's identity on the company record, and the folder linked to the
// general archive. Reached by name only.

namespace admin {

// config_ditta: the form "Configurazione Ditta" on the first record of
// Q_TABE01, locked (with NetFunz's retries) while the form is open: the name
// DES_DIT shown only; description DESCRIZ, address INDIR, town CITTA (the
// town lookup fills the province PR, never typed, and the postcode CAP),
// telephone TEL, fax FAX and e-mail EMAIL edited by users below level 3 and
// shown to the others. A field the table of an older data folder lacks is
// left out of the form. False when the record could not be locked (no form),
// else true.
bool config_ditta();

// gen_setfolder: a file chosen in the dialog "Scegli File" (opening at the
// stored folder) makes its folder, up to its last separator, the setting
// "GEN"/"genfolder" when it is at most 80 characters long; a longer one is
// refused and the setting kept. Cancelling changes nothing. True.
bool gen_setfolder();

} // namespace admin
