#pragma once
// etichette: the production label job. One form keeps the header of a label
// run (disposition, year, drop, total, notes) and the job list KS_ETI_R,
// held exclusively while the form is open; its buttons start the label
// tables' screens, the fur matching list and the import, and PgDn prints the
// job through GStampa("etich_stampa", ...).
//
// The job values are private variables of etichette, read and changed by the
// programs it starts: cDispo, cAnno, cDrp_ext, cNote1, cNote2, nEtichMax,
// nEtichUsed, nEtichLeft, aDrop, aTaglie, aEtichLing, aLingArray. The status
// text and the list's browse are reached through jobStatus()/jobBrowse().
#include <string>

#include "customers/labels/job_screen.hpp"

namespace labels {

bool etichette();

// The row callbacks of the job browse ("ks_etichette"): the post-validation
// of the active cell, the new row (copies the one before, QTA 1, PROGRESS
// continuing), the deleted row.
bool etich_r_v();
bool etich_r_ins();
bool etich_r_del();
// nEtichUsed := the sum of QTA over the rows of the selected job table;
// nEtichLeft := nEtichMax - nEtichUsed; the status text shown. True.
bool etich_r_calc();
// Renumbers PROGRESS from the current row of the selected job table to the
// end: each row starts where the one before ends (at most 999), but the
// current row keeps a number the user raised above that. The row stays. True.
bool etich_r_progress();
// Post-validation of the drop field: its pick list, then the sizes of the
// chosen drop.
bool etich_drop_v();

} // namespace labels
