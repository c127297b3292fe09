/*
 * Turns the raw bytes of a serial port into checked codes, and builds the escape sequences that a
 * reader's display takes. Nothing is read or sent until open() has succeeded and set ready_. From
 * then on poll() and unread() feed what COM_READ brings into the ScanBuffer, take scans out of it
 * and pass each through checked(), which drops the address and tests the characters. Whatever is
 * dropped on the way becomes a line in refusals_, kept until the caller collects it.
 */
#include "platform/devices/reader_terminal.hpp"

#include "platform/base/intake.hpp"

namespace devices {
namespace {

constexpr std::string_view kTerminators = "*#\r";
const std::string kEsc(1, '\x1b');

std::string esc(std::string_view s) { return kEsc + std::string(s); }

std::string first16(std::string_view s) { return std::string(s.substr(0, 16)); }

} // namespace

// State carries over between calls, so a read may stop anywhere: "12*3" leaves "12" in ended_ and
// "3" in open_, and a later "4#" ends the scan "34".
void ScanBuffer::feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (kTerminators.find(c) != std::string_view::npos) {
            // The terminator of a line too long ends the cutting and is counted; no scan is queued
            // for it, not even an empty one.
            if (cutting_) {
                cutting_ = false;
                ++cutOff_;
            } else {
                ended_.push_back(std::move(open_));
            }
            // A moved-from string has no guaranteed content, so it is cleared before the next scan
            // is gathered in it.
            open_.clear();
            continue;
        }
        if (cutting_) continue;
        // A line feed that followed a carriage return belongs to the scan before.
        if (c == '\n' && open_.empty()) continue;
        open_ += c;
        // A line of 48 characters still passes; the 49th drops all that was gathered and starts
        // the cutting.
        if (open_.size() > kLongestScan) {
            open_.clear();
            cutting_ = true;
        }
    }
}

std::optional<std::string> ScanBuffer::next() {
    if (ended_.empty()) return std::nullopt;
    std::string scan = std::move(ended_.front());
    ended_.pop_front();
    return scan;
}

// A line being cut may end in silence instead of a terminator. It is counted here, and the bytes
// that come next start a new scan.
std::optional<std::string> ScanBuffer::idle() {
    if (cutting_) {
        cutting_ = false;
        ++cutOff_;
    }
    if (open_.empty()) return std::nullopt;
    std::string scan;
    scan.swap(open_);
    return scan;
}

std::vector<std::string> ScanBuffer::drain() {
    std::vector<std::string> out;
    while (std::optional<std::string> s = next()) out.push_back(std::move(*s));
    // The unended text arrived last, so it is taken after the ended scans to keep the order of
    // reading.
    if (std::optional<std::string> s = idle()) out.push_back(std::move(*s));
    return out;
}

// "0001;ABCD777" becomes "777". A scan of five to nine characters with ";" in fifth place has
// nothing behind the address and gives "".
std::string dropAddress(std::string_view scan) {
    if (scan.size() >= 5 && scan[4] == ';') return std::string(scan.size() > 9 ? scan.substr(9) : std::string_view());
    return std::string(scan);
}

std::string ReaderDisplay::ready() const {
    return prefix + esc("[0m") + esc("[2J") + esc("[0q") + esc("[1q") + esc("E") + "   R E A D Y ! " + "\r";
}

std::string ReaderDisplay::choice(std::string_view action) const {
    return prefix + esc("[2J") + esc("[6q") + esc("[9q") + esc("E") + "Operazione Scelta" + esc("E") +
           first16(action) + "\r";
}

std::string ReaderDisplay::ok(std::string_view l1, std::string_view l2, std::string_view l3, bool twice) const {
    return prefix + esc("[0m") + esc("[2J") + esc("[2q") + (twice ? esc("[0q") : std::string()) + esc("[6q") +
           esc("[9q") + std::string(l1) + esc("E") + std::string(l2) + esc("E") + std::string(l3) + "\r";
}

// The error signal is repeated `signals` times ahead of the lights and the text; zero or less
// gives none.
std::string ReaderDisplay::error(std::string_view l1, std::string_view l2, std::string_view l3, std::string_view l4,
                                 int signals) const {
    std::string beeps;
    for (int i = 0; i < signals; ++i) beeps += esc("[2q");
    return prefix + esc("[0m") + esc("[2J") + beeps + esc("[7q") + esc("[8q") + std::string(l1) +
           esc("E") + std::string(l2) + esc("E") + std::string(l3) + esc("E") + std::string(l4) + "\r";
}

std::string ReaderDisplay::end() const {
    return prefix + esc("[0m") + esc("[2J") + esc("[1q") + esc("[0q") + esc("E") + "  FINE LETTURA" + "\r";
}

bool ReaderTerminal::open(const std::string& device, int baud, bool flush) {
    close();
    // Set before the port is tried, so that close() calls COM_CLOSE after a refused open or set-up
    // too.
    opened_ = true;
    ready_ = false;
    openFailed_ = false;
    if (!COM_OPEN(port_, device)) {
        openFailed_ = true;
        return false;
    }
    if (!COM_INIT(port_, baud, "N", "8", 1)) return false;
    if (flush) COM_FLUSH(port_);
    ready_ = true;
    return true;
}

std::optional<std::string> ReaderTerminal::poll() {
    if (!ready_) return std::nullopt;
    const std::string got = COM_READ(port_);
    // Taken after the read, so bytes that have just come have an age of zero and cannot count as a
    // quiet line in this same poll.
    const auto now = std::chrono::steady_clock::now();
    if (!got.empty()) lastData_ = now;
    buffer_.feed(got);
    for (;;) {
        std::optional<std::string> scan = buffer_.next();
        // The line has gone quiet: what is held unended is a whole scan of a
        // reader that sends no terminator. Otherwise the rest is on its way.
        if (!scan && std::chrono::duration<double>(now - lastData_).count() >= quiet_) scan = buffer_.idle();
        // Follows idle(), which may itself have counted a cut line.
        noteCutOff();
        if (!scan) return std::nullopt;
        std::optional<std::string> code = checked(*scan);
        // A refused or empty scan does not end the poll: the loop takes the next one, and stops
        // when the buffer has none to give.
        if (code && !code->empty()) return code;
    }
}

// Unended text is handed out at once here, without waiting for the quiet time, since no later poll
// will complete it.
std::vector<std::string> ReaderTerminal::unread() {
    if (ready_) buffer_.feed(COM_READ(port_));
    std::vector<std::string> out;
    for (std::string& s : buffer_.drain()) {
        std::optional<std::string> code = checked(s);
        if (code && !code->empty()) out.push_back(std::move(*code));
    }
    noteCutOff();
    return out;
}

std::optional<std::string> ReaderTerminal::checked(std::string_view scan) {
    std::string code = dropAddress(scan);
    if (base::printableAscii(code)) return code;
    refusals_.push_back("Lettura scartata, caratteri non stampabili: " + base::shownText(code));
    return std::nullopt;
}

// takeCutOff() sets the count back to zero, so each cut line is told once.
void ReaderTerminal::noteCutOff() {
    for (int n = buffer_.takeCutOff(); n > 0; --n)
        refusals_.push_back("Lettura scartata, piu' lunga di " + std::to_string(kLongestScan) + " caratteri");
}

void ReaderTerminal::send(const std::string& message) {
    if (ready_) COM_SEND(port_, message);
}

void ReaderTerminal::close() {
    if (!opened_) return;
    opened_ = false;
    ready_ = false;
    COM_CLOSE(port_);
}

} // namespace devices
