#pragma once
// Archive maintenance: the screen of the whole data folder's operations
// (every index rebuilt, every table packed, backup, restore) and of the
// system's own logs (old rows of LOGFILE purged, ERROR.LOG erased), and the
// one-question pack of the service menu.
#include <string>

#include "platform/base/date.hpp"

namespace admin {

// The purge of the activity log: under the file lock of LOGFILE (NetFunz's
// retries) every row dated before `before` is marked deleted. False, with no
// row touched, when the lock was given up.
bool purgeLogFile(base::Date before);

// Manutenzione(): the screen "Manutenzione" on the pages "~Archivi",
// "~LogFile" and "~Errori"; after a confirmed change, in this order, the
// erasure of ERROR.LOG, the purge of LOGFILE rows older than sys_logdays days
// before the working date, and the chosen archive operation, each outcome
// through the activity log. The pack and the restore are offered only at
// level 1 (sys_liv), and so are the two log operations: at any other level
// their check boxes cannot be ticked. True.
bool Manutenzione();

// Pr72(): "Vuoi riorganizzare gli archivi?" (title "PR72"); Yes packs every
// table and rebuilds every index (ArcReset("PACK")). True.
bool Pr72();

} // namespace admin
