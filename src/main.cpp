// Quivo: starts in the current folder, which is the data folder (the run
// command changes into it first). Arguments are Qt's own; none is the program's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/backup.hpp"
#include "modules/modules.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/leak_check.hpp"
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

// The program's pictures lie beside it, in resources/bitmaps.
void findPictures() {
    const std::filesystem::path exe = base::programFile();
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
    findPictures();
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
    const int code = shell::Main(options);
    // A sanitized build checks for leaks here, while the toolkit is idle.
    base::checkLeaksNow();
    return code;
}
