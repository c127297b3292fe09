#include "ui/match_list.hpp"

#include "ui/table_browse.hpp"

namespace ui {

bool MatchIns(int, TableBrowse*) { return false; }

}  // namespace ui
