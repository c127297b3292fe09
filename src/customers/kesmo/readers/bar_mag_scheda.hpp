#pragma once
// The movement document card: the header of the document current in KS_T_MAG
// and its garments (KS_R_MAG scoped to it), the reader action and filters,
// the reader session on F10, the print on F9 and the text export on Alt+F9.
// The card holds the header's record lock while it is open and recomputes
// the stock of what its sessions moved when it closes.

#include <string>

namespace kesmo::readers {

// bar_mag_scheda: read-only ("(Sola Lettura)") when lEdit is false. False,
// with nothing opened, when there is no current document or its lock is not
// obtained.
bool bar_mag_scheda(bool lEdit = true);

// bar_mag_export: the document's garments, one line each ("SGL_ORD;COD_ART;
// DESCRIZ;TAGLIA;BARCODE" at their full widths, CR LF), written as the user's
// text print file and shown.
bool bar_mag_export();

// The text of that export for the rows in KS_R_MAG's current scope.
std::string exportText();

} // namespace kesmo::readers
