#pragma once
// The names the program keeps for itself in the data folder and beside its
// archives: the records of work under way that a later start finds and
// finishes or takes back, and the work files and folders of the programs
// that make them. No file of the firm's data has such a name: a restore
// refuses an archive holding one, and a backup leaves them out.
//
// This is the one list of them; each program takes its prefix from here.
#include <string_view>
#include <vector>

namespace dict {

// The save records of the documents (save_intent.hpp): whole, and being made.
inline constexpr std::string_view kSaveRecord = "QSAVE_";
inline constexpr std::string_view kSaveRecordMaking = "QSAVW_";
// The table editor: a table's old pair kept during a structure change, and
// its work tables.
inline constexpr std::string_view kStructureOld = "QRS_";
inline constexpr std::string_view kTableEditorWork = "DBU_";
// Production: a bill of materials being duplicated, an order being posted.
inline constexpr std::string_view kDuplication = "QDUPL_";
inline constexpr std::string_view kProductionPosting = "QPROD_";
// The work folders: a restore's files to swap in and the files they
// replace, a backup's copies and archive being written, a load's copies, a
// year change's new cards.
inline constexpr std::string_view kRestoreStaged = ".ripristino-";
inline constexpr std::string_view kRestoreAside = ".sostituiti-";
inline constexpr std::string_view kBackupWork = ".copia-";
inline constexpr std::string_view kLoadWork = ".importazione-";
inline constexpr std::string_view kYearChangeWork = ".cambio-anno-";

struct OwnName {
    std::string_view prefix;
    // What a file of that name is, in the user's words (lower case).
    std::string_view what;
};

// Every prefix above, then "." (every name beginning with it is the
// program's own: the work folders, their records and marks).
const std::vector<OwnName>& ownNames();

// The entry whose prefix begins `name` (letter case ignored); nullptr when
// the name is not one the program keeps for itself.
const OwnName* ownNameOf(std::string_view name);

} // namespace dict
