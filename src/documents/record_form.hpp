#pragma once
// The small forms of the header and row rules: a modal form over the current
// record of the document's header or row table, its inputs bound to the
// record's fields, with the bottom button bar holding "ok" and "exit".
#include <string>
#include <vector>

#include "masters/master_table.hpp"

namespace documents {

// Esc, or the form's window closed.
bool escaped(int key);

// Opens the form `title` of rows x cols at `position` ("M" top left of the
// calling window, "C" centred), places `inputs` on the current record of
// table `alias`, reads it with the plain read and closes it. The table is
// current again on return. The key the read ended with.
int recordForm(const std::string& alias, const std::string& title, int rows, int cols, const char* position,
               const std::vector<masters::RecordInput>& inputs);

// The same, and on Esc the record goes back to what it was when the form
// opened. Whether the form was confirmed.
bool recordFormKeeping(const std::string& alias, const std::string& title, int rows, int cols, const char* position,
                       const std::vector<masters::RecordInput>& inputs);

} // namespace documents
