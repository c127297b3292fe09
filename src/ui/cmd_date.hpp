#pragma once
// The date picker of date fields, and the holiday tables it reads.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/value.hpp"

namespace ui {

// Opens on Alt+Down (the last event) under the active field; true when a date
// other than the edited one was confirmed and written, false when cancelled or
// confirmed unchanged (the edit is then undone). Not on Alt+Down: true at once.
bool CmdDate();

// G_Pasqua(anno): the Monday after Easter Sunday as "dd/mm" (day and month
// with leading zeros and a slash, whatever the date format), by Gauss's rule
// with the constants of the years 1900 to 2099, used for every year.
std::string G_Pasqua(int anno);

// sys_aFeste: the public holiday list the start-up declares, texts of a day
// and a month ("dd/mm"); the first is the place of the movable holiday, which
// every calendar overwrites with G_Pasqua of the year it shows. Calendars work
// on this list itself, so a day a program adds to it is marked as well. In a
// process whose start-up never declared it, a list of the same days of its
// own stands in.
base::Array& sysAFeste();
// Whether `d` is a day of the holiday list. Each entry is read as a day and a
// month (two numbers, whatever separates them), so an entry matches under
// either date format. Sundays are not in the list.
bool isHoliday(base::Date d);
// "dd/mm" of a date.
std::string dayMonth(base::Date d);

// sys_aMesi, sys_aGiorni: the month names and the weekday abbreviations
// (Monday first) of the public lists, or the start-up's own without them.
std::vector<std::string> sysAMesi();
std::vector<std::string> sysAGiorni();

} // namespace ui
