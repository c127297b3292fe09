#pragma once
// The menu programs of the master tables and their list prints. Each screen
// runs the master-table pattern (master_table.hpp) over its table's profile;
// each list print works on the current work area, which its screen leaves on
// the table in index order 1.
#include "masters/master_table.hpp"

namespace masters {

// VAT codes Q_TABE03.
TableProfile vatProfile();
ListProfile vatListProfile();
bool pr12();
bool pr12_st();

} // namespace masters
