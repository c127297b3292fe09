#pragma once
// The check of a data file that is to take a table's place (a restore, an
// import): opened as the engine opens it, its header, field descriptors and
// record count against the file's length, without opening it as a table.
#include <string>
#include <vector>

#include "platform/table/structure.hpp"

namespace table {

struct DataFileCheck {
    // Empty when the file is a whole, readable table; otherwise why not, in
    // the user's words ("non e' un archivio DBF", "tagliato: ...").
    std::string fault;
    // The file's fields in record order (when the descriptors could be read).
    std::vector<FieldDef> fields;
};

DataFileCheck checkDataFile(const std::string& path);

// The first difference between a table's fields and the ones expected of it
// (names without regard to case, types, widths, decimals, order), in the
// user's words; empty when they agree.
std::string structureDifference(const std::vector<FieldDef>& have, const std::vector<FieldDef>& want);

} // namespace table
