#pragma once
// The HTML list of the current work area: what a list print writes when its
// printer is the HTML target.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// TransFld: the cells of the current record, one "<TD>...</TD>" per column
// expression (a field name, or any expression of the work area): texts as they
// are, numbers right-aligned in their field's width (or the default width), "S" /
// "N" for logicals, dates in the date format; HTML-special characters escaped.
std::string TransFld(const std::vector<std::string>& aFields);

// dbf2htm: writes the visible records of the current work area, from its top in
// its controlling order (filter and scope honoured), as one HTML page to `out`
// (default "STAMPA.HTM", overwritten), in UTF-8 with the character set declared.
// Title default "Elenco archivio " + alias [+ " ordinato per " + index key]
// [+ " filtrato per " + filter]; columns default every field, headings default
// the column expressions. The record pointer ends at the end of file. Returns
// false when no table is selected or the page cannot be written, else true.
bool dbf2htm(std::optional<std::string_view> out = {}, std::optional<std::string_view> titolo = {},
             std::optional<std::vector<std::string>> aFields = {},
             std::optional<std::vector<std::string>> aHeads = {});

} // namespace ui
