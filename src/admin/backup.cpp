// Backup and restore of the data folder (ToBackup, FromBackup, Pr76).
#include "admin/backup.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/zip_archive.hpp"
#include "platform/table/dbf_check.hpp"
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

constexpr const char* kStagedPrefix = ".ripristino-";
constexpr const char* kAsidePrefix = ".sostituiti-";
// In the folder of the replaced files while a swap is under way: the files
// the restore adds (one relative path a line). While it is there the folder
// holds the data folder as it was before the restore.
constexpr const char* kJournal = ".in-corso";

std::function<void(std::size_t)>& stepHook() {
    static std::function<void(std::size_t)> hook;
    return hook;
}

bool writeSynced(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

std::string readText(const fs::path& path) {
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts back what an interrupted or failed swap replaced, from its folder of
// replaced files: each of them moves back to its place, and the files the
// restore added go. Without the journal the swap had not begun, or had ended.
void undoSwap(const fs::path& aside) {
    std::error_code ec;
    const fs::path journal = aside / kJournal;
    if (!fs::exists(journal, ec)) return;
    std::vector<fs::path> back;
    for (auto it = fs::recursive_directory_iterator(aside, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path() != journal) back.push_back(fs::relative(it->path(), aside, ec));
    for (const fs::path& rel : back) fs::rename(aside / rel, dataFolder() / rel, ec);
    const std::string added = readText(journal);
    std::size_t at = 0;
    while (at < added.size()) {
        const std::size_t end = added.find('\n', at);
        const std::string rel = added.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? added.size() : end + 1;
        if (!rel.empty()) fs::remove(dataFolder() / rel, ec);
    }
    syncFolder(dataFolder());
    fs::remove(journal, ec);
}

// One file into its place in one rename: the old one stays reachable under
// its second name `aside` among the replaced files.
std::string swapIn(const fs::path& rel, const fs::path& target, const fs::path& staged, const fs::path& aside,
                   bool replaces) {
    std::error_code ec;
    if (rel.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        fs::create_directories(aside.parent_path(), ec);
    }
    if (replaces) {
        fs::create_hard_link(target, aside, ec);
        if (ec) return "File non sostituibile: " + target.string();
    }
    fs::rename(staged, target, ec);
    if (ec) return "File non ripristinabile: " + target.string();
    return {};
}

// The scratch folders a restore killed half-way left in the data folder: a
// swap under way is taken back, then they go.
void clearInterruptedRestores() {
    std::error_code ec;
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dataFolder(), ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory(ec) && (name.rfind(kStagedPrefix, 0) == 0 || name.rfind(kAsidePrefix, 0) == 0))
            left.push_back(e.path());
    }
    for (const fs::path& p : left)
        if (p.filename().string().rfind(kAsidePrefix, 0) == 0) undoSwap(p);
    for (const fs::path& p : left) fs::remove_all(p, ec);
}

// The fault of a staged table file, "" when it may take its place: a whole
// readable table whose fields are the ones the program expects of it.
std::string stagedTableFault(const fs::path& file) {
    const table::DataFileCheck check = table::checkDataFile(file.string());
    if (!check.fault.empty()) return check.fault;
    const std::vector<table::FieldDef> want = dict::engineFields(base::Upper(file.stem().string()));
    if (want.empty()) return {};
    const std::string diff = table::structureDifference(check.fields, want);
    return diff.empty() ? std::string() : "struttura diversa da quella attesa: " + diff;
}

// The restore of one archive into the data folder, all or nothing: the
// archive is extracted into a scratch folder and every table in it checked;
// then each file takes its place in one rename, the file it replaces (found
// in any letter case) kept as a second name in a folder of replaced files,
// with copies of the indexes the rebuild rewrites. A failure, the rebuild's
// included, puts everything back; so does the next restore or start after a
// restore killed half-way. The new user table is held before it takes its
// place, so that the folder stays guarded.
class Restore {
public:
    ~Restore() {
        std::error_code ec;
        if (fresh_) fs::remove_all(*fresh_, ec);
        if (aside_) {
            fs::remove(*aside_ / kJournal, ec);  // first: what is left is no longer the folder's past
            fs::remove_all(*aside_, ec);
        }
    }

    // "" when the files are in place; otherwise what failed, the folder as it was.
    std::string run(const fs::path& archive) {
        clearInterruptedRestores();
        fresh_ = scratchFolder(kStagedPrefix);
        aside_ = scratchFolder(kAsidePrefix);
        if (!fresh_ || !aside_) return "Cartella di lavoro non creabile in " + dataFolder().string();
        std::string error;
        const auto files = devices::extractZip(archive, *fresh_, &error);
        if (!files) return error;
        const std::string ext = base::Upper(ui::sysExt());
        for (const fs::path& rel : *files) {
            const std::string name = base::Upper(rel.filename().string());
            if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) continue;
            if (std::string fault = stagedTableFault(*fresh_ / rel); !fault.empty())
                return "L'archivio " + rel.string() + " della copia non e' leggibile:;" + fault +
                       ".;;Nessun archivio e' stato sostituito.";
        }
        const std::string userFile = "USER" + ext;
        for (const fs::path& rel : *files)
            if (!rel.has_parent_path() && base::Upper(rel.string()) == userFile) {
                userHold_ = table::FileHold::take((*fresh_ / rel).string());
                if (!userHold_) return "Archivio utenti dell'archivio non utilizzabile: " + rel.string();
            }
        if (std::string f = plan(*files); !f.empty()) return f;
        std::size_t n = 0;
        for (Step& s : steps_) {
            if (std::string f = swapIn(s.rel, s.target, s.staged, s.aside, s.replaces); !f.empty()) {
                rollBack();
                return f;
            }
            if (stepHook()) stepHook()(++n);
        }
        syncFolder(dataFolder());
        return {};
    }
    bool userReplaced() const { return userHold_ != nullptr; }
    // Puts the folder back as it was before the swap (after a failed rebuild).
    void rollBack() {
        if (aside_) undoSwap(*aside_);
    }

private:
    struct Step {
        fs::path rel, target, staged, aside;
        bool replaces = false;
    };

    std::map<std::string, fs::path> topLevelFiles() const {
        std::map<std::string, fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dataFolder(), ec))
            if (!e.is_directory(ec)) out.emplace(base::Upper(e.path().filename().string()), e.path());
        return out;
    }

    // Where each file goes, the journal of the files added, and copies of
    // the indexes of the dictionary's tables (the rebuild rewrites them in
    // place); "" or what stops the restore before anything changed.
    std::string plan(const std::vector<fs::path>& files) {
        const std::map<std::string, fs::path> present = topLevelFiles();
        std::string added;
        std::error_code ec;
        for (const fs::path& rel : files) {
            Step s{rel, dataFolder() / rel, *fresh_ / rel, {}};
            if (!rel.has_parent_path())
                if (auto it = present.find(base::Upper(rel.string())); it != present.end()) s.target = it->second;
            const fs::file_status st = fs::symlink_status(s.target, ec);
            if (fs::is_directory(st)) return "Un file dell'archivio ha il nome di una cartella: " + rel.string();
            s.replaces = fs::exists(st);
            s.aside = *aside_ / fs::relative(s.target, dataFolder(), ec);
            if (!s.replaces) added += fs::relative(s.target, dataFolder(), ec).string() + "\n";
            steps_.push_back(std::move(s));
        }
        for (const dict::FileEntry& entry : dict::sys_zFile()) {
            const auto it = present.find(base::Upper(base::Trim(entry.name)) + ".CDX");
            if (it == present.end()) continue;
            fs::copy_file(it->second, *aside_ / it->second.filename(), ec);
            if (ec) return "Indice non copiabile: " + it->second.string();
        }
        if (!writeSynced(*aside_ / kJournal, added)) return "Cartella di lavoro non scrivibile: " + aside_->string();
        syncFolder(*aside_);
        return {};
    }

    std::optional<fs::path> fresh_, aside_;
    std::unique_ptr<table::FileHold> userHold_;
    std::vector<Step> steps_;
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
            // The old user table has been replaced; the new one is held instead.
            if (restore.userReplaced()) closeTable("USER");
            shell::ArcResetOptions options;
            options.userHeld = true;
            if (!shell::ArcReset(std::nullopt, options)) {
                restore.rollBack();
                error = "Gli indici degli archivi ripristinati non si possono ricostruire:;"
                        "gli archivi in uso sono stati rimessi come erano.";
            }
        }
    }
    shell::closeEveryTable();
    if (error.empty()) return true;
    ui::Msg(kRestoreTitle, base::utf8ToCp858(error), "K", "X");
    return false;
}

