#include "shell/index_rebuild.hpp"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/base/error.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "ui/table_access.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Whether the attached index holds exactly the entry's tags, in order (plain
// tags: no condition, neither unique nor descending).
bool holdsEntryTags(table::WorkArea& wa, const dict::FileEntry& entry) {
    if (entry.tags.empty() || wa.indexDamaged()) return false;
    if (wa.orderCount() != static_cast<int>(entry.tags.size())) return false;
    for (int n = 1; n <= wa.orderCount(); ++n) {
        const dict::FileTag& tag = entry.tags[static_cast<std::size_t>(n - 1)];
        const table::TagDef def = wa.orderDef(n);
        if (def.name != base::Upper(tag.name) || def.key != tag.key || !def.condition.empty() || def.unique || def.descending) return false;
    }
    return true;
}

// An entry without tags: the table's index file (in any letter case) goes,
// and the table is opened again without it. Nothing is built, so nothing is
// lost by a kill between the two.
bool dropIndex(table::WorkArea& wa) {
    if (wa.orderCount() == 0 && !wa.indexDamaged() && wa.lostTags().empty()) return true;
    const fs::path path = wa.path();
    const std::string alias = wa.alias();
    const table::OpenMode mode = wa.shared() ? table::OpenMode::Shared : table::OpenMode::Exclusive;
    table::closeArea();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string want = path.stem().string() + ".CDX";
    for (const base::FolderEntry& e : base::listFolder(folder))
        if (base::iequals(e.name, want)) table::fileSystem().remove(e.path.string());
    const table::OpenResult r = table::use(path.string(), mode, alias);
    return r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged;
}

void resetRecords(table::WorkArea& wa, TableReset reset) {
    if (reset == TableReset::Pack) wa.pack();
    if (reset == TableReset::Zap) wa.zap();
}

bool rebuild(const dict::FileEntry& entry, TableReset reset, const std::function<void(const std::string&)>& tagShown) {
    table::WorkArea* wa = table::current();
    if (!wa) return false;
    auto show = [&](const std::string& tag) {
        if (tagShown) tagShown(tag);
    };
    if (holdsEntryTags(*wa, entry)) {
        for (const dict::FileTag& tag : entry.tags) show(tag.name);
        if (reset == TableReset::None) return wa->reindex();
        resetRecords(*wa, reset);  // both rebuild the tags they find
        return true;
    }
    if (entry.tags.empty()) {
        if (!dropIndex(*wa)) return false;
        resetRecords(*table::current(), reset);
        return true;
    }
    // The new index is made whole beside the old one, which keeps its name
    // until the new one takes it in one step: a kill on the way leaves the
    // table with its old index (damaged as it was: the next start builds it
    // again) or with the new one, never without one. The records are packed
    // or emptied after, over the entry's tags.
    std::vector<std::pair<std::string, std::string>> tags;
    for (const dict::FileTag& tag : entry.tags) {
        show(tag.name);
        tags.emplace_back(tag.name, tag.key);
    }
    if (!wa->replaceIndex(tags)) return false;
    resetRecords(*wa, reset);
    return true;
}

} // namespace

bool rebuildTableIndex(const dict::FileEntry& entry, TableReset reset,
                       const std::function<void(const std::string&)>& tagShown) {
    try {
        return rebuild(entry, reset, tagShown);
    } catch (const base::RuntimeError&) {
        return false;  // a key the compiler refuses, or a write that failed
    }
}

bool DbfEdit_reindex(std::string_view cFile) {
    const int area = table::currentArea();
    const std::string name = base::Trim(cFile);
    // The editor's own table may be open while it is reindexed: it comes back
    // open shared on its order and record, and current when it was.
    struct Place {
        bool open = false, current = false;
        int order = 0;
        std::uint32_t rec = 0;
    } was;
    if (const table::WorkArea* wa = table::area(name)) was = {true, wa == table::current(), wa->order(), wa->recNo()};
    bool result = true;
    GaugeGuard gauge;  // opened by the first index shown
    if (const dict::FileEntry* entry = dict::z_file(name)) {
        // The index is replaced only once the table is held exclusively, so a
        // table busy elsewhere keeps the index it has (and an open one stays
        // open shared).
        if (!ui::NetFunz("XUSE " + name)) {
            result = false;
        } else {
            result = rebuildTableIndex(*entry, TableReset::None,
                                       [](const std::string& tag) { Gauge2("  Indice " + tag); });
            if (table::current()) table::closeArea();
            if (result || was.open) ui::GSelect(name);
        }
    }
    gauge.close();
    if (table::WorkArea* wa = was.open ? table::area(name) : nullptr) {
        wa->setOrder(was.order);
        wa->goTo(was.rec);
        if (was.current) {
            table::select(wa->number());
            return result;
        }
    }
    table::select(area);
    return result;
}

} // namespace shell
