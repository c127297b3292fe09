#pragma once
// A copy of a workbook in the zipped XML layout (.xlsx) with rows of values
// written into its first sheet, the way a user fills a template by hand: the
// first data row takes the first row of values, a row is inserted below it
// for each further row (formatted as the first data row, the rows below
// moving down), and the template's row just below the first data row, a
// placeholder, is removed at the end. Every other part of the package is
// copied as it is.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace devices {

// Writes `out` from the workbook `templ` with `rows` written from sheet row
// `first` on (row x of the values at sheet row first + x - 1, one value per
// column from column A; rows may differ in length). Template rows before
// `first` stay; the template's row first + 1 is removed; its later rows move
// down by rows.size() - 2 (below the data). Texts are in the table code
// page; numbers are written as numbers, logicals as logicals, dates as
// dates (a date format added to the workbook's styles), NIL leaves the cell
// without a value. A cell written keeps the template's format. Merged
// ranges move with their rows; formulas are left as they are.
//
// `perRow(x)` is told before row x (from 1) is written. `out` appears whole
// or not at all (written beside it and renamed). "" on success, else what
// failed, in Italian ("modulo non leggibile: ...").
std::string fillTemplate(const std::string& templ, const std::string& out,
                         const std::vector<std::vector<base::Value>>& rows, int first = 3,
                         const std::function<void(int)>& perRow = {});

// The same copy with the values written into the cells where they stand:
// row x of the values at sheet row first + x - 1, from column A, no row
// inserted, moved or removed; NIL leaves the template's cell as it is. For
// templates whose formulas and charts point at fixed cells.
std::string fillCells(const std::string& templ, const std::string& out,
                      const std::vector<std::vector<base::Value>>& rows, int first,
                      const std::function<void(int)>& perRow = {});

} // namespace devices
