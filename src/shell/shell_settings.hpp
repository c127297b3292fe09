#pragma once
// The public settings the shell's own services read, each through one typed
// accessor. The start-up declares them and the settings loader fills them from
// the settings store; until then each gives the value of a program not yet set up.
#include <string>

namespace shell {

// sys_logscr: 1 shows the on-screen log window. 0 until set.
int sysLogScr();
// sys_logfile: 1 sends the activity-log lines marked for the file to LOGFILE.
// 0 until set.
int sysLogFile();
// sys_title: 1 when the desktop shows the company title. 0 until set.
int sysTitle();
// sys_utnr: the logged-in user's number; blank before the first login.
std::string sysUtnrOrBlank();
// Whether the presentation settings are loaded (DEF_FONTHEIGHT exists and has a
// value): the progress gauge draws its own window only then.
bool presentationLoaded();

} // namespace shell
