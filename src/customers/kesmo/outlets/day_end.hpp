#pragma once
// The outlet's day end: every outlet row of SCONTRI not yet sent to head
// office written into the day file of the working date in the exchange
// folder (yyyymmdd + "." + outlet code + "R", one 127-character line and
// CR LF per row, in movement order) and marked sent ("X" in F_EXP).
//
// The file is written under a name beside it and renamed once whole, so a
// half-written file never blocks the next day end nor reaches head office;
// the rows are marked only after the rename. SCONTRI's file lock, held from
// the selection of the rows to their marking, is released on every return.
// Till receipt rows, which share the table, are never selected nor marked.
// From before the file is written until the rows are marked, a note in the
// exchange folder's "OLD" names the file and the rows: a day end that
// stopped in between (killed, the machine down) has its rows marked by the
// next day end or day start when its file got there, and left unmarked when
// it did not, so head office has every row once.
#include <string>

#include "platform/base/date.hpp"

namespace kesmo::outlets {

// The day file's name: yyyymmdd + "." + outlet + "R".
std::string dayFileName(const base::Date& day, const std::string& outlet);

// The day file's text of the outlet rows not yet sent, in tag NUMERO order
// (SCONTRI selected; its order, scope and record come back).
std::string dayFileText(const std::string& outlet);

// The marking a stopped day end left to do (see above). SCONTRI's file lock
// must be held by the caller.
void finishSending(const std::string& outlet);

// spc_fine_giorn: the menu program; true in every case.
bool spc_fine_giorn();

} // namespace kesmo::outlets
