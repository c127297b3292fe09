#pragma once
// The article import from a workbook: one article of Q_ARTICO created or
// updated per row of the workbook's first sheet, with the price with VAT, the
// cost, the minimum billing and the discounts derived from fixed rules.
#include "platform/base/value.hpp"

namespace devices {
class WorkbookSheet;
}

namespace masters {

// excel_get: the cell at 1-based nRow and nCol as cType wants it. "N" of a
// number cell is its value. Otherwise an empty cell is the empty text, any
// other value first its text form (a number by its shortest plain digits,
// never an exponent, a logical "T" or "F"), in the table code page. Then "C"
// (and any type not listed) the text; "N" VAL of the text with every ","
// made "." (an empty cell 0); "D" CTOD of the text; "L" true unless the text
// is empty.
base::Value excel_get(const devices::WorkbookSheet& oXls, int nRow, int nCol, char cType = 'C');

// art_excel: asks for an .XLSX file in the program folder, opens Q_ARTICO
// exclusively and imports the first sheet from row 2 until the first row whose
// column A is empty (or Esc, polled once per row). Row 1 holds headings.
// True, also when the user cancels the file, the article file cannot be
// opened, or the user's level for the entry only lets them view (refused with
// "Privilegi insufficienti."). A workbook that cannot be read is told with
// what failed, and Q_ARTICO is closed again with nothing written.
bool art_excel();

} // namespace masters
