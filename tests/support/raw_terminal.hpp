#pragma once
// A pseudo-terminal in raw mode: a real character device under /dev (the
// slave) that a print can be sent to as to a printer port, read back at the
// master. Header-only. A machine may give none (a container without
// /dev/pts): then ready() is false and why() says so, and the test skips
// outside CI (QUIVO_REQUIRE_TOOL).
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testsupport {

class RawTerminal {
public:
    RawTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            fail("no pseudo-terminal master");
            return;
        }
        const char* name = ptsname(master_);
        if (!name) {
            fail("no pseudo-terminal name");
            return;
        }
        path_ = name;
        // Held open so the device keeps its raw mode and what is written to
        // it waits at the master.
        slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
        termios raw{};
        if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) {
            fail("pseudo-terminal " + path_ + " not openable");
            return;
        }
        cfmakeraw(&raw);
        if (tcsetattr(slave_, TCSANOW, &raw) != 0) {
            fail("pseudo-terminal " + path_ + " not in raw mode");
            return;
        }
    }
    ~RawTerminal() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    bool ready() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    // The device's path, "/dev/pts/N".
    const std::string& path() const { return path_; }
    // What has been written to the device and not read yet (nothing waits).
    std::string written() {
        std::string out;
        const int flags = fcntl(master_, F_GETFL);
        fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        char buf[4096];
        for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        fcntl(master_, F_SETFL, flags);
        return out;
    }

private:
    void fail(std::string why) { why_ = why + ": " + std::strerror(errno); }
    int master_ = -1, slave_ = -1;
    std::string path_, why_;
};

} // namespace testsupport
