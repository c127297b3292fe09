#pragma once
// The menu programs of the due dates, the bank receipts and the bank current
// accounts by name.
namespace accounting {

// Registers pr494, pr495, pr4951, pr496xe, pr81 and pr82. Called from
// registerPrograms().
void registerDueDatePrograms();

} // namespace accounting
