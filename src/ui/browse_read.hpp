#pragma once
// The browse and the advanced search as parts of a form's read (the input
// engine's field list). Kept apart from table_browse.hpp and match_list.hpp so
// that code which only shows browses needs none of the input engine.
#include <string>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace ui {

class TableBrowse;

// GetBrowse: builds the browse (as makeTableBrowse) and appends to `list` its
// field "GETBROWSE" at (r0 + 1, c0 + 1), under the browse: entering it gives
// the browse the keyboard (BrowseIN), leaving it takes it back (BrowseOUT).
// While the field is active the browse's keys move its cursor and go to its
// key handler; Esc, Tab and Shift+Tab end the field.
TableBrowse* GetBrowse(get::GetList& list, const base::Value& r0, const base::Value& c0, const base::Value& r1,
                       const base::Value& c1, const base::Value& cNomeTab, const base::Value& cEditType);

// AvanzValid: the post-validation of the two search fields (`list`): the field
// name is chosen from aCampi; a changed field sets the word filter (or clears
// it for an empty word), and the browse goes to its top.
bool AvanzValid(get::GetList& list, TableBrowse* oBrowse, const std::vector<std::string>& aCampi);

} // namespace ui
