#pragma once
// Three small tools of the test menu: the de-duplication of cutting-marker
// placements, the description refresh of till rows and the check-box browse
// trial over the user's work table.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::repair {

// undupl_piazz: after a Yes, keeps of the placements sharing a code the one
// stored last (last in index order) and deletes the others, each under its
// record lock and with a line in the activity log; the deleted ones are
// listed (code, 20, and date of last change, dd/mm/yyyy) in the user's text
// print file, shown. A refused lock ends the walk. True (No: nothing done).
base::Value undupl_piazz();
// The list undupl_piazz writes, without the question nor the viewer; every
// table is closed afterwards.
std::string removeDuplicatePlacements();

// FIX_DESCRIZ: the empty descriptions of till rows filled from the article
// master, under the till table's file lock ("SCONTRI OCCUPATO!" when it is
// held elsewhere: false); "fatto" at the end, true.
base::Value FIX_DESCRIZ();

// checkbrowse: the user's work table "TmpSt" + user number in a marking
// browse; a missing table is told and nothing else happens. True.
base::Value checkbrowse();

} // namespace kesmo::repair
