#pragma once
// Serial ports by number, as the reader terminals use them: a port is opened
// on the device the caller names (a site maps its COM numbers to devices such
// as /dev/ttyS0 or /dev/ttyUSB0), set up in raw mode with a speed, a parity,
// data and stop bits, then read and written without ever blocking the
// caller's thread. A port is held by one program at a time: a second open of
// the same device, here or in another process, is refused as busy.
//
// GUI thread only (the table of open ports is process-wide and unguarded).
#include <string>
#include <string_view>

namespace devices {

// Why an open or a set-up failed.
enum class PortError {
    None,
    Missing,     // no such device
    Busy,        // held by another program (or already open here)
    NoRights,    // the user may not open it
    NotSerial,   // the device is not a terminal line (a plain file, a folder)
    BadSetting,  // a speed, parity, data or stop bit count the line cannot take
    Other        // any other refusal of the system
};

// The last failure of COM_OPEN or COM_INIT on `port`: its kind, the device
// it concerned and, for Other, the system's own text.
struct PortFailure {
    PortError error = PortError::None;
    std::string device;
    std::string detail;
};
const PortFailure& lastPortFailure(int port);

// The Italian words for a failure, e.g. "il dispositivo /dev/ttyUSB0 e'
// occupato da un altro programma"; "" for None.
std::string portFailureText(const PortFailure& f);

// COM_OPEN: opens `device` for port number `port` (read and write, no
// controlling terminal, non-blocking) and takes its exclusive hold. A port
// already open is closed first. True when open; false with lastPortFailure.
bool COM_OPEN(int port, const std::string& device);

// COM_INIT: raw mode (no echo, no line editing, no translation of CR and
// LF, no flow control), `baud` (50 to 230400, a standard speed), parity
// "N", "E" or "O", data bits "5" to "8", stop bits 1 or 2; reads never wait.
// False, with lastPortFailure, when the port is not open or the line refuses.
bool COM_INIT(int port, int baud, std::string_view parity, std::string_view dataBits, int stopBits);

// COM_FLUSH: discards what the port has received and not been read.
void COM_FLUSH(int port);

// COM_SEND: writes `text` whole, waiting at most half a second in all for a
// line that does not take it; true when every byte went. Nothing for a port
// not open (false).
bool COM_SEND(int port, std::string_view text);

// COM_READ: every byte received since the previous read, "" when none (or
// the port is not open); never waits.
std::string COM_READ(int port);

// COM_CLOSE: lets the device go; a port not open is ignored.
void COM_CLOSE(int port);

// Whether port `port` is open now.
bool COM_ISOPEN(int port);

} // namespace devices
