#include "shell/screen_password.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/data_path.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/registry.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "shell/password.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"

namespace shell {
namespace {

constexpr const char* kFolderMarks = "PASSWORD.LST";
// The most the marks file holds: a line for each form's password.
constexpr std::size_t kMarksBound = 64 << 10;

std::string name(const ScreenPassword& p) { return std::string(p.category) + "/" + std::string(p.key); }

// The mark of this workstation: the data folder as it reaches it, and the row.
std::string stationMark(const ScreenPassword& p) {
    std::error_code ec;
    return std::filesystem::absolute(base::dataFolder(), ec).lexically_normal().string() + " " + name(p);
}

std::optional<std::filesystem::path> folderMarksFile() { return base::resolveDataPath(kFolderMarks); }

std::vector<std::string> folderMarks() {
    std::vector<std::string> out;
    const std::optional<std::filesystem::path> file = folderMarksFile();
    const std::optional<std::string> text = file ? base::readWholeFile(*file, kMarksBound) : std::nullopt;
    if (!text) return out;
    std::size_t at = 0;
    while (at < text->size()) {
        std::size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string line = base::Trim(text->substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(std::move(line));
        at = end + 1;
    }
    return out;
}

bool folderMarked(const ScreenPassword& p) {
    const std::vector<std::string> all = folderMarks();
    return std::find(all.begin(), all.end(), name(p)) != all.end();
}

void markFolder(const ScreenPassword& p) {
    std::vector<std::string> all = folderMarks();
    if (std::find(all.begin(), all.end(), name(p)) != all.end()) return;
    all.push_back(name(p));
    std::string text;
    for (const std::string& line : all) text += line + "\r\n";
    if (const std::optional<std::filesystem::path> file = folderMarksFile()) base::writeWholeFile(*file, text);
}

void markChosen(const ScreenPassword& p) {
    markFolder(p);
    devices::markStation(stationMark(p));
}

std::string stored(const ScreenPassword& p) { return ReadIni(p.category, p.key); }

} // namespace

bool screenPasswordChosen(const ScreenPassword& p) {
    return devices::stationMarked(stationMark(p)) || folderMarked(p);
}

PasswordState passwordState(const ScreenPassword& p) {
    if (passwordIsDigest(stored(p))) {
        if (!devices::stationMarked(stationMark(p)) || !folderMarked(p)) markChosen(p);
        return PasswordState::Stored;
    }
    return screenPasswordChosen(p) ? PasswordState::Lost : PasswordState::Unset;
}

bool screenPasswordMatches(const ScreenPassword& p, std::string_view typed) {
    const std::string digest = stored(p);
    return passwordIsDigest(digest) && passwordMatches(digest, typed);
}

std::string storeScreenPassword(const ScreenPassword& p, std::string_view plain) {
    const std::optional<std::string> digest = tryPasswordDigest(plain);
    if (!digest) return kPasswordNotHashed;
    if (!SaveIni(p.category, p.key, *digest)) return kPasswordNotChanged;
    markChosen(p);
    return {};
}

std::string lostPasswordText(std::string_view lost) {
    return std::string(lost) + ";dall'archivio delle impostazioni.;;Chiedere all'amministratore del programma.";
}

bool chooseScreenPassword(std::string_view title, std::string_view heading, int width,
                          const std::function<bool(const std::string&)>& accept) {
    ui::GForm(title, 9, 48, std::string_view("C"));
    bool chosen = false;
    for (;;) {
        ui::Puli("DN");
        base::Value first(base::Space(width)), second(base::Space(width));
        get::GetList list;
        ui::GSay(1, 2, std::string(heading));
        ui::labelTo(3, 20, "Nuova Password");
        get::addGetAtCursor(list, get::varOf(first), "cPwd1", "@K");
        ui::GetSet("pwd", list, {}, false);
        ui::labelTo(5, 20, "Conferma Password");
        get::addGetAtCursor(list, get::varOf(second), "cPwd2", "@K");
        ui::GetSet("pwd", list, {}, false);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        if (ui::GRead(list) == event::K_ESC) break;
        const std::string a = base::Trim(first.text()), b = base::Trim(second.text());
        if (a != b) {
            ui::Msg(title, "Le due password non coincidono.", "K", "!");
            continue;
        }
        if (accept(a)) {
            chosen = true;
            break;
        }
    }
    ui::GForm();
    return chosen;
}

bool administratorLoggedIn() { return sysUtnrOrBlank() == "000"; }

} // namespace shell
