#pragma once
// The outside devices of prints, each started as an argument vector through
// the launcher of platform/devices, never through a shell:
//  - the text printer port: a device of the workstation's own list of ports
//    (devices/registry.hpp, [porte]: a character device, or a queue file
//    that a program reads), opened once and written through that one
//    descriptor; else a raw queue of the print service (a plain name it
//    lists), which gets the bytes on the standard input of
//    `lp -s -d QUEUE -o raw --`. No other port is written: a name the
//    shared folder gives only chooses among the workstation's;
//  - the text viewer and the browser: a command (program first) to which the
//    file is added as the last argument (a file of the data folder as the
//    clerk's private copy of its bytes, base::handedCopy).
#include <string>
#include <string_view>
#include <vector>

namespace prn {

// Why the port does not answer, "" when it does: a device of the list that
// opens as a device or a queue (never a link, a plain file or a folder), or
// a queue the print service lists. The text is Italian, for the clerk.
std::string portFault(const std::string& port);
// portFault(port) is "".
bool portReady(const std::string& port);

// Hands `bytes` to the port as they are. False, with the reason in `fault`
// when given, when the port is no device of the list nor a queue, the device
// refuses (see portFault) or the queue refused the job.
bool sendToPort(std::string_view bytes, const std::string& port, std::string* fault = nullptr);
// sendToPort of the bytes of `file`, read once through the one open (the file
// itself is left as it is in every case); false too when it cannot be read.
bool copyToPort(const std::string& file, const std::string& port, std::string* fault = nullptr);

// Starts `command` + file; waits for it when `wait`. False when the program
// could not be started or, waited for, ended with a failure, or the copy of
// a file of the data folder could not be made.
bool openWith(const std::vector<std::string>& command, const std::string& file, bool wait);

// The default commands of the viewer and the browser: the desktop's opener.
std::vector<std::string> defaultOpener();

// The desktop's opener where a desktop is there to open files with (the
// session names its desktop, XDG_CURRENT_DESKTOP or DESKTOP_SESSION); empty
// otherwise: a bare X server or a virtual display has no program for it,
// and the opener would fail where nobody sees it.
std::vector<std::string> desktopOpener();

} // namespace prn
