// The desk accessories: calculator, text viewer and sounds.
#include "shell/accessories.hpp"

#include <filesystem>
#include <optional>

#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/devices/registry.hpp"
#include "platform/macro/variables.hpp"
#include "print/heading.hpp"
#include "shell/shell_settings.hpp"
#include "ui/msg.hpp"

namespace shell {
namespace {

int sysSound() {
    const base::Value* v = macro::findVariable("sys_sound");
    if (!v) return 0;
    if (v->isNumber()) return static_cast<int>(v->number());
    return v->isText() ? static_cast<int>(base::Val(v->text())) : 0;
}

} // namespace

std::vector<std::string> accessoryCommand(std::string_view key, std::string_view fallback,
                                          const std::vector<std::string>& args) {
    std::vector<std::string> argv = devices::stationProgram(key);
    if (argv.empty()) argv = devices::commandWords(fallback);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

bool calcolatrice() {
    const std::vector<std::string> argv = accessoryCommand("calc", "gnome-calculator", {});
    if (!devices::runProgram(argv, devices::Wait::No).started)
        ui::Msg("Calcolatrice",
                "La calcolatrice configurata (\"" + (argv.empty() ? std::string() : argv.front()) +
                    "\");non e' installata su questa postazione.",
                "K", "!");
    return true;
}

bool Notepad() {
    print::pr73();
    return true;
}

bool PlaySnd(std::string_view cFile) {
    if (sysSound() == 0) return true;
    std::string file(cFile);
    if (base::Lower(base::Right(file, 4)) != ".wav") file += ".wav";
    // The player opens the sound by name: a sound of the data folder is
    // handed as the clerk's own copy of its bytes (none: nothing plays).
    std::string handed = file;
    if (base::inDataFolder(file)) {
        const std::optional<std::filesystem::path> copy = base::handedCopy(file);
        if (!copy) return true;
        handed = copy->string();
    }
    // One sound at a time: the player of the last one is stopped first.
    static int playing = 0;
    devices::processLauncher().stop(playing);
    playing = devices::runProgram(accessoryCommand("player", "aplay -q", {handed}), devices::Wait::No).id;
    return true;
}

} // namespace shell
