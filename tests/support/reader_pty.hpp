#pragma once
// A barcode reader played by the test on a pseudo-terminal pair: the program
// opens the slave by its path as it would a serial port; the test writes the
// reader's scans at the master and reads back what the program sent to the
// reader's display. Header-only. A machine may give no pseudo-terminal: then
// ready() is false and why() says so (skip outside CI, QUIVO_REQUIRE_TOOL).
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace testsupport {

class ReaderPty {
public:
    ReaderPty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            fail("no pseudo-terminal master");
            return;
        }
        if (const char* name = ptsname(master_)) path_ = name;
        // Held open by the test: the pair lives while the program opens and
        // closes its end, and the input queue can be looked at from here.
        peek_ = path_.empty() ? -1 : ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios raw{};
        if (peek_ < 0 || tcgetattr(peek_, &raw) != 0) {
            fail("pseudo-terminal " + path_ + " not openable");
            return;
        }
        cfmakeraw(&raw);
        if (tcsetattr(peek_, TCSANOW, &raw) != 0) fail("pseudo-terminal " + path_ + " not in raw mode");
    }
    ~ReaderPty() {
        if (peek_ >= 0) ::close(peek_);
        if (master_ >= 0) ::close(master_);
    }
    ReaderPty(const ReaderPty&) = delete;
    ReaderPty& operator=(const ReaderPty&) = delete;

    bool ready() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    // The device the program opens, "/dev/pts/N".
    const std::string& path() const { return path_; }

    // The reader sends `bytes`; returns once they wait in the line's input
    // queue (or after two seconds), so the program's next read finds them.
    void scan(std::string_view bytes) {
        const int before = waiting();
        (void)!::write(master_, bytes.data(), bytes.size());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (waiting() < before + static_cast<int>(bytes.size()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Bytes waiting for the program to read.
    int waiting() const {
        int n = 0;
        return ioctl(peek_, FIONREAD, &n) == 0 ? n : 0;
    }
    // What the program sent to the display since the last call: read until
    // the line has been quiet for a tenth of a second.
    std::string shown() {
        std::string out;
        char buf[1024];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN)) break;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    void fail(std::string why) { why_ = why + ": " + std::strerror(errno); }
    int master_ = -1, peek_ = -1;
    std::string path_, why_;
};

} // namespace testsupport
