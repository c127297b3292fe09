#pragma once
// The journal lists: each entry on one line with its rows beneath it, in
// condensed text on the terminal's printer.
//   pr33      "Lista Primanota": the entries of one year in a number range and
//             a registration-date range, in number order; closes with the
//             balance (debit minus credit) of the rows listed.
//   pr33scad  "Lista Scadenze": the entries whose due date lies in a range, in
//             journal order; closes with the debit and credit totals and
//             credit minus debit.
// Both only read (no lock, no log line) and show their dialog again after
// each print; Esc or the window's close ends them.
namespace accounting {

bool pr33();
bool pr33scad();

} // namespace accounting
