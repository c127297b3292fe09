#include "platform/print/outside_devices.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/base/whole_file.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/print/print_service.hpp"

namespace prn {
namespace {

// A device the port may name: a path under /dev written plainly (no "." or
// ".." steps, no empty ones) that is a character device. Anything else that
// looks like a path, a user's file say, is no port: printing must never
// append to it.
bool isDevicePath(const std::string& port) {
    constexpr std::string_view kDev = "/dev/";
    if (port.size() <= kDev.size() || port.compare(0, kDev.size(), kDev) != 0) return false;
    for (std::size_t at = kDev.size(); at <= port.size();) {
        const std::size_t end = std::min(port.find('/', at), port.size());
        const std::string_view step(port.data() + at, end - at);
        if (step.empty() || step == "." || step == "..") return false;
        at = end + 1;
    }
    struct stat st {};
    return ::stat(port.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A queue of the print service: a plain name.
bool isQueueName(const std::string& port) { return !port.empty() && port.find('/') == std::string::npos; }

} // namespace

bool portReady(const std::string& port) {
    if (isDevicePath(port)) return ::access(port.c_str(), W_OK) == 0;
    if (!isQueueName(port)) return false;
    const std::vector<std::string> queues = printService().printers();
    return std::find(queues.begin(), queues.end(), port) != queues.end();
}

bool copyToPort(const std::string& file, const std::string& port) {
    // The spool file is read as every file of the data folder is.
    const std::optional<std::string> bytes = base::readWholeFile(file);
    if (!bytes) return false;
    if (isDevicePath(port)) {
        std::ofstream out(port, std::ios::binary | std::ios::app);
        if (!out) return false;
        out << *bytes;
        return static_cast<bool>(out.flush());
    }
    if (!isQueueName(port)) return false;
    devices::LaunchResult r =
        devices::runProgram({"lp", "-s", "-d", port, "-o", "raw", "--", file}, devices::Wait::Yes);
    return r.started && r.exitCode == 0;
}

bool openWith(const std::vector<std::string>& command, const std::string& file, bool wait) {
    if (command.empty()) return false;
    std::vector<std::string> argv = command;
    argv.push_back(file);
    devices::LaunchResult r = devices::runProgram(argv, wait ? devices::Wait::Yes : devices::Wait::No);
    return r.started && (!wait || r.exitCode == 0);
}

std::vector<std::string> defaultOpener() { return {"xdg-open"}; }

std::vector<std::string> desktopOpener() {
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        if (const char* v = std::getenv(name); v && *v) return defaultOpener();
    return {};
}

} // namespace prn
