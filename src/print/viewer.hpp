#pragma once
// The print viewer: shows a text file of the data folder (the user's text
// print file, the idle note) to the user. Three ways, the first that works:
//  1. the program of the setting sys_viewer (a command, program first, to
//     which the file is added), when the setting is not empty;
//  2. the desktop's opener, in a desktop session (prn::desktopOpener) where
//     it can be started;
//  3. a read-only text window of the program's own.
// A viewer that cannot be started is no failed print: the next way is taken,
// and the last one is always there.
#include <string>

namespace print {

// Starts an outside viewer (ways 1 and 2) on `path`; false when neither
// could be started (or, waited for, ended with a failure). For callers that
// cannot wait for a window of the program's own (the idle kick-out, which
// ends the program right after).
bool startViewer(const std::string& path, bool wait);

// Shows the file `path` (a real path). With `wait` the call returns once the
// viewer has ended (an outside program) or has been closed (the program's
// own window); otherwise an outside viewer is left running and the call
// returns at once. The program's own window is modal and returns when left.
void viewTextFile(const std::string& path, bool wait);

// The program's own viewer: a form titled with the file's name and
// " - Visualizza stampe", the whole text read-only in a fixed-pitch font,
// left with Esc or "exit". A file that cannot be read shows an empty text.
void showTextWindow(const std::string& path);

} // namespace print
