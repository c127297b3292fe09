// Backup and restore of the data folder (ToBackup, FromBackup, Pr76).
#include "admin/backup.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "admin/restore_journal.hpp"
#include "dictionary/own_names.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/date.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/places.hpp"
#include "platform/devices/registry.hpp"
#include "platform/devices/zip_archive.hpp"
#include "platform/table/dbf_check.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/file_copy.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "shell/arc_reset.hpp"
#include "shell/password.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "shell/startup.hpp"
#include "ui/view_only.hpp"
#include "ui/data_folder.hpp"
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

// The place `key` of the backup (its archives' folder "backup", the
// restore's "backuppath") as the shared row picks it among the
// workstation's (devices/places.hpp).
devices::PlaceChoice backupPlace(std::string_view key) { return devices::choosePlace(key, shell::ReadIni("SYSTEM", key)); }

// The folder of that place as the dialogs take it (text of the table code
// page, ending in a separator): ".\Backup\" when the place is not set or its
// row is refused.
std::string placeFolder(std::string_view key) {
    const devices::PlaceChoice place = backupPlace(key);
    if (!place.chosen()) return std::string(kDefaultFolder);
    if (place.inDataFolder) {
        const std::string row = base::Alltrim(shell::ReadIni("SYSTEM", key));
        return row.back() == '\\' || row.back() == '/' ? row : row + "\\";
    }
    return base::utf8ToCp858((place.path / "").string());
}

// A refused row of the shared settings told to the clerk, once per call.
void tellRefusedPlace(std::string_view key, std::string_view title) {
    if (const devices::PlaceChoice place = backupPlace(key); place.refused())
        ui::Msg(title, base::utf8ToCp858(place.refusal), "K", "!");
}

// The data folder: sys_dbf (".\" the current one).
fs::path dataFolder() {
    return base::resolveDataPath(shell::sysText("sys_dbf")).value_or(base::dataFolder());
}

