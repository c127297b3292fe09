#pragma once
// The balances of the journal, one report with three settings, in condensed
// text on the terminal's printer:
//   pr35   "Situazione Contabile": every account with an 8-character code
//          that is not a memorandum account, with group and ledger total
//          lines, then apart with their total the movements no account line
//          shows (an account missing from the chart or coded otherwise than
//          ledger 2 / group 4 / account 8 characters, a row without sign),
//          the squaring total, the totals by nature and, for 2001, the
//          amounts in euro;
//   pr351  "Bilancio Conti d'ordine": the memorandum accounts alone;
//   pr352  "Bilancio Riclassificato": the accounts with a reclassification
//          code, in the order of that code, and the squaring total.
// Each sums the debit and credit rows of one year within a range of entry
// dates; they only read.
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace accounting {

bool pr35();
bool pr351();
bool pr352();

// The three reports by name.
enum class BalanceKind { Trial, Memorandum, Reclassified };

// What a balance is asked for: the dialog's values.
struct BalanceRequest {
    std::string year;           // the accounting year of the rows
    base::Date datada, dataal;  // the entry dates, both included
    bool zeroBalances = true;   // "Saldi a Zero": accounts of balance 0 printed too
    bool euro = false;          // printed amounts divided by 1936.27
};

// Prints the balance on the printer the user's terminal chooses. False when
// nothing was printed (no printer, or it is not ready). The tables are
// opened when they are not.
bool printBalance(BalanceKind kind, const BalanceRequest& r);

} // namespace accounting
