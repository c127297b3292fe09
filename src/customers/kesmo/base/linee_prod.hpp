#pragma once
// The production lines of the current season (KS_LINEE, scoped to sys_stag
// by the dispatcher): a key screen proposing the line last seen, a record
// screen editing the locked line in place.
namespace kesmo {

// Linee_prod: the screen; true. A new code is appended under the table's
// file lock after a second look (masters::openRecord), so two workstations
// creating one code at the same moment never both store it.
bool Linee_prod();

} // namespace kesmo
