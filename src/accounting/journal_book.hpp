#pragma once
// The journal book (pr36, "Libro Giornale"): every journal entry registered
// in a date range, in order of registration date and within a date of year
// and number, with a progressive entry number from the one given; for each
// of its rows the account with its name, side and amount, the document and
// the VAT protocol, the entry's note under each row. Each page closes with
// its own totals and the print ends with the grand totals, condensed on the
// terminal's printer. Entries of every journal year registered in the range
// are printed, each with its own rows. The rows are sorted in the user's
// work table (work_table.hpp); nothing else is written.

namespace accounting {

bool pr36();

} // namespace accounting
