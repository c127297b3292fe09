#pragma once
// pr495 and pr4951: the customer and supplier schedules listed on the
// terminal's text printer, by document or by party, for a range of parties,
// due dates and one payment kind.
#include <string>

#include "platform/base/date.hpp"

namespace accounting {

// Which schedule: the customers' (with the document total and the paid and
// outstanding sums) or the suppliers'.
enum class ScheduleSide { Customers, Suppliers };

struct SchedulePrintFilter {
    bool byParty = false;                          // "CLIENTE  ": party code, then due date
    std::string tipo1 = "C", codice1 = std::string(8, ' ');
    std::string tipo2 = "C", codice2 = std::string(8, 'Z');
    base::Date datada, dataa;                      // due dates, both ends included
    std::string tipop = " ";                       // " " every kind, else "R", "B", "D", "C"
};

// The list, once the printer is chosen (sys_prn set). An Esc pending after a
// printed row ends the rows; the totals follow in every case.
void printSchedule(ScheduleSide side, const SchedulePrintFilter& f);

void pr495();
void pr4951();

} // namespace accounting
