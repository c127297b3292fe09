#pragma once
// The outside devices of prints, each started as an argument vector through
// the launcher of platform/devices, never through a shell:
//  - the text printer port: a raw queue of the print service (a plain name,
//    no "/"), to which a file is handed as raw bytes (`lp -s -d QUEUE -o raw
//    -- FILE`), or a character device under /dev (its path written plainly),
//    to which the bytes are copied; any other path is no port;
//  - the text viewer and the browser: a command (program first) to which the
//    file is added as the last argument.
#include <string>
#include <vector>

namespace prn {

// Whether the port answers: a device under /dev that can be written, or a
// queue the print service lists. An empty port, or any other path (a file
// anywhere, a path under /dev that steps out of it), never answers.
bool portReady(const std::string& port);

// Hands the bytes of `file` to the port as they are. False when the file
// cannot be read, the port is neither a device nor a queue name, the device
// cannot be written, or the queue refused the job (the file itself is left as
// it is in every case).
bool copyToPort(const std::string& file, const std::string& port);

// Starts `command` + file; waits for it when `wait`. False when the program
// could not be started or, waited for, ended with a failure.
bool openWith(const std::vector<std::string>& command, const std::string& file, bool wait);

// The default commands of the viewer and the browser: the desktop's opener.
std::vector<std::string> defaultOpener();

// The desktop's opener where a desktop is there to open files with (the
// session names its desktop, XDG_CURRENT_DESKTOP or DESKTOP_SESSION); empty
// otherwise: a bare X server or a virtual display has no program for it,
// and the opener would fail where nobody sees it.
std::vector<std::string> desktopOpener();

} // namespace prn