// A folder as the dialogs take it (the text of the table code page), made
// when it is missing so that the dialog can open there.
std::string dialogFolder(std::string_view folder) {
    const fs::path real = base::resolveOutsidePath(folder);
    base::makeFolders(real);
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

// A file of the data folder that a backup looks at: one named as a table
// (sys_ext, any letter case). One the program keeps for itself (the table
// editor's work tables and a structure change's old pair) is not the firm's
// data, and no restore would take it back: it is not looked at.
bool namedAsTable(const base::FolderEntry& e) {
    const std::string& name = e.name;
    if (dict::ownNameOf(name)) return false;
    const std::string ext = ui::sysExt();
    return name.size() > ext.size() && base::iequals(name.substr(name.size() - ext.size()), ext);
}

// A file of the data folder, or an entry of a copy, that a backup leaves
// out or a restore does not take back, with why, in the clerk's words.
struct LeftOut {
    std::string name, why;
    bool shownWhole = false;  // `why` names the entry itself (a name not to be shown as it is)
};

std::string leftOutLines(const std::vector<LeftOut>& left) {
    std::string out;
    for (const LeftOut& l : left) out += ";" + (l.shownWhole ? l.why : l.name + ": " + l.why);
    return out;
}

// A copy of the table file `from` at `to`, read through the table engine's
// files (on a network share they read what the server holds, never this
// client's cache) while the table is held as an exclusive open holds it, so
// that no process changes it half-way. The user table is held already (the
// backup's own exclusive open). "" or what failed.
std::string copyTable(const fs::path& from, const fs::path& to, bool held) {
    std::unique_ptr<table::FileHold> hold;
    if (!held && !(hold = table::FileHold::take(from.string())))
        return "Archivio in uso da un altro programma: " + from.filename().string();
    switch (table::copyFile(from.string(), to.string())) {
    case table::CopyEnd::NotRead: return "File non leggibile: " + from.string();
    case table::CopyEnd::NotCreated: return "File non creabile: " + to.string();
    case table::CopyEnd::NotWritten: return "Scrittura non riuscita (disco pieno?): " + to.string();
    case table::CopyEnd::Copied: break;
    }
    if (const base::FileInfo was = base::fileInfo(from); was.exists()) base::setFileTime(to, was.modified);
    return {};
}

// The workstation's mark of a backup's work folder: this text and the
// folder's path. Only folders so marked are ever removed by a backup or a
// start: a folder of the right name that this workstation did not make is
// never touched, wherever it lies.
constexpr std::string_view kBackupMark = "copia-in-corso ";

// Removes what backups of this workstation stopped half-way left: each work
// folder it marked, once it holds it (no backup of it is under way), opened
// following no link, proved by its own record (its token and the folder's
// inode) and emptied beneath that handle; a folder that is no longer the one
// marked (a folder of the clerk's renamed to its name, another user's) is
// left and forgotten.
void clearBackupLeftovers() {
    for (const std::string& mark : devices::stationMarks(kBackupMark)) {
        const fs::path folder = mark.substr(kBackupMark.size());
        const base::PlaceRoot root(folder.parent_path());
        // A name that is no longer a folder (a link now) is left.
        bool done = !base::isFolder(folder) || table::workFolderToken(folder, dict::kBackupWork).empty();
        if (!done)
            if (const std::unique_ptr<table::File> hold = table::holdWorkFolder(folder))
                done = table::removeProvenWorkFolder(folder, dict::kBackupWork) || errno == EPERM;
        if (done) devices::unmarkStation(mark);
    }
}

// A backup killed as it made its work folder, before its mark was written,
// left the folder empty: such an empty folder in `folder` goes too (an
// empty folder holds nothing to lose, and a link or a full folder is never
// removed by this).
void clearEmptyBackupWork(const fs::path& folder) {
    const base::PlaceRoot root(folder);
    for (const base::FolderEntry& e : base::listFolder(folder))
        if (e.kind == base::FileKind::Folder && !table::workFolderToken(e.path, dict::kBackupWork).empty())
            base::removeFolder(e.path);
}

// A work folder of the backup beside its archive, marked as this
// workstation's and held while the backup runs.
std::optional<fs::path> makeBackupWork(const fs::path& folder, std::unique_ptr<table::File>& hold) {
    return table::makeWorkFolder(folder, dict::kBackupWork, {}, &hold, [](const fs::path& made) {
        return devices::markStation(std::string(kBackupMark) + made.string());
    });
}

// The backup's own work folder, once it is done: only while its record
// proves it is that folder (another may have been renamed to its name
// meanwhile); else the mark is forgotten and the folder left.
void removeBackupWork(const fs::path& work) {
    if (table::removeProvenWorkFolder(work, dict::kBackupWork) || errno == EPERM)
        devices::unmarkStation(std::string(kBackupMark) + work.string());
}

// The archive written whole at `whole` takes the name `archive`: pushed to
// the storage first, then renamed in one step. "" or what failed.
std::string putInPlace(const fs::path& whole, const fs::path& archive) {
    const std::unique_ptr<table::File> file = table::fileSystem().open(whole.string(), false);
    if (!file || !file->sync()) return "Scrittura non riuscita: " + archive.string();
    if (!table::fileSystem().rename(whole.string(), archive.string())) return "Archivio non creabile: " + archive.string();
    table::syncFolder(archive.parent_path());
    return {};
}

std::string readBackFault(const fs::path& archive);
std::string stagedTableFault(const fs::path& file);

// Every table of the data folder into `archive`; what is left out (a file
// named as a table that is no table a restore takes back) into `left`. The
// copies of the tables and the archive being written lie in a work folder
// beside the archive, marked and held while the backup runs, so that the
// next backup or start removes what a backup stopped half-way leaves; the
// archive is read back as a restore reads it, and takes its name once it
// reads whole. "" or what failed.
std::string archiveTables(const fs::path& archive, std::vector<LeftOut>& left) {
    std::vector<devices::ZipSource> files;
    for (const base::FolderEntry& e : base::listFolder(dataFolder())) {
        if (!namedAsTable(e)) continue;
        if (e.kind != base::FileKind::Regular) left.push_back({e.name, "non e' un file ordinario"});
        else if (std::string why = restore::nameFault(e.name); !why.empty()) left.push_back({e.name, why});
        else files.push_back({e.name, e.path});
    }
    // The folder holds the user table at least (held now): none read, none there.
    if (files.empty()) return "Cartella dati non leggibile: " + dataFolder().string();
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    clearBackupLeftovers();
    clearEmptyBackupWork(archive.parent_path());
    std::unique_ptr<table::File> hold;
    const std::optional<fs::path> work = makeBackupWork(archive.parent_path(), hold);
    if (!work) return "Archivio non creabile: " + archive.string();
    std::string fault;
    const std::string user = base::Upper("USER" + ui::sysExt());
    std::vector<devices::ZipSource> taken;
    for (devices::ZipSource& f : files) {
        const fs::path copy = *work / f.name;
        if (!fault.empty()) break;
        fault = copyTable(f.file, copy, base::Upper(f.name) == user);
        // What the restore would not take back stays out of the copy.
        if (std::string why = fault.empty() ? stagedTableFault(copy) : std::string(); !why.empty()) {
            left.push_back({f.name, why});
            base::removeFile(copy);
            continue;
        }
        taken.push_back({f.name, copy});
    }
    const fs::path whole = *work / "copia.zip";
    if (fault.empty()) fault = devices::writeZip(whole, taken);
    if (fault.empty()) fault = readBackFault(whole);
    if (fault.empty()) fault = putInPlace(whole, archive);
    hold.reset();
    removeBackupWork(*work);
    return fault;
}

std::function<void(std::size_t)>& stepHook() {
    static std::function<void(std::size_t)> hook;
    return hook;
}

// Whether `file` lies at the top level of the data folder.
bool inDataFolder(const fs::path& file) { return ui::atTopOf(file, dataFolder()); }

std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : ";") + t;
    return out;
}

