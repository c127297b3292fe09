// Many tables put on the storage at once: the areas' changes written, then
// their files synced one after the other, the save's record going only after.
#include <memory>
#include <mutex>
#include <set>

#include "platform/table/work_area_internal.hpp"

namespace table {
namespace {

// The paths of the files of tables closed with writes not yet synced.
struct ClosedUnsynced {
    std::mutex mutex;
    std::set<std::string> paths;
};
ClosedUnsynced& closedUnsynced() {
    static ClosedUnsynced c;
    return c;
}

} // namespace

namespace inner {

void noteClosedUnsynced(const std::string& table, const std::string& index) {
    ClosedUnsynced& c = closedUnsynced();
    std::lock_guard<std::mutex> hold(c.mutex);
    c.paths.insert(table);
    if (!index.empty()) c.paths.insert(index);
}

} // namespace inner

bool syncFiles(const std::vector<File*>& files) {
    // One after the other, on the calling thread: a process stopped in the
    // middle (a kill) then leaves no sync of its own still under way while
    // the next opener takes the files over.
    bool ok = true;
    for (File* f : files) ok = f->sync() && ok;
    return ok;
}

bool commitTogether(const std::vector<WorkArea*>& areas) {
    std::vector<File*> files;
    std::vector<WorkArea*> written;
    for (WorkArea* w : areas) {
        if (!w || !w->dbf_) continue;
        w->flushRecord();
        w->syncPoint();
        if (!w->unsynced_) continue;
        written.push_back(w);
        files.push_back(&w->dbf_->file());
        if (w->cdx_) files.push_back(&w->cdx_->file());
    }
    std::set<std::string> paths;
    {
        ClosedUnsynced& c = closedUnsynced();
        std::lock_guard<std::mutex> hold(c.mutex);
        paths.swap(c.paths);
    }
    // A closed table's files, opened again: a sync through any handle puts
    // the file's writes on the storage. One that is gone has nothing to keep.
    std::vector<std::unique_ptr<File>> closed;
    for (const std::string& p : paths)
        if (auto f = fileSystem().open(p, false)) {
            files.push_back(f.get());
            closed.push_back(std::move(f));
        }
    if (files.empty()) return true;
    if (!syncFiles(files)) {
        ClosedUnsynced& c = closedUnsynced();
        std::lock_guard<std::mutex> hold(c.mutex);
        c.paths.insert(paths.begin(), paths.end());
        return false;
    }
    for (WorkArea* w : written) w->unsynced_ = false;
    return true;
}

} // namespace table
