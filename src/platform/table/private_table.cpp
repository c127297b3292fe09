#include "platform/table/private_table.hpp"

#include <unistd.h>

#include <atomic>

#include "platform/base/folder_open.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"

namespace table {

PrivateTable::PrivateTable(std::string alias) : alias_(std::move(alias)) {}

PrivateTable::~PrivateTable() { drop(); }

WorkArea* PrivateTable::area() const { return folder_.empty() ? nullptr : table::area(alias_); }

void PrivateTable::drop() {
    if (folder_.empty()) return;
    if (WorkArea* w = table::area(alias_); w && std::filesystem::path(w->path()).parent_path() == folder_) {
        const KeepArea keep;
        select(alias_);
        closeArea();
    }
    base::removeTree(folder_);
    folder_.clear();
}

bool PrivateTable::make(const std::vector<FieldDef>& fields,
                        const std::vector<std::pair<std::string, std::string>>& tags) {
    drop();
    const KeepArea keep;
    if (select(alias_)) closeArea();
    const std::optional<std::filesystem::path> home = base::privateFolder();
    if (!home) return false;
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path folder =
        *home / ("tabella-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    if (!base::makeFolder(folder, 0700)) return false;
    folder_ = folder;
    const std::string file = (folder / alias_).string();
    select(0);
    if (!create(file, fields) || use(file, OpenMode::Exclusive, alias_) != OpenResult::Ok) {
        drop();
        return false;
    }
    if (!tags.empty() && !current()->createTags(tags)) {
        drop();
        return false;
    }
    return true;
}

} // namespace table