// One file into its place in one rename: the old one stays reachable under
// its second name `aside` among the replaced files.
std::string swapIn(const fs::path& target, const fs::path& staged, const fs::path& aside, bool replaces) {
    if (replaces && !table::fileSystem().link(target.string(), aside.string()))
        return "File non sostituibile: " + target.string();
    if (!table::fileSystem().rename(staged.string(), target.string())) return "File non ripristinabile: " + target.string();
    return {};
}

std::string stemOf(const std::string& name) { return base::Upper(fs::path(name).stem().string()); }

// The entries of a copy that a restore leaves in it, with why: a folder, a
// link, a path, a name no file of the data folder may have (dict::ownNames
// included) or any file but a table, index or memo file, and an index or
// memo file without its table. Why the whole copy may not be restored
// instead ("" when it may): two entries of one name (in any letter case),
// or no table at all. Told before anything is read of them.
std::string archiveFault(const std::vector<devices::ZipEntry>& entries, std::vector<LeftOut>& strays) {
    std::set<std::string> seen, tables;
    std::vector<const devices::ZipEntry*> kept;
    for (const devices::ZipEntry& e : entries) {
        if (std::string unsafe = devices::unsafeEntryName(e.name); !unsafe.empty()) {
            strays.push_back({e.name, unsafe, true});
            continue;
        }
        std::string why = e.link ? "collegamento o file speciale" : e.folder ? "cartella" : restore::nameFault(e.name);
        if (!why.empty()) {
            strays.push_back({e.name, why});
            continue;
        }
        if (!seen.insert(base::Upper(e.name)).second) return "Nome doppio nell'archivio: " + e.name;
        if (restore::kindOf(e.name) == restore::FileKind::Table) tables.insert(stemOf(e.name));
        kept.push_back(&e);
    }
    for (const devices::ZipEntry* e : kept) {
        const restore::FileKind kind = restore::kindOf(e->name);
        if (kind != restore::FileKind::Table && !tables.count(stemOf(e->name)))
            strays.push_back({e->name, std::string(kind == restore::FileKind::Index ? "indice" : "file memo") +
                                           " senza il suo archivio"});
    }
    if (tables.empty()) return "La copia non contiene nessun archivio dei dati (file " + ui::sysExt() + ").";
    return {};
}

bool isStray(const std::vector<LeftOut>& strays, const std::string& name) {
    return std::any_of(strays.begin(), strays.end(), [&](const LeftOut& l) { return l.name == name; });
}

// What the archive's file `name` is not, as the restore tells it.
std::string unreadable(const std::string& name, restore::FileKind kind, const std::string& fault) {
    const char* what = kind == restore::FileKind::Table ? "L'archivio " : kind == restore::FileKind::Index ? "L'indice " : "Il file ";
    return what + name + " della copia non e' leggibile:;" + fault + ".;;Nessun archivio e' stato sostituito.";
}

