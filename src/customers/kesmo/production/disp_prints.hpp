#pragma once
// The prints of the two per-disposition requirements, run by name through
// GStampa from their forms: the report as last calculated, in the
// fixed-pitch font under a page heading. Neither reads a table.
#include "platform/base/value.hpp"

namespace kesmo::production {

// The table part framed, a vertical line at every column separator and a
// pale band behind every other line. True after printing or with nothing to
// print ("Nulla da stampare."); false when the print does not open.
base::Value fabb_disp_st();

// The older report under the size labels, a pale band behind every even row
// of a page.
base::Value fabb_disp_st_old();

} // namespace kesmo::production
