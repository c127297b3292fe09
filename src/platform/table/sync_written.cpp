// Many tables put on the storage at once: the areas' changes written, then
// their files synced together, on threads of their own.
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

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

// More threads than this and the storage gains nothing: the rest wait their turn.
constexpr std::size_t kSyncThreads = 16;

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
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < files.size();)
            if (!files[i]->sync()) ok = false;
    };
    std::vector<std::thread> threads;
    // The calling thread syncs too; a thread that cannot be started leaves
    // its share to the others.
    for (std::size_t n = 1; n < std::min(files.size(), kSyncThreads); ++n) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads) t.join();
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
