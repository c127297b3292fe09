#pragma once
// The account cards: for every party or ledger account in a range of type and
// code, the journal rows posted to it in a date range, one a line, with a
// running balance and the account's debit, credit and balance totals, in
// condensed text on the terminal's printer.
//   pr34   "Schede di Sottoconto": rows by the registration date of their
//          entry (also run by F9 on the journal entry's key form);
//   pr34s  "Scadenze Contabili": the same keyed on the entry's due date.
// The rows of a run are collected in the user's own work table
// (work_table.hpp).

namespace accounting {

bool pr34();
bool pr34s();

} // namespace accounting
