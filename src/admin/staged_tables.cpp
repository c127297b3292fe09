// Tables changed in copies that take their places at the end.
#include "admin/staged_tables.hpp"

#include <system_error>

#include "admin/backup.hpp"
#include "dictionary/own_names.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/file_copy.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

namespace fs = std::filesystem;

fs::path dataFolder() {
    return base::resolveDataPath(shell::sysText("sys_dbf")).value_or(base::dataFolder());
}

} // namespace

StagedTables::StagedTables() {
    // What a process stopped before its commit left: copies only, in a
    // folder its record proves (token and inode, read beneath the one open
    // of the folder that is then emptied), which no process holds any more
    // (another workstation's load under way keeps its own). A folder or a
    // file swapped in since the stop is left as it is, and so is a folder
    // of such a name without a record (an earlier version's, or anyone's
    // renamed to it): its name proves nothing.
    for (const base::FolderEntry& e : base::listFolder(dataFolder())) {
        const fs::path& p = e.path;
        if (e.kind != base::FileKind::Folder) continue;
        if (table::workFolderOwner(p, dict::kLoadWork) == table::WorkFolderOwner::Foreign) continue;
        if (const std::unique_ptr<table::File> hold = table::holdWorkFolder(p))
            table::removeProvenWorkFolder(p, dict::kLoadWork);
    }
    if (const std::optional<fs::path> made = table::makeWorkFolder(dataFolder(), dict::kLoadWork, {}, &mark_)) folder_ = *made;
}

StagedTables::~StagedTables() {
    closeCopies();
    if (!folder_.empty()) table::removeProvenWorkFolder(folder_, dict::kLoadWork);
}

void StagedTables::closeCopies() {
    for (const Staged& s : staged_)
        if (table::select(s.alias)) table::closeArea();
}

bool StagedTables::stage(std::string_view name) {
    if (folder_.empty()) {
        fault_ = "Cartella di lavoro non creabile in " + dataFolder().string();
        return false;
    }
    if (!ui::NetFunz("XUSE " + std::string(name))) return false;
    Staged s;
    s.alias = table::current()->alias();
    const fs::path data = table::current()->path();
    table::closeArea();
    s.hold = table::FileHold::take(data.string());
    if (!s.hold) {
        fault_ = "Archivio " + s.alias + " in uso da un altro utente";
        return false;
    }
    s.targets.push_back(data);
    const fs::path index = table::resolveFile((data.parent_path() / data.stem()).string(), ".CDX");
    if (base::fileExists(index)) s.targets.push_back(index);
    for (const fs::path& t : s.targets) {
        if (table::copyFile(t.string(), (folder_ / t.filename()).string()) != table::CopyEnd::Copied) {
            fault_ = "Archivio non copiabile: " + t.string();
            return false;
        }
    }
    const std::string copy = (folder_ / data.filename()).string();
    if (table::use(copy, table::OpenMode::Exclusive, s.alias) != table::OpenResult::Ok) {
        fault_ = "Copia di lavoro non apribile: " + copy;
        return false;
    }
    staged_.push_back(std::move(s));
    return true;
}

std::string StagedTables::commit() {
    closeCopies();
    std::vector<std::pair<fs::path, fs::path>> files;
    for (const Staged& s : staged_)
        for (const fs::path& t : s.targets) files.emplace_back(folder_ / t.filename(), t);
    fault_ = swapFilesIn(files);
    staged_.clear();  // the holds go with the old files
    return fault_;
}

} // namespace admin
