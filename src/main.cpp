// Quivo: starts in the current folder, which is the data folder (the run
// command changes into it first). Arguments are Qt's own; none is the program's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/backup.hpp"
#include "modules/modules.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/qt/qt_application.hpp"
#include "platform/window/bitmap.hpp"
#include "shell/app_quit.hpp"
#include "shell/startup.hpp"

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Qt's window system plug-in needs a screen unless it is told to draw
// offscreen (or on another platform of its own).
bool screenAvailable() {
    const std::string platform = env("QT_QPA_PLATFORM");
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0) return true;
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
}

// The program as it was started: the path it was given, or the first folder
// of PATH that holds it.
std::filesystem::path startedAs(const char* argv0) {
    const std::string name = argv0 ? argv0 : "";
    std::error_code ec;
    if (name.find('/') != std::string::npos) return std::filesystem::absolute(name, ec);
    const char* path = std::getenv("PATH");
    for (std::string rest = path ? path : ""; !name.empty() && !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (base::fileExists(candidate)) return std::filesystem::absolute(candidate, ec);
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    return {};
}

// The program's pictures lie beside it, in resources/bitmaps.
void findPictures(const char* argv0) {
    const std::filesystem::path exe = startedAs(argv0);
    if (exe.empty()) return;
    std::filesystem::path folder = exe.parent_path() / "resources" / "bitmaps";
    if (base::isFolder(folder)) window::setResourceFolder(folder.string());
}

} // namespace

int main(int argc, char** argv) {
    if (!screenAvailable()) {
        std::fprintf(stderr,
                     "Quivo: nessuno schermo disponibile (DISPLAY non impostato).\n"
                     "Per avviarlo senza schermo: QT_QPA_PLATFORM=offscreen bash scripts/run.sh\n"
                     "oppure con lo schermo virtuale che il comando apre da solo: bash scripts/run.sh\n");
        return 2;
    }
    findPictures(argc > 0 ? argv[0] : nullptr);
    qtui::Application app(argc, argv);
    shell::DbeSys();
    shell::Appsys();
    shell::StartOptions options;
    // Every module above the shell registers its programs (src/modules lists them).
    options.registerModules = [] {
        modules::registerPrograms();
        // A restore killed while it swapped tables in is taken back before any
        // table is opened.
        admin::finishInterruptedRestore();
    };
    // Ctrl-C in the terminal that started it, or SIGTERM, ends the program
    // as its exit does (the next login finds no anomaly).
    shell::watchStopSignals();
    return shell::Main(options);
}
