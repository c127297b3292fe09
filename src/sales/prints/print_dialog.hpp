#pragma once
// What the print dialogs of transport documents, accompanying invoices and
// receipts share: the variables they hand to their layouts, the clock time
// they propose, the choice of the text printer and the pieces of their forms.
#include <string>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"

namespace table {
class WorkArea;
}

namespace sales::prints {

// The variables a dialog hands to its layouts, assigned without being
// declared: a variable the caller already holds is written (and keeps the
// dialog's value afterwards), any other lives while this object does.
class HandOver {
public:
    void set(std::string_view name, base::Value value);

private:
    macro::PrivateScope scope_;
};

// The clock time as hours, colon, minutes.
std::string clockHhMm();

// The terminal's text printer: sys_model "printer" and sys_prn "lpt1", then
// sel_prn of the user's terminal and controlla. False when the choice was
// refused or the printer is not ready (each says so itself).
bool chooseTextPrinter();

// The text of a character field of the current record ("" when the table
// lacks it).
std::string fieldText(const table::WorkArea& w, const char* name);

// The year and number (padded to 4 and 6) of the last document of the header
// table `table` in the order of its first tag (year + number), which the
// dialogs propose; blanks when the table is empty or cannot be opened. The
// table is current afterwards, on that record, its controlling order as it
// was (a screen's own order survives a print started from it).
struct DocumentKey {
    std::string year = std::string(4, ' '), number = std::string(6, ' ');
};
DocumentKey lastDocument(const char* table, const char* yearField, const char* numberField);

// The first rows of the transport and accompanying-invoice dialogs: the
// document's year (with its lookup) and number (filled with zeros) under
// "Anno" and "Numero" on row 2, the transport start date and time under
// "Data" and " Ora" on row 5, bound to `year`, `number`, datax and orax.
void documentFields(get::GetList& list, const char* year, const char* number);
// The Email box on `row` with its legend.
void emailField(get::GetList& list, int row);

// A label right-aligned to end at `end` on `row`; a text from `col`.
void label(int row, int end, const char* text);
void text(int row, int col, const char* text);

} // namespace sales::prints
