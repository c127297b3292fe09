#pragma once
// pr494: the customer schedule Q_SCARIG looked through with a filter, and the
// bank account, paid mark, issued mark and amount of one row corrected.
#include <string>

#include "platform/base/date.hpp"
#include "shell/intent_record.hpp"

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
// opened (or its record now holds another row) nothing is written and the
// user is told; otherwise the row's
// invoice (kind "FT") is locked, stamped and given the paid mark its rows
// give with this row's values (documents::paidMark, as the payment of open
// items marks it), then the four values written before the invoice's lock
// goes. The two writes stand whole or are finished: the change is recorded
// (kRowChangeProgram) before the first, and under both locks a change another
// workstation left half-way over them is finished before the row is read
// again.
// Level 3 or more shows the form read-only. Q_SCARIG is current.
void pr494_ed(ui::TableBrowse& browse);

// A change of a due row cut short between the invoice's write and the row's:
// its record names the row (its record, the bytes it held before and the four
// values written) and the invoice (its record and its year + number). The
// next start, or the next change of that row or invoice, gives the invoice
// the paid mark its rows now give (documents::paidMark, read under the
// invoice's lock, the time stamp renewed when the mark changes), whether or
// not the row took the change, and tells the user which (or that it was
// changed since). The mark is derived from the rows, so finishing is
// sound whatever another workstation did to them since. False (nothing
// changed) when the invoice is held elsewhere. Registered as the recovery of
// the records of kRowChangeProgram.
inline constexpr const char* kRowChangeProgram = "pr494_ed";
shell::IntentLineRules rowChangeLines();
bool finishRowChange(const shell::IntentLines& lines, const std::string& host, bool tell);

// pr494: the menu program "Manutenzione scadenziario clienti".
void pr494();

} // namespace accounting