void finishInterruptedRestore() {
    std::error_code ec;
    bool any = false;
    for (const auto& e : fs::directory_iterator(dataFolder(), ec))
        any = any || (e.is_directory(ec) && e.path().filename().string().rfind(kAsidePrefix, 0) == 0);
    if (!any) return;
    const std::string user = table::resolveFile((dataFolder() / "USER").string(), ui::sysExt());
    const std::unique_ptr<table::FileHold> hold = table::FileHold::take(user);
    if (hold || !fs::exists(user, ec)) clearInterruptedRestores();
}

std::string swapFilesIn(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& files) {
    const std::optional<fs::path> aside = scratchFolder(kAsidePrefix);
    if (!aside) return "Cartella di lavoro non creabile in " + dataFolder().string();
    std::error_code ec;
    std::string added;
    std::vector<bool> replaces;
    for (const auto& [staged, target] : files) {
        replaces.push_back(fs::exists(target, ec));
        if (!replaces.back()) added += fs::relative(target, dataFolder(), ec).string() + "\n";
    }
    std::string fault;
    if (!writeSynced(*aside / kJournal, added)) fault = "Cartella di lavoro non scrivibile: " + aside->string();
    syncFolder(*aside);
    for (std::size_t i = 0; fault.empty() && i < files.size(); ++i) {
        const fs::path rel = fs::relative(files[i].second, dataFolder(), ec);
        fault = swapIn(rel, files[i].second, files[i].first, *aside / rel, replaces[i]);
        if (fault.empty() && stepHook()) stepHook()(i + 1);
    }
    if (!fault.empty()) undoSwap(*aside);
    syncFolder(dataFolder());
    fs::remove(*aside / kJournal, ec);  // first: what is left is no longer the folder's past
    fs::remove_all(*aside, ec);
    return fault;
}

void setRestoreStepHook(std::function<void(std::size_t)> hook) { stepHook() = std::move(hook); }

bool Pr76() {
    if (ui::Msg("PR76", "Eseguo copia archivi?", "SN", "?", 2) == "S") ToBackup();
    return true;
}

} // namespace admin
