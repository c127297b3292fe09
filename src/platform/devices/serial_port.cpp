#include "platform/devices/serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

#include "platform/base/folder_open.hpp"
#include "platform/devices/places.hpp"

namespace devices {
namespace {

struct OpenPort {
    int fd = -1;
    std::string device;
};

std::map<int, OpenPort>& ports() {
    static std::map<int, OpenPort> p;
    return p;
}
std::map<int, PortFailure>& failures() {
    static std::map<int, PortFailure> f;
    return f;
}

bool fail(int port, PortError e, const std::string& device, std::string detail = {}) {
    failures()[port] = PortFailure{e, device, std::move(detail)};
    return false;
}

PortError fromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return PortError::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return PortError::NoRights;
    case EBUSY:
    case EWOULDBLOCK:
        return PortError::Busy;
    case EISDIR:
    case ENOTTY:
    case EINVAL:
        return PortError::NotSerial;
    default:
        return PortError::Other;
    }
}

speed_t speedOf(int baud) {
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

int fdOf(int port) {
    const auto it = ports().find(port);
    return it == ports().end() ? -1 : it->second.fd;
}

} // namespace

const PortFailure& lastPortFailure(int port) {
    static const PortFailure none;
    const auto it = failures().find(port);
    return it == failures().end() ? none : it->second;
}

std::string portFailureText(const PortFailure& f) {
    const std::string d = "il dispositivo " + f.device;
    switch (f.error) {
    case PortError::None: return {};
    case PortError::Missing: return d + " non esiste";
    case PortError::Busy: return d + " e' occupato da un altro programma";
    case PortError::NoRights: return d + " non e' accessibile: mancano i permessi";
    case PortError::NotSerial: return d + " non e' una porta seriale";
    case PortError::BadSetting: return d + " non accetta i parametri " + f.detail;
    case PortError::Other: return d + " non si apre: " + f.detail;
    }
    return {};
}

bool COM_OPEN(int port, const std::string& device) {
    COM_CLOSE(port);
    failures().erase(port);
    if (device.empty()) return fail(port, PortError::Missing, "(nessuno)");
    // No link on the way or at the last name, a character device only.
    const int fd = devices::openPlaceDevice(device);
    if (fd < 0) {
        const int err = errno;
        return fail(port, fromErrno(err), device, err == ELOOP ? base::refusalText(err) : std::strerror(err));
    }
    if (!isatty(fd)) {
        ::close(fd);
        return fail(port, PortError::NotSerial, device);
    }
    // The hold is an advisory lock on the device: another workstation program
    // on this machine (or a second port of this one on the same device) sees
    // it as busy, and the system drops it with the process however it ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(port, err == EWOULDBLOCK ? PortError::Busy : fromErrno(err), device, std::strerror(err));
    }
    ports()[port] = OpenPort{fd, device};
    return true;
}

bool COM_INIT(int port, int baud, std::string_view parity, std::string_view dataBits, int stopBits) {
    const auto it = ports().find(port);
    if (it == ports().end()) return fail(port, PortError::Missing, "COM" + std::to_string(port));
    const OpenPort& p = it->second;
    const std::string asked = std::to_string(baud) + "," + std::string(parity) + "," + std::string(dataBits) + "," +
                              std::to_string(stopBits);
    const speed_t speed = speedOf(baud);
    tcflag_t size = 0;
    if (dataBits == "5") size = CS5;
    else if (dataBits == "6") size = CS6;
    else if (dataBits == "7") size = CS7;
    else if (dataBits == "8") size = CS8;
    const bool parityKnown = parity == "N" || parity == "E" || parity == "O";
    if (speed == B0 || size == 0 || !parityKnown || (stopBits != 1 && stopBits != 2))
        return fail(port, PortError::BadSetting, p.device, asked);
    termios t{};
    if (tcgetattr(p.fd, &t) != 0) {
        const int err = errno;
        return fail(port, fromErrno(err), p.device, std::strerror(err));
    }
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= size | CLOCAL | CREAD;
    if (parity != "N") t.c_cflag |= PARENB;
    if (parity == "O") t.c_cflag |= PARODD;
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    if (tcsetattr(p.fd, TCSANOW, &t) != 0) {
        const int err = errno;
        return fail(port, PortError::BadSetting, p.device, asked + " (" + std::strerror(err) + ")");
    }
    return true;
}

void COM_FLUSH(int port) {
    if (const int fd = fdOf(port); fd >= 0) tcflush(fd, TCIFLUSH);
}

bool COM_SEND(int port, std::string_view text) {
    const int fd = fdOf(port);
    if (fd < 0) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd w{fd, POLLOUT, 0};
        ::poll(&w, 1, static_cast<int>(left));
    }
    return true;
}

std::string COM_READ(int port) {
    std::string out;
    const int fd = fdOf(port);
    if (fd < 0) return out;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;   // nothing more now (EAGAIN), the line hung up, or an error
    }
    return out;
}

void COM_CLOSE(int port) {
    const auto it = ports().find(port);
    if (it == ports().end()) return;
    flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    ports().erase(it);
}

bool COM_ISOPEN(int port) { return fdOf(port) >= 0; }

} // namespace devices