// The first bytes of each entry read before any is extracted: a table's
// whole header (its length is a 16-bit field).
constexpr std::size_t kHeadBytes = 65536;
// The room an index or memo file may take beside its table: this much, and
// this much more for each of the table's records.
constexpr std::uint64_t kCompanionBase = 1u << 20;
constexpr std::uint64_t kCompanionPerRecord = 16u << 10;

// Why the entries, by their first bytes (`heads`, in archive order), may
// not be extracted: each table's header read, its fields the ones the
// program expects of it and its size the one its records make; each index
// and memo file within the room its table's records can need. A table the
// dictionary does not know that reads as no table is a stray (into
// `strays`, with its index and memo files), not a refusal. "" when they
// may. Nothing has been written yet.
std::string headFault(const std::vector<devices::ZipEntry>& entries, const std::vector<std::string>& heads,
                      std::vector<LeftOut>& strays) {
    std::map<std::string, std::uint32_t> records;
    std::set<std::string> strayTables;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const devices::ZipEntry& e = entries[i];
        if (restore::kindOf(e.name) != restore::FileKind::Table || isStray(strays, e.name)) continue;
        const table::DataHeadCheck check = table::checkDataHead(heads[i], e.size);
        std::string fault = check.fault;
        const std::vector<table::FieldDef> want = dict::engineFields(stemOf(e.name));
        if (!fault.empty() && want.empty()) {
            strays.push_back({e.name, fault});
            strayTables.insert(stemOf(e.name));
            continue;
        }
        if (fault.empty() && !want.empty())
            if (const std::string diff = table::structureDifference(check.fields, want); !diff.empty())
                fault = "struttura diversa da quella attesa: " + diff;
        if (!fault.empty()) return unreadable(e.name, restore::FileKind::Table, fault);
        records[stemOf(e.name)] = check.records;
    }
    if (records.empty()) return "La copia non contiene nessun archivio dei dati (file " + ui::sysExt() + ") leggibile.";
    for (const devices::ZipEntry& e : entries) {
        const restore::FileKind kind = restore::kindOf(e.name);
        if (kind == restore::FileKind::Table || isStray(strays, e.name)) continue;
        if (strayTables.count(stemOf(e.name))) {
            strays.push_back({e.name, "il suo archivio non si ripristina"});
            continue;
        }
        const std::uint32_t n = records[stemOf(e.name)];
        if (e.size > kCompanionBase + n * kCompanionPerRecord)
            return unreadable(e.name, kind,
                              "occupa " + std::to_string(e.size) + " byte, piu' di quanti ne servano ai " + std::to_string(n) +
                                  " record del suo archivio");
    }
    return {};
}

// Why the copy written at `archive` would not be restored whole, read as a
// restore reads it: its entries, each table's header, every entry to its
// end. "" when it would.
std::string readBackFault(const fs::path& archive) {
    std::string error;
    const auto entries = devices::listZip(archive, &error);
    const auto heads = entries ? devices::readZipHeads(archive, kHeadBytes, &error) : std::nullopt;
    std::vector<LeftOut> strays;
    if (error.empty()) error = archiveFault(*entries, strays);
    if (error.empty()) error = headFault(*entries, *heads, strays);
    if (error.empty() && !strays.empty()) error = "voci che il ripristino lascerebbe:" + leftOutLines(strays);
    if (error.empty()) error = devices::verifyZip(archive);
    return error.empty() ? std::string() : "La copia scritta non si rilegge come la leggerebbe il ripristino:;" + error;
}

// The bytes the table, index and memo files of the data folder take now.
std::uint64_t tablesInUse() {
    std::uint64_t bytes = 0;
    for (const base::FolderEntry& e : base::listFolder(dataFolder()))
        if (e.kind == base::FileKind::Regular && restore::kindOf(e.name) != restore::FileKind::Other)
            bytes += base::fileInfo(e.path).size;
    return bytes;
}

// An archive that takes more than this many times the tables in use once
// extracted (and more than kLargeFloor: a new folder's tables are small) is
// restored only when the user confirms it.
constexpr std::uint64_t kLargeTimes = 4;
constexpr std::uint64_t kLargeFloor = std::uint64_t{256} << 20;

std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); }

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

