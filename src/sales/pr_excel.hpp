#pragma once
// The spreadsheet export of rows: a copy of a workbook template filled from
// its row 3 and opened with the desktop's opener for the user.
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace sales {

// pr_excel(cXls, aDatiC): the template XLS\<cXls>.xlsx of the data folder
// (any letter case) copied to the user's workbook FILE<sys_utnr>.xlsx of the
// data folder (overwriting it), the rows of aDatiC written into its first
// sheet from row 3 (a row inserted for each further row, the template's row
// 4 removed), and the workbook opened. The progress window "Esportazione
// Excel" shows "RIGA " and the row every 10 rows, then "Salvataggio...".
// False with a box titled "Esportazione Excel": "Manca il modulo " and the
// template's file name when it is missing; "Excel non e' istallato." when
// there is no program to open the workbook with (both before anything is
// written); what failed when the workbook cannot be written. True when the
// workbook was written and opened.
bool pr_excel(std::string_view cXls, const std::vector<std::vector<base::Value>>& aDatiC);

} // namespace sales
