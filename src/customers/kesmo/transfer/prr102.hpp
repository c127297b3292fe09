#pragma once
// prR102: the article table of the accounting ERP's test company, browsed
// read-only; prR105: an article's additional data and language texts copied
// to another article in that ERP's own files. Both are called by the menu
// directly, not through the clothing maker's dispatcher, so each checks
// itself that it runs at head office and at a level that allows it.
#include <string>

namespace kesmo::transfer {

// Whether the tool `program` may run here: at head office (not at a sales
// terminal) and at an access level that is not 0 (and below 3 when it
// `writes`). Tells the user why not.
bool toolAllowed(const std::string& program, bool writes);

// The remote table the viewer browses.
extern const char* const kViewerTable;

// The connection text shown when the connection fails: data source, user and
// database, never the password.
std::string shownConnection();

void prR102();

} // namespace kesmo::transfer
