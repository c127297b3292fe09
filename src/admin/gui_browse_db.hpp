#pragma once
// A table browse laid out in pixels, without columns: the agenda's list.
#include <array>

namespace window {
class Window;
}
namespace ui {
class TableBrowse;
}

namespace admin {

// GuiBrowseDB: a browse of the currently selected table in oParent (nullptr:
// the current form), its lower-left corner at aPos pixels from the parent's
// lower-left corner and aSize {width, height} pixels. The caller adds the
// columns. DEF_BROWSE_PP colours, font and row height; a cursor on the whole
// row; rows in the table's controlling order, never counted; the scroll bar
// in percent of the order; Enter or a double click on a row posts F10.
// nullptr without a table or a parent.
ui::TableBrowse* GuiBrowseDB(window::Window* oParent, std::array<double, 2> aPos, std::array<double, 2> aSize);

} // namespace admin
