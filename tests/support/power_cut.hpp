#pragma once
// A power cut over the data folder: the storage had written none of the
// writes since each file's last sync. While a PowerCut stands, the files of
// the folder opened through the table engine's file system are watched: each
// file's bytes as they stand are kept aside (in a folder of the test's own)
// at the start and at every sync of it, by the file (renames, swaps, links
// and removals follow the files). The folder's names (which name holds which
// file) stand as the cut's Names say: every change kept, as a journaled file
// system keeps one made durable by a later sync of any file (Kept, the
// default); the removals since the folder's last sync lost (RemovalsLost:
// a file removed comes back); or every change since the folder's last sync
// lost (SinceFolderSync: the names as they were then). cut() is the power
// coming back: each name with the bytes of its file at that file's last
// sync, a file never synced gone. Files written around the file system
// (streams) count as never synced; a folder synced around it, as not
// synced. The power can go just before any write (or store) to a file of
// the folder and just before any change of its names (a removal, a rename,
// a swap, a link, a sync of the folder): cutAtWrite counts them alike.
// Files in the folder's own folders (an action's work folder) are followed
// too, so a file synced there and then renamed into the folder comes back
// with the bytes of its sync; what stands in those folders themselves is
// left as it is on the disk. Header-only.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"

namespace testsupport {

class PowerCut {
public:
    enum class Names { Kept, RemovalsLost, SinceFolderSync };

