#pragma once
// The production seasons: the table KS_STAG, the choice of the current season
// (sys_stag, season.hpp) and the form of a new season.
#include <string>
#include <string_view>

namespace kesmo {

// stagioni(cCosa): "stagione" (the menu entry) always opens the season table;
// any other key opens it only while no season is chosen, after telling the
// user so. True when a current season is set on leaving.
bool stagioni(std::string_view cCosa = {});
// stag_scheda: the current record of KS_STAG becomes the current season
// (message and log line); false on an empty table.
bool stag_scheda();
// stag_ins: the form of a new season; true when one was added (it is then the
// current season). The code is tested and appended under the table's file
// lock, so two workstations never add one season twice.
bool stag_ins();
// stag_del: seasons are never deleted; says so and returns false.
bool stag_del();

// The code of a season of kind `description` (a description of sys_aStag) in
// `year`: the kind's letter and the year's last two digits ("W14"); the
// letter is empty for a description that is none of the kinds.
std::string seasonCode(const std::string& description, int year);

// The folder of a season's documents, sys_q_doc followed by the code, with its
// sub-folders MODELLI and LINEE (the documents folder too when it is
// missing); existing ones and failures are ignored.
void makeSeasonFolders(const std::string& code);

} // namespace kesmo
