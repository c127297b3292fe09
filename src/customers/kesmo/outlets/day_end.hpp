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
#include <string>

#include "platform/base/date.hpp"

namespace kesmo::outlets {

// The day file's name: yyyymmdd + "." + outlet + "R".
std::string dayFileName(const base::Date& day, const std::string& outlet);

// The day file's text of the outlet rows not yet sent, in tag NUMERO order
// (SCONTRI selected; its order, scope and record come back).
std::string dayFileText(const std::string& outlet);

// spc_fine_giorn: the menu program; true in every case.
bool spc_fine_giorn();

} // namespace kesmo::outlets
