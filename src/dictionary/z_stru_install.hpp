#pragma once
// The install step of a data folder: every table the program expects to find
// (the dictionary's and the site tables) is created empty when it is missing.
// The program itself never creates these tables; this step runs before it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/z_stru.hpp"
#include "platform/table/workspace.hpp"

namespace dict {

struct InstallReport {
    std::vector<std::string> created;  // tables written now, in dictionary order
    int kept = 0;                      // tables already present, left as they were
    std::vector<std::string> failed;   // tables that could not be written
};

// The fields of a dictionary entry in the table engine's terms.
std::vector<table::FieldDef> engineFields(const StruEntry& e);
// The fields of table `name` as the install step creates it: its dictionary
// entry, else its site layout; empty when the program does not know the table.
std::vector<table::FieldDef> engineFields(std::string_view name);

// Creates, inside `folder` (which must exist), the data file of every entry of
// sys_zStru() and siteStru() that the folder does not hold yet, matching names
// without regard to letter case. Existing files are never opened or changed,
// whatever they hold. No index file is made: the program's index rebuild
// creates them on its first start.
InstallReport createMissingTables(const std::filesystem::path& folder);

} // namespace dict
