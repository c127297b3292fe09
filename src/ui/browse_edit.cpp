#include "ui/table_browse.hpp"

namespace ui {

bool EditCellBrowse(TableBrowse&) { return true; }
bool EditRowBrowse(TableBrowse&) { return true; }

}  // namespace ui
