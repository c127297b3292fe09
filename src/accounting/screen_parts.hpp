#pragma once
// What the due-date and bank screens share: typed reads of a record's fields,
// the filter variables read back, and the placing of a labelled field.
#include <string>
#include <string_view>
#include <vector>

#include "accounting/journal_print.hpp"
#include "platform/base/date.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace accounting {

// A field of the current record: its text (blank for another type or a field
// the table lacks), its number (0) or its date (empty).
std::string textField(const table::WorkArea& w, std::string_view name);
double numberField(const table::WorkArea& w, std::string_view name);
base::Date dateField(const table::WorkArea& w, std::string_view name);

// A private text variable of the running program padded or cut to `width`
// (the dates through dateVar of journal_print.hpp).
std::string textVar(const std::string& name, int width);

// A label right-aligned to end at `labelEnd` on `row`, then the field of the
// variable `var` right after it (one column on).
get::Get& labelled(get::GetList& list, int row, int labelEnd, const std::string& label, const std::string& var,
                   const std::string& picture = {}, get::GetBlock valid = {});
// The field of `var` on the row of the last field, `gap` columns after it.
get::Get& after(get::GetList& list, int gap, const std::string& var, const std::string& picture = {});
// The pick list of `choices` as the field's check on leaving.
void pickList(get::GetList& list, std::vector<std::string> choices);

// The key that ended a read, the close box counting as Esc.
int endKey(int key);

// A total printed without a picture: two decimals in 13 characters with a
// decimal point, the print engine's form of an amount.
std::string plainAmount(double v);

// dd/mm/yyyy, ten blanks for the empty date (the print engine's date form).
std::string printDate(base::Date d);

} // namespace accounting