// Opens the staged table `file` (with its index, when there is one) in an
// area of its own and runs `look` on it; "" or the fault found.
template <class Look>
std::string lookAtStaged(const fs::path& file, Look look) {
    constexpr const char* kAlias = "QVCOPIA";
    table::KeepArea keep;
    table::select(0);
    std::string fault;
    try {
        const table::OpenResult r = table::use(file.string(), table::OpenMode::Exclusive, kAlias);
        if (r == table::OpenResult::IndexDamaged) fault = "indice danneggiato";
        else if (r != table::OpenResult::Ok) fault = "non apribile";
        else fault = look(*table::current());
    } catch (const std::exception& e) {
        fault = e.what();
    }
    if (table::select(kAlias)) table::closeArea();
    return fault;
}

// An index that comes with its table: every tag kept and holding the keys
// of the table's records.
std::string stagedIndexFault(const fs::path& table) {
    return lookAtStaged(table, [](table::WorkArea& w) {
        return w.indexDamaged() || !w.lostTags().empty() || w.orderCount() == 0 || !w.indexConsistent()
                   ? std::string("indice danneggiato")
                   : std::string();
    });
}

// Why a staged user table would let no administrator log in, "" when it
// would: its first record is the administrator "000", not deleted, not
// disabled, with no password or one in the stored form.
std::string usersFault(const fs::path& user) {
    return lookAtStaged(user, [](table::WorkArea& w) {
        if (w.recCount() == 0) return std::string("non contiene nessun utente");
        w.setOrder(0);
        w.goTo(1);
        if (w.deleted()) return std::string("il primo utente e' cancellato");
        if (base::Trim(table::fieldText(w, "UTNR")) != "000")
            return std::string("il primo utente non e' l'amministratore 000");
        if (w.fieldPos("GRP") <= 0 || table::fieldNumber(w, "GRP") == 0)
            return std::string("l'amministratore 000 e' disattivato");
        const std::string pwd = std::string(base::Trim(table::fieldText(w, "PWD")));
        if (!shell::passwordBlank(pwd) && pwd.rfind("$argon2id$", 0) != 0)
            return std::string("la password dell'amministratore 000 non e' leggibile");
        return std::string();
    });
}

// The restore of one archive into the data folder, all or nothing: the
// archive's entries are checked, it is extracted into a work folder and
// every file in it checked; then each file takes its place in one rename,
// the file it replaces (found in any letter case) kept as a second name in
// the folder of replaced files, with copies of the indexes the rebuild
// rewrites. A failure, the rebuild's included, puts everything back; so does
// the next restore or start after a restore killed half-way
// (restore_journal.hpp). The new user table is held before it takes its
// place, so that the folder stays guarded.
class Restore {
public:
    ~Restore() {
        userHold_.reset();  // on success the held table is in the data folder by now
        if (fresh_) restore::removeWorkFolder(*fresh_);
        if (aside_) restore::keepSwap(*aside_);
    }

