#pragma once
// pr494: the customer schedule Q_SCARIG looked through with a filter, and the
// bank account, paid mark, issued mark and amount of one row corrected.
#include <string>

#include "platform/base/date.hpp"

namespace ui {
class TableBrowse;
}

namespace accounting {

// The filter band's values.
struct ScheduleFilter {
    std::string tipop = " ";    // " " every kind
    std::string pagati = " ";   // " " every row, "S" paid, anything else unpaid ("N" or blank)
    base::Date datada, dataa;   // document dates, both ends included
    // Whether the current row of Q_SCARIG passes.
    bool passes() const;
};

// Installs the filter on Q_SCARIG (selected) and goes to its top.
void installScheduleFilter(const ScheduleFilter& f);

// pr494_ed: the edit form of the row the browse stands on. On confirm, with
// the user's level below 3 and a value changed, the row is locked and read
// again: when another workstation changed or removed it since the form
// opened nothing is written and the user is told; otherwise the row's
// invoice (kind "FT") is locked, stamped and given the paid mark its rows
// give with this row's values (documents::paidMark, as the payment of open
// items marks it), then the four values written before the invoice's lock
// goes.
// Level 3 or more shows the form read-only. Q_SCARIG is current.
void pr494_ed(ui::TableBrowse& browse);

// pr494: the menu program "Manutenzione scadenziario clienti".
void pr494();

} // namespace accounting
