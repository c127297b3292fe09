#pragma once
// The browse of the requirements (pr91) over COMPROD, view only, on the
// current form from row 5: codes and suppliers frozen, the monthly columns
// headed by the months of the window from its start month, arrivals in pink
// and commitments in red, and a component's code in pink when it consumes
// more than its stock.
#include "platform/get/get.hpp"
#include "production/programs.hpp"

namespace ui {
class TableBrowse;
}

namespace production {

// Places the browse and joins it to `list`; nullptr when COMPROD is not open.
ui::TableBrowse* requirementsBrowse(get::GetList& list, const RequirementWindow& win);

} // namespace production