    // "" when the files are in place; otherwise what failed, the folder as it was.
    std::string run(const fs::path& archive) {
        std::string error;
        const auto entries = devices::listZip(archive, &error);
        if (!entries) return error;
        if (std::string fault = archiveFault(*entries, strays_); !fault.empty())
            return "La copia non si puo' ripristinare:;" + fault + ";;Nessun archivio e' stato sostituito.";
        const auto heads = devices::readZipHeads(archive, kHeadBytes, &error);
        if (!heads) return error;
        if (std::string fault = headFault(*entries, *heads, strays_); !fault.empty()) return fault;
        std::uint64_t total = 0;
        for (const devices::ZipEntry& e : *entries)
            if (!isStray(strays_, e.name)) total += e.size;
        if (const std::uint64_t now = tablesInUse(); total > kLargeFloor && total > kLargeTimes * now &&
                                                     ui::Msg(kRestoreTitle,
                                                             "La copia occupa " + megabytes(total) +
                                                                 " MB una volta estratta:;piu' di " + std::to_string(kLargeTimes) +
                                                                 " volte gli archivi in uso (" + megabytes(now) +
                                                                 " MB).;;Procedere con il ripristino?",
                                                             "SN", "!", 2) != "S") {
            declined_ = true;
            return {};
        }
        if (const auto left = restore::clearLeftovers(dataFolder()); !left.empty())
            return "Un ripristino precedente ha lasciato nella cartella dei dati:;" + lines(left) +
                   ";;Nessun archivio e' stato sostituito.";
        fresh_ = restore::makeWorkFolder(dataFolder(), restore::kStagedPrefix);
        aside_ = restore::makeWorkFolder(dataFolder(), restore::kAsidePrefix);
        if (!fresh_ || !aside_) return "Cartella di lavoro non creabile in " + dataFolder().string();
        const auto files = devices::extractZip(archive, *fresh_, &error,
                                               [&](const devices::ZipEntry& e) { return !isStray(strays_, e.name); });
        if (!files) return error + ";;Nessun archivio e' stato sostituito.";
        if (std::string fault = check(*files); !fault.empty()) return fault;
        if (std::string f = plan(*files); !f.empty()) return f;
        std::size_t n = 0;
        for (Step& s : steps_) {
            if (std::string f = swapIn(s.target, s.staged, s.aside, s.replaces); !f.empty()) {
                rollBack();
                return f;
            }
            if (stepHook()) stepHook()(++n);
        }
        table::syncFolder(dataFolder());
        return {};
    }
    bool userReplaced() const { return userHold_ != nullptr; }
    // The user chose not to restore an archive this large.
    bool declined() const { return declined_; }
    // The entries of the copy left in it, with why.
    const std::vector<LeftOut>& strays() const { return strays_; }
    // Puts the folder back as it was before the swap (after a failed rebuild).
    void rollBack() {
        if (aside_) restore::takeBack(dataFolder(), *aside_);
        aside_.reset();
    }

private:
    struct Step {
        fs::path target, staged, aside;
        bool replaces = false;
    };

    // Every table, index and memo file of the archive as a restore wants it;
    // the new user table held. "" or why the restore stops.
    std::string check(const std::vector<fs::path>& files) {
        const std::string ext = base::Upper(ui::sysExt());
        for (const fs::path& rel : files)
            if (restore::kindOf(rel.string()) == restore::FileKind::Table)
                if (std::string fault = stagedTableFault(*fresh_ / rel); !fault.empty())
                    return unreadable(rel.string(), restore::FileKind::Table, fault);
        for (const fs::path& rel : files) {
            const restore::FileKind kind = restore::kindOf(rel.string());
            std::string fault;
            if (kind == restore::FileKind::Memo && base::fileInfo(*fresh_ / rel).size < 512) fault = "file memo tagliato";
            if (kind == restore::FileKind::Index) fault = stagedIndexFault(table::resolveFile((*fresh_ / rel.stem()).string(), ext));
            if (!fault.empty()) return unreadable(rel.string(), kind, fault);
        }
        for (const fs::path& rel : files)
            if (base::Upper(rel.string()) == "USER" + ext) {
                if (std::string why = usersFault(*fresh_ / rel); !why.empty())
                    return "L'archivio " + rel.string() + " della copia non lascerebbe entrare nessun amministratore:;" +
                           why + ".;;Nessun archivio e' stato sostituito.";
                userHold_ = table::FileHold::take((*fresh_ / rel).string());
                if (!userHold_) return "Archivio utenti dell'archivio non utilizzabile: " + rel.string();
            }
        return {};
    }

    std::map<std::string, fs::path> topLevelFiles() const {
        std::map<std::string, fs::path> out;
        for (const base::FolderEntry& e : base::listFolder(dataFolder()))
            if (e.kind != base::FileKind::Folder) out.emplace(base::Upper(e.name), e.path);
        return out;
    }

