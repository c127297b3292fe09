#pragma once
// What the packing-list screens share: field texts of a record, the rows of
// a site table, the near-shipment mark of the register, the close keys, and
// running a program of another group by name.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::packing {

// A text field of the current record as stored, "" for another type.
std::string fieldText(const table::WorkArea& w, const char* field);
double fieldNumber(const table::WorkArea& w, const char* field);

// The rows of a site table (sys_aStab, sys_aAspetto), each as its text
// elements ("" for the others); empty when unset.
std::vector<std::vector<std::string>> siteRows(const char* name);

// Whether an open list is due: no planned shipment date, or one earlier
// than a week after `today`.
bool shipmentDue(const table::WorkArea& header, const base::Date& today);

// Whether the field being left holds another value than when it got the
// focus (its post-block runs after the read has taken the edit in).
bool changedInField(const get::Get& g);

// Esc or the window's close box.
bool isEsc(int key);
// Confirm: PgDn, or the right-hand "OK" button.
bool isConfirm(int key);

// Runs the program `name` with `args` when a module has registered it, else
// says it is not available yet.
base::Value runProgram(const std::string& name, const std::vector<base::Value>& args = {});
// GStampa(routine, ...) when the print routine is there, else "not available".
void print(const std::string& routine, double device, double orientation, double colour, double fill, double size);

} // namespace kesmo::packing
