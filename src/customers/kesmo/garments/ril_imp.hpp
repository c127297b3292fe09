#pragma once
// ril_imp: the import of the release files the outside ERP leaves in the
// release folder "\MASTER\" (each "*.ri", read as release_file.hpp says).
// Each file is checked whole against the season, the production lines, the
// garments already there and the customer order rows before anything is
// written; a file that passes is written under the file locks of KS_T_BAR
// then KS_R_BAR and moved into "\MASTER\" + the season's folder. Everything
// that happens goes into the operations log on the program's form, newest
// line first.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo {

// The menu program (mode "CS": the season is chosen and KS_T_BAR, KS_R_BAR
// and KS_LINEE are scoped to it). False when the folder of processed
// releases cannot be made, the release folder holds no release file or the
// user does not confirm; true after the operations form is closed.
base::Value ril_imp();

// The records of one file are written all or nothing: the import is recorded
// (documents::SaveIntent) before its first write, a write that fails takes
// back what was written before it (the clerk is told, and the file stays in
// the release folder), and the record goes only once the file is moved. An
// import cut short (a kill) is taken back, or its move finished when every
// record was written, by the next start or the next import (under its
// locks, before it reads the file and the tables again). A take-back removes
// only the garments appended from its own file.
void registerImportRecovery();

// The operations log of the last run, as shown on its form.
const std::string& releaseImportLog();

} // namespace kesmo
