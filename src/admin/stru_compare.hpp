#pragma once
// The structure verification "Verifica strutture" (StruCompare): every table
// of the data-file dictionary held against its entry of the structure
// dictionary, field by field, in a report of one block per table.
#include <string>
#include <vector>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru.hpp"

namespace admin {

// The report over `files` and the structures paired with them by position
// (CRLF lines). A table missing from the data folder gets a line saying so
// and the check goes on with the next. `matches` is false when any table
// differs or is missing. Each table is opened shared, read for its structure
// and record count, and closed; nothing is written.
std::string struCompareReport(const dict::FileDictionary& files, const std::vector<dict::StruEntry>& structures,
                              bool& matches);

// StruCompare(lSilent): the menu program over sys_zFile and sys_zStru; the
// report shown unless lSilent. True when every table matches.
bool StruCompare(bool lSilent = false);

} // namespace admin
