// Backup and restore of the data folder (ToBackup, FromBackup, Pr76).
#include "admin/backup.hpp"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/zip_archive.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "shell/arc_reset.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "shell/startup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultFolder = ".\\Backup\\";
constexpr std::string_view kBackupTitle = "Crea Backup";
constexpr std::string_view kRestoreTitle = "Ripristino da BackUp";
// The width of a settings value: a longer folder is not stored.
constexpr std::size_t kSettingWidth = 100;

std::string settingOr(std::string_view key, std::string_view fallback) {
    const std::string v = shell::ReadIni("SYSTEM", key);
    return v.empty() ? std::string(fallback) : v;
}

// The data folder: sys_dbf (".\" the current one).
fs::path dataFolder() {
    return base::resolveDataPath(shell::sysText("sys_dbf")).value_or(base::dataFolder());
}

// A folder as the dialogs take it (the text of the table code page), made
// when it is missing so that the dialog can open there.
std::string dialogFolder(std::string_view folder) {
    const fs::path real = base::resolveOutsidePath(folder);
    std::error_code ec;
    fs::create_directories(real, ec);
    return base::utf8ToCp858(real.string());
}

// Everything up to and including the last folder separator.
std::string folderOf(const std::string& file) {
    const std::size_t cut = file.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

// Closes every table and opens USER exclusively through NetFunz's retries:
// no other workstation is logged in while it stays open.
bool holdFolder() {
    shell::closeEveryTable();
    return ui::NetFunz("XUSE USER");
}

void closeTable(std::string_view alias) {
    table::KeepArea keep;
    if (table::select(alias)) table::closeArea();
}

bool isTableFile(const fs::directory_entry& e) {
    std::error_code ec;
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) return false;
    const std::string name = e.path().filename().string();
    const std::string ext = ui::sysExt();
    return name.size() > ext.size() && base::iequals(name.substr(name.size() - ext.size()), ext);
}

// Every table file of the data folder into `archive`; "" or what failed.
std::string archiveTables(const fs::path& archive) {
    std::vector<devices::ZipSource> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataFolder(), ec))
        if (isTableFile(e)) files.push_back({e.path().filename().string(), e.path()});
    if (ec) return "Cartella dati non leggibile: " + dataFolder().string();
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return devices::writeZip(archive, files);
}

// A new empty folder in the data folder (the same file system, so that its
// files take their places by renaming).
std::optional<fs::path> scratchFolder(const char* prefix) {
    std::string pattern = (dataFolder() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

// The restore of one archive into the data folder, all or nothing: the
// archive is extracted into a scratch folder, then each file takes its place,
// the file it replaces (found in any letter case) moving aside into a second
// scratch folder; a failure moves everything back. The new user table is held
// before it takes its place, so that the folder stays guarded.
class Restore {
public:
    ~Restore() {
        std::error_code ec;
        if (fresh_) fs::remove_all(*fresh_, ec);
        if (aside_) fs::remove_all(*aside_, ec);
    }

    // "" when the files are in place; otherwise what failed, the folder as it was.
    std::string run(const fs::path& archive) {
        fresh_ = scratchFolder(".ripristino-");
        aside_ = scratchFolder(".sostituiti-");
        if (!fresh_ || !aside_) return "Cartella di lavoro non creabile in " + dataFolder().string();
        std::string error;
        const auto files = devices::extractZip(archive, *fresh_, &error);
        if (!files) return error;
        const std::string userFile = "USER" + base::Upper(ui::sysExt());
        for (const fs::path& rel : *files)
            if (!rel.has_parent_path() && base::Upper(rel.string()) == userFile) {
                userHold_ = table::FileHold::take((*fresh_ / rel).string());
                if (!userHold_) return "Archivio utenti dell'archivio non utilizzabile: " + rel.string();
            }
        const std::map<std::string, fs::path> present = topLevelFiles();
        for (const fs::path& rel : *files) {
            fs::path current = dataFolder() / rel;
            if (!rel.has_parent_path())
                if (auto it = present.find(base::Upper(rel.string())); it != present.end()) current = it->second;
            if (std::string f = swapIn(rel, current); !f.empty()) {
                rollBack();
                return f;
            }
        }
        return {};
    }
    bool userReplaced() const { return userHold_ != nullptr; }

private:
    struct Step {
        fs::path target, staged, replaced, aside;
        bool movedIn = false;
    };

    std::map<std::string, fs::path> topLevelFiles() const {
        std::map<std::string, fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dataFolder(), ec))
            if (!e.is_directory(ec)) out.emplace(base::Upper(e.path().filename().string()), e.path());
        return out;
    }

    std::string swapIn(const fs::path& rel, const fs::path& current) {
        Step s{dataFolder() / rel, *fresh_ / rel, {}, *aside_ / rel};
        std::error_code ec;
        if (rel.has_parent_path()) {
            fs::create_directories(s.target.parent_path(), ec);
            fs::create_directories(s.aside.parent_path(), ec);
        }
        if (fs::exists(fs::symlink_status(current, ec))) {
            if (fs::is_directory(fs::symlink_status(current, ec)))
                return "Un file dell'archivio ha il nome di una cartella: " + rel.string();
            fs::rename(current, s.aside, ec);
            if (ec) return "File non sostituibile: " + current.string();
            s.replaced = current;
        }
        done_.push_back(s);
        fs::rename(s.staged, s.target, ec);
        if (ec) return "File non ripristinabile: " + s.target.string();
        done_.back().movedIn = true;
        return {};
    }

    void rollBack() {
        std::error_code ec;
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
            if (it->movedIn) fs::rename(it->target, it->staged, ec);
            if (!it->replaced.empty()) fs::rename(it->aside, it->replaced, ec);
        }
        done_.clear();
    }

    std::optional<fs::path> fresh_, aside_;
    std::unique_ptr<table::FileHold> userHold_;
    std::vector<Step> done_;
};