    // Where each file goes, copies of the indexes of the dictionary's tables
    // that the archive leaves in place (the rebuild rewrites them), and the
    // journal of what the swap replaces and adds; "" or what stops the
    // restore before anything changed.
    std::string plan(const std::vector<fs::path>& files) {
        const std::map<std::string, fs::path> present = topLevelFiles();
        std::vector<std::string> replaced;
        std::vector<restore::Added> added;
        std::set<std::string> targets;
        for (const fs::path& rel : files) {
            Step s{dataFolder() / rel, *fresh_ / rel, {}};
            if (auto it = present.find(base::Upper(rel.string())); it != present.end()) s.target = it->second;
            const base::FileInfo st = base::fileInfo(s.target);
            if (st.kind == base::FileKind::Folder || st.kind == base::FileKind::Link)
                return "Un file dell'archivio ha il nome di una cartella o di un collegamento: " + rel.string();
            s.replaces = st.exists();
            const std::string name = s.target.filename().string();
            s.aside = *aside_ / name;
            if (s.replaces) replaced.push_back(name);
            else added.push_back({name, base::fileInfo(s.staged).inode});
            targets.insert(base::Upper(name));
            steps_.push_back(std::move(s));
        }
        for (const dict::FileEntry& entry : dict::sys_zFile()) {
            const auto it = present.find(base::Upper(base::Trim(entry.name)) + ".CDX");
            if (it == present.end() || targets.count(it->first)) continue;
            if (table::copyFile(it->second.string(), (*aside_ / it->second.filename()).string()) != table::CopyEnd::Copied)
                return "Indice non copiabile: " + it->second.string();
            replaced.push_back(it->second.filename().string());
        }
        if (!restore::writeJournal(*aside_, replaced, added)) return "Cartella di lavoro non scrivibile: " + aside_->string();
        return {};
    }

    std::optional<fs::path> fresh_, aside_;
    std::unique_ptr<table::FileHold> userHold_;
    bool declined_ = false;
    std::vector<LeftOut> strays_;
    std::vector<Step> steps_;
};

// The end of a backup or a restore under `title`: without `error`, what it
// left (when anything) told after `heading`, and true; else `error` told,
// and false.
bool outcome(std::string_view title, const std::string& error, const std::string& heading, const std::vector<LeftOut>& left) {
    if (error.empty()) {
        if (!left.empty()) ui::Msg(title, base::utf8ToCp858(heading + leftOutLines(left)), "K", "!");
        return true;
    }
    ui::Msg(title, base::utf8ToCp858(error), "K", "X");
    return false;
}

