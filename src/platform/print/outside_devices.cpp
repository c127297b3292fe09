#include "platform/print/outside_devices.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/devices/process_launcher.hpp"
#include "platform/print/print_service.hpp"

namespace prn {
namespace {

bool isDevicePath(const std::string& port) { return !port.empty() && port.front() == '/'; }

} // namespace

bool portReady(const std::string& port) {
    if (port.empty()) return false;
    if (isDevicePath(port)) return ::access(port.c_str(), W_OK) == 0;
    const std::vector<std::string> queues = printService().printers();
    return std::find(queues.begin(), queues.end(), port) != queues.end();
}

bool copyToPort(const std::string& file, const std::string& port) {
    std::ifstream in(file, std::ios::binary);
    if (!in || port.empty()) return false;
    if (isDevicePath(port)) {
        std::ofstream out(port, std::ios::binary | std::ios::app);
        if (!out) return false;
        out << in.rdbuf();
        return static_cast<bool>(out.flush());
    }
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