    // Watches `folder` (the data folder, the current one by default) from now
    // on; the tables should be closed, so that every file is opened again
    // through the watch.
    explicit PowerCut(std::filesystem::path folder = std::filesystem::current_path(), Names names = Names::Kept)
        : state_(std::make_shared<State>(std::filesystem::absolute(folder), names)) {
        namespace fs = std::filesystem;
        // In the test program's runtime folder, which goes with the program:
        // a process the cut kills, or one that ends with _exit, never runs
        // the destructor that removes it.
        const char* run = std::getenv("XDG_RUNTIME_DIR");
        const fs::path parent = run && *run && fs::is_directory(run) ? fs::path(run) : fs::temp_directory_path();
        std::string pattern = (parent / "quivo_synced_XXXXXX").string();
        if (::mkdtemp(pattern.data())) state_->synced = pattern;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(state_->folder, ec))
            if (e.is_regular_file()) {
                const int id = state_->newFile(state_->inFolder(e.path().string()));
                fs::copy_file(e.path(), state_->kept(id), ec);
            }
        state_->durable = state_->current;
        table::setFileSystem(std::make_shared<Watch>(state_));
    }
    explicit PowerCut(Names names) : PowerCut(std::filesystem::current_path(), names) {}
    ~PowerCut() {
        table::setFileSystem(nullptr);
        std::error_code ec;
        if (!state_->synced.empty()) std::filesystem::remove_all(state_->synced, ec);
    }
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The power goes and comes back: every table of the process closed (what
    // the closing writes is lost with the rest), the watch ended, and every
    // name of the folder given its file as it was at its last sync.
    void cut() {
        try {
            table::closeAll();
        } catch (const std::exception&) {
        }
        table::setFileSystem(nullptr);
        state_->restore();
    }
    // The power goes at the `n`th write from now to a file of the folder or
    // change of its names (that one lost too): the folder left as cut()
    // leaves it and the process killed on the spot, its tables as they
    // stood. For a process of its own (runUntilKilled).
    void cutAtWrite(long n) { state_->cutAt = n; }
    // The writes and changes of names so far, as cutAtWrite counts them.
    long points() const { return state_->points; }
    // The files synced so far, by name, each time it was.
    std::vector<std::string> synced() const {
        std::lock_guard<std::mutex> hold(state_->mutex);
        return state_->syncs;
    }

private:
    struct State {
        State(std::filesystem::path f, Names n) : folder(f.lexically_normal()), names(n) {
            if (folder.filename().empty()) folder = folder.parent_path();
        }
        std::filesystem::path folder, synced;
        Names names;
        mutable std::mutex mutex;
        int files = 0;
        // Which file each name holds now, and at the folder's last sync.
        std::map<std::string, int> current, durable;
        std::vector<std::string> syncs;
        long cutAt = 0;  // the writes and changes of names left before the power goes (0: none counted)
        long points = 0;  // the writes and changes of names so far
        std::filesystem::path kept(int id) const { return synced / std::to_string(id); }
        // Each name given its file as it was at that file's last sync.
        void restore() {
            namespace fs = std::filesystem;
            std::lock_guard<std::mutex> hold(mutex);
            std::map<std::string, int> after = names == Names::SinceFolderSync ? durable : current;
            if (names == Names::RemovalsLost)
                for (const auto& [name, id] : durable) {
                    bool still = false;
                    for (const auto& [n, i] : current) still = still || i == id;
                    if (!still) after.emplace(name, id);
                }
            // The names of the folder itself; its own folders stay as they are.
            std::erase_if(after, [](const auto& entry) { return entry.first.find('/') != std::string::npos; });
            std::error_code ec;
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(folder, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            for (const fs::path& f : files) fs::remove(f, ec);
            for (const auto& [name, id] : after)
                if (fs::exists(kept(id))) fs::copy_file(kept(id), folder / name, ec);
        }
        // A write or a change of names to come: at the one cutAt names, the
        // power goes, before it.
        void writing() {
            ++points;
            if (cutAt > 0 && --cutAt == 0) {
                restore();
                std::error_code ec;
                std::filesystem::remove_all(synced, ec);  // the copies served their turn
                std::raise(SIGKILL);
            }
        }
        int newFile(const std::string& name) { return current[name] = ++files; }
        // The file a name holds, a new one when the watch has not seen it.
        int fileOf(const std::string& name) {
            const auto it = current.find(name);
            return it != current.end() ? it->second : newFile(name);
        }
        // The file's name in the folder (with the folders between, for one
        // in a folder of the folder's own), or "" when it lies elsewhere.
        std::string inFolder(const std::string& path) const {
            const std::filesystem::path p = std::filesystem::absolute(path).lexically_normal();
            const std::filesystem::path r = p.lexically_relative(folder);
            if (r.empty() || *r.begin() == ".." || r == ".") return std::string();
            return r.string();
        }
        void keep(int id) {
            std::string name;
            for (const auto& [n, i] : current)
                if (i == id) name = n;
            std::error_code ec;
            if (!name.empty())
                std::filesystem::copy_file(folder / name, kept(id), std::filesystem::copy_options::overwrite_existing,
                                           ec);
            syncs.push_back(name);
        }
        void renamed(const std::string& from, const std::string& to) {
            const auto it = current.find(from);
            if (it == current.end()) {
                current.erase(to);
                return;
            }
            const int id = it->second;
            current.erase(it);
            current[to] = id;
        }
    };

    class Watched : public table::FileWrapper {
    public:
        Watched(std::unique_ptr<table::File> f, std::shared_ptr<State> state, int id)
            : FileWrapper(std::move(f)), state_(std::move(state)), id_(id) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            state_->writing();
            return FileWrapper::write(offset, data, n);
        }
        bool store(std::uint64_t offset, const void* data, std::size_t n) override {
            state_->writing();
            return FileWrapper::store(offset, data, n);
        }
        bool sync() override {
            if (!FileWrapper::sync()) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            state_->keep(id_);
            return true;
        }

    private:
        std::shared_ptr<State> state_;
        int id_;
    };

    class Watch : public table::FileSystemWrapper {
    public:
        explicit Watch(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::unique_ptr<table::File> open(const std::string& path, bool create) override {
            auto f = FileSystemWrapper::open(path, create);
            const std::string name = state_->inFolder(path);
            if (!f || name.empty()) return f;
            std::lock_guard<std::mutex> hold(state_->mutex);
            return std::make_unique<Watched>(std::move(f), state_, state_->fileOf(name));
        }
        bool remove(const std::string& path) override {
            changing(path);
            if (!FileSystemWrapper::remove(path)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            if (const std::string name = state_->inFolder(path); !name.empty()) state_->current.erase(name);
            return true;
        }
        bool rename(const std::string& from, const std::string& to) override {
            changing(from, to);
            return FileSystemWrapper::rename(from, to) && renamed(from, to);
        }
        bool renameNew(const std::string& from, const std::string& to) override {
            changing(from, to);
            return FileSystemWrapper::renameNew(from, to) && renamed(from, to);
        }
        bool exchange(const std::string& x, const std::string& y) override {
            changing(x, y);
            if (!FileSystemWrapper::exchange(x, y)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            const std::string a = state_->inFolder(x), b = state_->inFolder(y);
            if (a.empty() || b.empty()) return true;
            const int ia = state_->fileOf(a), ib = state_->fileOf(b);
            state_->current[a] = ib;
            state_->current[b] = ia;
            return true;
        }
        bool link(const std::string& from, const std::string& to) override {
            changing(to);
            if (!FileSystemWrapper::link(from, to)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            const std::string a = state_->inFolder(from), b = state_->inFolder(to);
            if (!a.empty() && !b.empty()) state_->current[b] = state_->fileOf(a);
            return true;
        }
        bool syncFolder(const std::string& folder) override {
            const bool ours = std::filesystem::absolute(folder) == state_->folder;
            if (ours) state_->writing();
            if (!FileSystemWrapper::syncFolder(folder)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            if (ours) state_->durable = state_->current;
            return true;
        }

    private:
        // A change of names to come, `path` or `other` in the folder: a
        // point where the power can go.
        void changing(const std::string& path, const std::string& other = {}) {
            if (!state_->inFolder(path).empty() || (!other.empty() && !state_->inFolder(other).empty()))
                state_->writing();
        }
        // A rename done: the file follows its name.
        bool renamed(const std::string& from, const std::string& to) {
            std::lock_guard<std::mutex> hold(state_->mutex);
            const std::string a = state_->inFolder(from), b = state_->inFolder(to);
            if (!a.empty() && !b.empty()) state_->renamed(a, b);
            else if (!a.empty()) state_->current.erase(a);
            else if (!b.empty()) state_->newFile(b);
            return true;
        }
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_;
};

// Every file of `folder` as it stands on the disk, by name; a table's write
// journal aside (made void by the write's end, so one lost with the power is
// nothing).
inline std::map<std::string, std::string> filesOnDisk(const std::filesystem::path& folder = std::filesystem::current_path()) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() == ".JNL") continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// The files of `folder` that differ from `before`, came or went.
inline std::vector<std::string> filesChangedSince(const std::map<std::string, std::string>& before,
                                                  const std::filesystem::path& folder = std::filesystem::current_path()) {
    const std::map<std::string, std::string> now = filesOnDisk(folder);
    std::vector<std::string> out;
    for (const auto& [name, bytes] : now)
        if (!before.count(name) || before.at(name) != bytes) out.push_back(name);
    for (const auto& [name, bytes] : before)
        if (!now.count(name)) out.push_back(name + " (gone)");
    return out;
}

// `action` run while a power cut over `folder` stands, its tables closed,
// then the power gone and back: the folder's files as they stood on the disk
// before the cut (filesOnDisk).
inline std::map<std::string, std::string> cutAfter(const std::filesystem::path& folder, PowerCut::Names names,
                                                   const std::function<void()>& action) {
    PowerCut power(folder, names);
    action();
    table::closeAll();
    std::map<std::string, std::string> done = filesOnDisk(folder);
    power.cut();
    return done;
}

} // namespace testsupport
