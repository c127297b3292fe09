#pragma once
// A barcode reader terminal on a serial port: the scans it sends, cut into
// codes, and the display and signal messages it takes.
//
// A scan ends at the first "*", "#" or carriage return (a line feed after
// it is dropped). Bytes keep arriving in pieces of any size: a scan split
// over two reads is joined, and several scans in one read come out one by
// one, so nothing the reader sent is lost between two polls. A reader set
// up to send no terminator still works: text left unended while the line
// stays quiet for a whole poll is taken as a scan.
//
// Scans of a terminal with an address start with "NNNN;" and four more
// characters; those nine are dropped (the fifth character tells).
//
// What comes from the line is checked before it is handed on: a line longer
// than any code (kLongestScan) is cut off at the reader and dropped whole, a
// scan holding anything but printable characters (a NUL, an escape, a
// backspace) is dropped; each is told as a refusal for the caller's log.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/devices/serial_port.hpp"

namespace devices {

// The longest line a reader sends: the terminal's address and any code the
// programs read, with room to spare.
inline constexpr std::size_t kLongestScan = 48;

// The byte stream of a reader cut into scans.
class ScanBuffer {
public:
    // Adds what one read brought. A line that grows past kLongestScan is cut
    // off: nothing of it is held, the bytes up to its terminator are let go,
    // and cutOff() counts it.
    void feed(std::string_view bytes);
    // The next ended scan, without its terminator (possibly ""); nullopt when
    // no terminator is held.
    std::optional<std::string> next();
    // The text held with no terminator, given out whole as a scan (the line
    // has been quiet); nullopt when nothing is held.
    std::optional<std::string> idle();
    // What is held, ended scans and unended text, cut as next() would; the
    // buffer is empty afterwards.
    std::vector<std::string> drain();
    bool empty() const { return ended_.empty() && open_.empty() && !cutting_; }
    // The lines cut off since the last call.
    int takeCutOff() { return std::exchange(cutOff_, 0); }

private:
    std::deque<std::string> ended_;
    std::string open_;      // the unended text, its leading line feeds dropped
    bool cutting_ = false;  // inside a line too long: bytes let go up to its end
    int cutOff_ = 0;
};

// A scan without the terminal's address: its first nine characters go when
// the fifth is ";".
std::string dropAddress(std::string_view scan);

// The messages of the reader's display, each framed by the terminal's
// prefix and a carriage return (ESC "[0m" resets, ESC "[2J" clears, ESC "E"
// goes to the next display line, ESC "[" digit "q" are the lights and
// sounds, in the fixed combinations the terminals know).
struct ReaderDisplay {
    std::string prefix;

    std::string ready() const;
    // "Operazione Scelta" and the first 16 characters of the action.
    std::string choice(std::string_view action) const;
    // Three lines; `twice` adds the second signal.
    std::string ok(std::string_view l1, std::string_view l2, std::string_view l3, bool twice) const;
    // Four lines, after `signals` error signals (two; the movement document
    // session gives three).
    std::string error(std::string_view l1, std::string_view l2, std::string_view l3, std::string_view l4,
                      int signals = 2) const;
    std::string end() const;
};

// One reader on one port for the length of a session.
class ReaderTerminal {
public:
    ReaderTerminal(int port, std::string prefix, double quietSeconds = 0.3)
        : port_(port), display_{std::move(prefix)}, quiet_(quietSeconds) {}
    ~ReaderTerminal() { close(); }
    ReaderTerminal(const ReaderTerminal&) = delete;
    ReaderTerminal& operator=(const ReaderTerminal&) = delete;

    // Opens `device`, sets it to `baud`, no parity, 8 data bits, 1 stop bit,
    // and discards what waited on the line unless `flush` is false. False when the open or the
    // set-up is refused; failure() says which and why, openFailed() tells
    // an open refused from a set-up refused.
    bool open(const std::string& device, int baud, bool flush = true);
    bool ready() const { return ready_; }
    bool openFailed() const { return openFailed_; }
    const PortFailure& failure() const { return lastPortFailure(port_); }
    int port() const { return port_; }

    // One look at the line: the next scan, address dropped; nullopt when no
    // whole scan is there yet (unended text counts as whole once nothing has
    // come for the quiet time). Empty scans are skipped; a scan with a
    // character that is not printable, and a line cut off, are dropped and
    // told by refusals(). Never waits.
    std::optional<std::string> poll();
    // Scans the reader sent that no poll handed out (the session is ending),
    // checked as poll() checks them.
    std::vector<std::string> unread();
    // What was dropped since the last call, one Italian line each ("Lettura
    // scartata: ...").
    std::vector<std::string> refusals() { return std::exchange(refusals_, {}); }

    // Sends one message of the display (ignored when the port is not usable).
    void send(const std::string& message);
    const ReaderDisplay& display() const { return display_; }

    // Lets the port go; done by the destructor too.
    void close();

private:
    int port_;
    ReaderDisplay display_;
    // The scan with its address dropped, or nullopt (told in refusals_)
    // when it holds a character that is not printable.
    std::optional<std::string> checked(std::string_view scan);
    void noteCutOff();

    ScanBuffer buffer_;
    std::vector<std::string> refusals_;
    double quiet_;
    std::chrono::steady_clock::time_point lastData_{};
    bool ready_ = false;
    bool openFailed_ = false;
    bool opened_ = false;
};

} // namespace devices