// The dialog's choice of an archive to restore; nullopt when the user gave up.
std::optional<std::string> chooseArchive() {
    window::FileDialogRequest req;
    req.title = std::string(kRestoreTitle);
    req.filters = {{"Archivi zip", {"*.zip"}}};
    req.folder = dialogFolder(settingOr("backuppath", kDefaultFolder));
    for (;;) {
        const std::optional<std::string> chosen = window::FileDialog(req);
        std::string answer;
        std::error_code ec;
        if (!chosen)
            answer = "A";
        else if (!fs::is_regular_file(base::resolveOutsidePath(*chosen), ec))
            answer = ui::Msg(kRestoreTitle, "Il file scelto non esiste.", "RA", "!");
        else
            answer = ui::Msg(kRestoreTitle, "Confermi l'operazione?", "SNA", "!", 3);
        if (answer == "S") return chosen;
        if (answer == "A") return std::nullopt;
    }
}

} // namespace

std::string proposedBackupName() {
    const std::string prefix = ui::makerBrand() ? "Arc_" : "copie";
    return settingOr("backup", kDefaultFolder) + prefix + base::Date::today().dtos() + ".zip";
}

bool ToBackup() {
    const std::string proposed = proposedBackupName();
    window::FileDialogRequest req;
    req.save = true;
    req.title = std::string(kBackupTitle);
    req.filters = {{"Archivi zip", {"*.zip"}}};
    req.folder = dialogFolder(folderOf(proposed));
    req.fileName = proposed.substr(folderOf(proposed).size());
    std::optional<std::string> chosen = window::FileDialog(req);
    if (!chosen) return false;
    if (base::Right(*chosen, 4) != ".zip") *chosen += ".zip";
    if (!holdFolder()) return false;
    const std::string folder = folderOf(*chosen);
    if (folder.size() <= kSettingWidth) shell::SaveIni("SYSTEM", "backup", folder);
    closeTable("Z_INI");
    const std::string error = archiveTables(base::resolveOutsidePath(*chosen));
    shell::closeEveryTable();
    if (error.empty()) return true;
    ui::Msg(kBackupTitle, base::utf8ToCp858(error), "K", "X");
    return false;
}

bool FromBackup() {
    if (ui::Msg(kRestoreTitle,
                "ATTENZIONE:;La procedura di RESTORE degli archivi e' un'operazione;di cancellazione IRREVERSIBILE "
                "degli archivi in uso,;sostituiti da una copia di backup creata precedentemente.;Si consiglia di "
                "creare prima una copia degli archivi,;e poi procedere al RESTORE dei dati.;;Si desidera continuare?",
                "SN", "!", 2) != "S")
        return false;
    const std::optional<std::string> archive = chooseArchive();
    if (!archive) return false;
    if (!holdFolder()) return false;
    std::string error;
    {
        Restore restore;
        error = restore.run(base::resolveOutsidePath(*archive));
        if (error.empty()) {
            // The old user table has moved aside; the new one is held instead.
            if (restore.userReplaced()) closeTable("USER");
            shell::ArcResetOptions options;
            options.userHeld = true;
            shell::ArcReset(std::nullopt, options);
        }
    }
    shell::closeEveryTable();
    if (error.empty()) return true;
    ui::Msg(kRestoreTitle, base::utf8ToCp858(error), "K", "X");
    return false;
}

bool Pr76() {
    if (ui::Msg("PR76", "Eseguo copia archivi?", "SN", "?", 2) == "S") ToBackup();
    return true;
}

} // namespace admin
