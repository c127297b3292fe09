// Tables changed in copies that take their places at the end.
#include "admin/staged_tables.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "admin/backup.hpp"
#include "platform/base/data_path.hpp"
#include "platform/table/file_copy.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".importazione-";
// Held (a write lock on the whole file) by the process working in the folder.
constexpr const char* kMark = ".in-uso";

// A write lock on the mark of `folder` (made when missing, never followed
// when a link); the descriptor, -1 when another process holds it.
int lockMark(const fs::path& folder) {
    const int fd = ::open((folder / kMark).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &l) == 0) return fd;
    ::close(fd);
    return -1;
}

fs::path dataFolder() {
    return base::resolveDataPath(shell::sysText("sys_dbf")).value_or(base::dataFolder());
}

} // namespace

StagedTables::StagedTables() {
    std::error_code ec;
    // What a process stopped before its commit left: copies only, which no
    // process holds any more (another workstation's load under way keeps its own).
    for (const auto& e : fs::directory_iterator(dataFolder(), ec))
        if (e.is_directory(ec) && !e.is_symlink(ec) && e.path().filename().string().rfind(kPrefix, 0) == 0)
            if (const int fd = lockMark(e.path()); fd >= 0) {
                fs::remove_all(e.path(), ec);
                ::close(fd);
            }
    const std::string made = table::fileSystem().makeUniqueFolder((dataFolder() / (std::string(kPrefix) + "XXXXXX")).string());
    if (made.empty()) return;
    mark_ = lockMark(made);
    if (mark_ >= 0) folder_ = made;
    else fs::remove_all(made, ec);
}

StagedTables::~StagedTables() {
    closeCopies();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    if (mark_ >= 0) ::close(mark_);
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
    std::error_code ec;
    if (fs::exists(index, ec)) s.targets.push_back(index);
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
