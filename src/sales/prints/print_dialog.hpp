#pragma once
// What the print dialogs of transport documents, accompanying invoices and
// receipts share: the variables they hand to their layouts, the clock time
// they propose, the choice of the text printer and the pieces of their forms.
#include <string>
#include <string_view>

#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"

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

// A label right-aligned to end at `end` on `row`; a text from `col`.
void label(int row, int end, const char* text);
void text(int row, int col, const char* text);

} // namespace sales::prints
