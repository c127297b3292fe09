#pragma once
// The activity log: one line per event worth recording. Every line goes to the
// workstation's on-screen log window while the log-screen setting (sys_logscr)
// is 1; a line the caller marks for the file also goes to the shared table
// LOGFILE while the log-file setting (sys_logfile) is 1, stamped with the
// computer's date and time and the user's number.
#include <string>

#include "platform/base/value.hpp"

namespace window {
class Mle;
}

namespace shell {

// LogAdd: cTesto of any type in its display form (nil: one blank; a list its
// elements between braces, "{a, 2, NIL}"; a code block its source text). The screen
// line is added above the window's present text, followed by CRLF; the file
// line is one row appended with NetFunz's retries (DATA the computer's date,
// ORA "HH:MM", CHI sys_utnr, COSA the text cut to 50) and released at once.
// A file line that cannot be written is lost; the screen line stays. The
// caller's window and work area are current again on return. Returns true.
bool LogAdd(const base::Value& cTesto = {}, bool lLogFile = false);

// Places the log window as the settings loader does each time it runs: with
// the log-screen setting at 1 it creates the window on the main window when
// there is none ("Finestra di LOG." its first line) and otherwise moves and
// sizes it again; with any other value it destroys it. The window is a column
// 42 cells wide along the right edge of the main window, from 2 rows above the
// bottom (5 when the desktop shows the title) to one row below the top.
void placeLogWindow();

// oNpad, the log window; nullptr when it does not exist.
window::Mle* logWindow();
// cNpad, the text of the log window ("" until the first line).
std::string logText();

} // namespace shell
