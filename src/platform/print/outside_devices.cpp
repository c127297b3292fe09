#include "platform/print/outside_devices.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/base/folder_open.hpp"
#include "platform/base/intake.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/devices/registry.hpp"
#include "platform/print/print_service.hpp"

#include <unistd.h>

namespace prn {
namespace {

// A queue of the print service: a plain name it lists.
bool isQueue(const std::string& port) {
    if (port.empty() || port.find('/') != std::string::npos) return false;
    const std::vector<std::string> queues = printService().printers();
    return std::find(queues.begin(), queues.end(), port) != queues.end();
}

// What a port stands for: a device of the workstation's list, or a queue.
struct Target {
    std::string device;  // the listed device ("" for a queue)
    bool queue = false;
    std::string fault;   // why it is neither
};

Target targetOf(const std::string& port) {
    Target t;
    t.device = devices::listedPort(port);
    if (!t.device.empty()) return t;
    if (isQueue(port)) {
        t.queue = true;
        return t;
    }
    t.fault = port.empty() ? std::string("nessuna porta indicata")
                           : "la porta \"" + base::shownText(port) + "\" non e' tra quelle di questa postazione (" +
                                 std::string(devices::kPortsSection) + ") ne' una coda di stampa";
    return t;
}

std::string deviceFault(const std::string& device, int error) {
    std::string why;
    switch (error) {
    case ELOOP: why = "e' un collegamento (link): non viene seguito"; break;
    case EINVAL: why = "non e' un dispositivo ne' una coda (un file o una cartella)"; break;
    case ENXIO: why = "nessun programma legge la coda"; break;
    default: why = devices::systemMessage(error);
    }
    return "la porta \"" + base::shownText(device) + "\" " + why;
}

void tell(std::string* fault, std::string text) {
    if (fault) *fault = std::move(text);
}

} // namespace

std::string portFault(const std::string& port) {
    const Target t = targetOf(port);
    if (!t.fault.empty() || t.queue) return t.fault;
    const int fd = base::openPort(t.device, base::PortUse::Look);
    if (fd < 0) return deviceFault(t.device, errno);
    ::close(fd);
    return {};
}

bool portReady(const std::string& port) { return portFault(port).empty(); }

bool sendToPort(std::string_view bytes, const std::string& port, std::string* fault) {
    const Target t = targetOf(port);
    if (!t.fault.empty()) return tell(fault, t.fault), false;
    if (t.queue) {
        // The queue gets the bytes themselves on its standard input: no name
        // is opened again by the print command.
        const devices::LaunchResult r =
            devices::runProgram({"lp", "-s", "-d", port, "-o", "raw", "--"}, devices::Wait::Yes, bytes);
        if (r.started && r.exitCode == 0) return true;
        tell(fault, r.started ? "la coda \"" + base::shownText(port) + "\" ha rifiutato la stampa"
                              : "il comando di stampa non parte: " + devices::systemMessage(r.error));
        return false;
    }
    const int fd = base::openPort(t.device);
    if (fd < 0) return tell(fault, deviceFault(t.device, errno)), false;
    const bool ok = base::writeAll(fd, bytes);
    if (!ok) tell(fault, deviceFault(t.device, errno));
    ::close(fd);
    return ok;
}

bool copyToPort(const std::string& file, const std::string& port, std::string* fault) {
    // The spool file is read as every file of the data folder is, once.
    const std::optional<std::string> bytes = base::readWholeFile(file);
    if (!bytes) return tell(fault, "il file di stampa non si legge: " + base::refusalText(errno)), false;
    return sendToPort(*bytes, port, fault);
}

bool openWith(const std::vector<std::string>& command, const std::string& file, bool wait) {
    if (command.empty()) return false;
    // A file of the data folder is shown from the clerk's own copy of it: the
    // program opens the name by itself, later, as the clerk.
    std::vector<std::string> argv = command;
    std::optional<std::filesystem::path> copy;
    if (base::inDataFolder(file)) {
        copy = base::handedCopy(file);
        if (!copy) return false;
        argv.push_back(copy->string());
    } else {
        argv.push_back(file);
    }
    devices::LaunchResult r = devices::runProgram(argv, wait ? devices::Wait::Yes : devices::Wait::No);
    // A viewer waited for is done with its copy; one left running keeps it
    // until the program ends.
    if (copy) base::removeHandedCopy(*copy, wait ? base::CopyGoes::Now : base::CopyGoes::AtEnd);
    return r.started && (!wait || r.exitCode == 0);
}

std::vector<std::string> defaultOpener() { return {"xdg-open"}; }

std::vector<std::string> desktopOpener() {
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        if (const char* v = std::getenv(name); v && *v) return defaultOpener();
    return {};
}

} // namespace prn
