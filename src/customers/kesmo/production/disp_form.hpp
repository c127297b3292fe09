#pragma once
// The form both per-disposition requirements show: the disposition field,
// whose check works the report out, the read-only report area, and F9 (or
// "stampa") printing the report while the form is read.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace get {
class Get;
}
namespace window {
class Mle;
}

namespace kesmo::production {

struct DispForm {
    base::Value xDisp{std::string(4, ' ')};
    std::string cMemo;
    window::Mle* oMemo = nullptr;
};

// What the check of the field does once the number has been written back:
// work `form.cMemo` out for disposition `disp` (never four blanks).
using DispCalculation = std::function<void(DispForm& form, const std::string& disp)>;

// The check of the disposition field: an unchanged field shows the last
// report again; a blank number empties the report; any other number is
// right-aligned in the field and calculated. Always true.
bool dispositionValid(DispForm& form, get::Get& field, const DispCalculation& calc);

struct DispPrint {
    const char* routine;
    int orientation;
    int size;
};

// Opens the tables (each on order 1, at its top) and the form, reads it
// until the user leaves, closes the form. `help` and `info` may be empty.
void dispositionForm(DispForm& form, const std::vector<const char*>& tables, const std::string& help,
                     const std::string& info, const DispCalculation& calc, const DispPrint& print);

} // namespace kesmo::production