// The dialog's choice of an archive to restore; nullopt when the user gave up.
std::optional<std::string> chooseArchive() {
    window::FileDialogRequest req;
    req.title = std::string(kRestoreTitle);
    req.filters = {{"Archivi zip", {"*.zip"}}};
    req.folder = dialogFolder(placeFolder("backuppath"));
    for (;;) {
        const std::optional<std::string> chosen = window::FileDialog(req);
        std::string answer;
        const fs::path file = chosen ? base::resolveOutsidePath(*chosen) : fs::path();
        // Looked at as the restore reads it: beneath its folder, not through a link.
        std::optional<base::PlaceRoot> root;
        if (chosen) root.emplace(file.parent_path());
        if (!chosen)
            answer = "A";
        else if (!base::isPlainFile(file))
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
    return placeFolder("backup") + prefix + base::Date::today().dtos() + ".zip";
}

bool ToBackup() {
    tellRefusedPlace("backup", kBackupTitle);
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
    const fs::path archive = base::resolveOutsidePath(*chosen);
    // The shared row keeps the folder only as a choice among the
    // workstation's places (or a folder of the data folder): a path there
    // would be refused at the next backup.
    std::string row = devices::placeEntryOf(archive.parent_path());
    if (row.empty() && base::inDataFolder(archive.parent_path())) {
        row = ".\\";
        for (const fs::path& part : archive.parent_path().lexically_relative(dataFolder()))
            if (!part.empty() && part != ".") row += base::utf8ToCp858(part.string()) + "\\";
    }
    // A user who may only look leaves the firm's setting as it is.
    if (!row.empty() && row.size() <= kSettingWidth && !ui::viewOnly()) shell::SaveIni("SYSTEM", "backup", row);
    closeTable("Z_INI");
    std::vector<LeftOut> left;
    std::string error;
    {
        // The chosen folder is a place of this workstation while the backup
        // works there: nothing beneath it is reached through a link.
        const base::PlaceRoot root(archive.parent_path());
        error = archiveTables(archive, left);
    }
    shell::closeEveryTable();
    return outcome(kBackupTitle, error,
                   "La copia e' stata creata, ma questi file della cartella dei dati;non sono nella copia e un "
                   "ripristino non li riporterebbe:",
                   left);
}

bool FromBackup() {
    // A folder whose tables are only read is never restored into: told
    // before anything is asked or touched.
    if (const std::string why = table::folderReadOnly(dataFolder().string()); !why.empty()) {
        ui::Msg(kRestoreTitle,
                "Il ripristino non si puo' fare nella cartella dei dati;" + base::utf8ToCp858(dataFolder().string()) + ":;" + why,
                "K", "X");
        return false;
    }
    if (ui::Msg(kRestoreTitle,
                "ATTENZIONE:;La procedura di RESTORE degli archivi e' un'operazione;di cancellazione IRREVERSIBILE "
                "degli archivi in uso,;sostituiti da una copia di backup creata precedentemente.;Si consiglia di "
                "creare prima una copia degli archivi,;e poi procedere al RESTORE dei dati.;;Si desidera continuare?",
                "SN", "!", 2) != "S")
        return false;
    tellRefusedPlace("backuppath", kRestoreTitle);
    const std::optional<std::string> archive = chooseArchive();
    if (!archive) return false;
    if (!holdFolder()) return false;
    std::string error;
    std::vector<LeftOut> strays;
    {
        const fs::path file = base::resolveOutsidePath(*archive);
        const base::PlaceRoot root(file.parent_path());
        Restore restore;
        error = restore.run(file);
        strays = restore.strays();
        if (restore.declined()) {
            shell::closeEveryTable();
            return false;
        }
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
    return outcome(kRestoreTitle, error,
                   "Gli archivi della copia sono stati ripristinati.;Questi file della copia non sono stati ripristinati:",
                   strays);
}

void finishInterruptedRestore() {
    const std::string user = table::resolveFile((dataFolder() / "USER").string(), ui::sysExt());
    const std::unique_ptr<table::FileHold> hold = table::FileHold::take(user);
    if (!hold && base::fileExists(user)) return;
    bool any = false;
    for (const base::FolderEntry& e : base::listFolder(dataFolder())) {
        const std::string& name = e.name;
        any = any || name.rfind(restore::kAsidePrefix, 0) == 0 || name.rfind(restore::kStagedPrefix, 0) == 0;
    }
    if (any)
        if (const auto refused = restore::clearLeftovers(dataFolder()); !refused.empty())
            ui::Msg(kRestoreTitle, base::utf8ToCp858("Il ripristino interrotto non e' stato ripreso del tutto:;" + lines(refused)), "K", "X");
    // What a backup of this workstation stopped half-way left beside its
    // archive.
    clearBackupLeftovers();
    // Once the settings store is there: the folder of this workstation's backups.
    if (!base::isPlainFile(table::resolveFile((dataFolder() / "Z_INI").string(), ui::sysExt()))) return;
    const devices::PlaceChoice place = backupPlace("backup");
    closeTable("Z_INI");
    if (!place.refused()) clearEmptyBackupWork(place.chosen() ? place.path : base::resolveOutsidePath(kDefaultFolder));
}

std::string swapFilesIn(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& files) {
    std::vector<std::string> replaced;
    std::vector<restore::Added> added;
    std::vector<bool> replaces;
    for (const auto& [staged, target] : files) {
        const std::string name = target.filename().string();
        if (!restore::nameFault(name).empty() || !inDataFolder(target))
            return "File non sostituibile: " + target.string();
        replaces.push_back(base::fileExists(target));
        if (replaces.back()) replaced.push_back(name);
        else added.push_back({name, base::fileInfo(staged).inode});
    }
    const std::optional<fs::path> aside = restore::makeWorkFolder(dataFolder(), restore::kAsidePrefix);
    if (!aside) return "Cartella di lavoro non creabile in " + dataFolder().string();
    std::string fault;
    if (!restore::writeJournal(*aside, replaced, added)) fault = "Cartella di lavoro non scrivibile: " + aside->string();
    for (std::size_t i = 0; fault.empty() && i < files.size(); ++i) {
        fault = swapIn(files[i].second, files[i].first, *aside / files[i].second.filename(), replaces[i]);
        if (fault.empty() && stepHook()) stepHook()(i + 1);
    }
    table::syncFolder(dataFolder());
    if (!fault.empty()) restore::takeBack(dataFolder(), *aside);
    else restore::keepSwap(*aside);
    return fault;
}

void setRestoreStepHook(std::function<void(std::size_t)> hook) { stepHook() = std::move(hook); }

bool Pr76() {
    if (ui::Msg("PR76", "Eseguo copia archivi?", "SN", "?", 2) == "S") ToBackup();
    return true;
}

} // namespace admin
