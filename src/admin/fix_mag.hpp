#pragma once
// One-off repairs reached from the "Admin" menu or by name only.

namespace admin {

// FIXMAG: the form "Fix duplicati Mov. Mag." that repairs one movement number
// of Q_MOVMAG held by several movements: the first in index order (for equal
// keys the lowest record number) keeps it, every other gets a new number after
// the last of the year, from the last one backwards. Only NUM_MAG changes.
// Q_MOVMAG is opened exclusively first (with the retries of NetFunz) and stays
// so until the menu closes every table. False when that open was given up (no
// form), true otherwise.
bool FIXMAG();

// ERRORE: the test of the run-time error handler: selects a table no data file
// has, which raises a run-time error for the handler to report.
[[noreturn]] void ERRORE();

} // namespace admin
