#pragma once
// A power cut over the data folder: the storage had written none of the
// writes since each file's last sync. While a PowerCut stands, the files of
// the folder opened through the table engine's file system are watched: each
// file's bytes as they stand are kept aside (in a folder of the test's own)
// at the start and at every sync, under the name the file has then (renames,
// swaps and removals follow the files; a name's change stands, as a journaled
// file system keeps it). cut() is the power coming back: every file of the
// folder as it was at its last sync, one never synced gone. Files written
// around the file system (streams) count as never synced. Header-only.
#include <cstdlib>
#include <filesystem>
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
    // Watches `folder` (the data folder, the current one by default) from now
    // on; the tables should be closed, so that every file is opened again
    // through the watch.
    explicit PowerCut(std::filesystem::path folder = std::filesystem::current_path())
        : state_(std::make_shared<State>(std::filesystem::absolute(folder))) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "quivo_synced_XXXXXX").string();
        if (::mkdtemp(pattern.data())) state_->synced = pattern;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(state_->folder, ec))
            if (e.is_regular_file()) fs::copy_file(e.path(), state_->synced / e.path().filename(), ec);
        table::setFileSystem(std::make_shared<Watch>(state_));
    }
    ~PowerCut() {
        table::setFileSystem(nullptr);
        std::error_code ec;
        if (!state_->synced.empty()) std::filesystem::remove_all(state_->synced, ec);
    }
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The power goes and comes back: every table of the process closed (what
    // the closing writes is lost with the rest), the watch ended, and every
    // file of the folder put back as it was at its last sync.
    void cut() {
        namespace fs = std::filesystem;
        try {
            table::closeAll();
        } catch (const std::exception&) {
        }
        table::setFileSystem(nullptr);
        std::lock_guard<std::mutex> hold(state_->mutex);
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(state_->folder, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        for (const fs::path& f : files) {
            const fs::path kept = state_->synced / f.filename();
            if (fs::exists(kept)) fs::copy_file(kept, f, fs::copy_options::overwrite_existing, ec);
            else fs::remove(f, ec);
        }
    }
    // The files synced so far, by name, each time it was.
    std::vector<std::string> synced() const {
        std::lock_guard<std::mutex> hold(state_->mutex);
        return state_->syncs;
    }

private:
    struct State {
        explicit State(std::filesystem::path f) : folder(std::move(f)) {}
        std::filesystem::path folder, synced;
        mutable std::mutex mutex;
        // The name each open file has now, by file.
        std::map<const void*, std::string> names;
        std::vector<std::string> syncs;
        // The file's name in the folder, or "" when it lies elsewhere.
        std::string inFolder(const std::string& path) const {
            const std::filesystem::path p = std::filesystem::absolute(path);
            return p.parent_path() == folder ? p.filename().string() : std::string();
        }
        void keep(const std::string& name) {
            std::error_code ec;
            std::filesystem::copy_file(folder / name, synced / name, std::filesystem::copy_options::overwrite_existing, ec);
            syncs.push_back(name);
        }
        void renamed(const std::string& from, const std::string& to) {
            std::error_code ec;
            if (std::filesystem::exists(synced / from)) std::filesystem::rename(synced / from, synced / to, ec);
            else std::filesystem::remove(synced / to, ec);
            for (auto& [file, name] : names)
                if (name == from) name = to;
        }
    };

    class Watched : public table::FileWrapper {
    public:
        Watched(std::unique_ptr<table::File> f, std::shared_ptr<State> state, const std::string& name)
            : FileWrapper(std::move(f)), state_(std::move(state)) {
            std::lock_guard<std::mutex> hold(state_->mutex);
            state_->names[this] = name;
        }
        ~Watched() override {
            std::lock_guard<std::mutex> hold(state_->mutex);
            state_->names.erase(this);
        }
        bool sync() override {
            if (!FileWrapper::sync()) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            state_->keep(state_->names[this]);
            return true;
        }

    private:
        std::shared_ptr<State> state_;
    };

    class Watch : public table::FileSystemWrapper {
    public:
        explicit Watch(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::unique_ptr<table::File> open(const std::string& path, bool create) override {
            auto f = FileSystemWrapper::open(path, create);
            const std::string name = state_->inFolder(path);
            if (!f || name.empty()) return f;
            return std::make_unique<Watched>(std::move(f), state_, name);
        }
        bool remove(const std::string& path) override {
            if (!FileSystemWrapper::remove(path)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            std::error_code ec;
            if (const std::string name = state_->inFolder(path); !name.empty()) std::filesystem::remove(state_->synced / name, ec);
            return true;
        }
        bool rename(const std::string& from, const std::string& to) override {
            if (!FileSystemWrapper::rename(from, to)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            const std::string a = state_->inFolder(from), b = state_->inFolder(to);
            if (!a.empty() && !b.empty()) state_->renamed(a, b);
            return true;
        }
        bool exchange(const std::string& x, const std::string& y) override {
            if (!FileSystemWrapper::exchange(x, y)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            const std::string a = state_->inFolder(x), b = state_->inFolder(y);
            if (a.empty() || b.empty()) return true;
            const std::string aside = a + ".swap";
            state_->renamed(a, aside);
            state_->renamed(b, a);
            state_->renamed(aside, b);
            return true;
        }
        bool link(const std::string& from, const std::string& to) override {
            if (!FileSystemWrapper::link(from, to)) return false;
            std::lock_guard<std::mutex> hold(state_->mutex);
            const std::string a = state_->inFolder(from), b = state_->inFolder(to);
            std::error_code ec;
            if (!a.empty() && !b.empty() && std::filesystem::exists(state_->synced / a))
                std::filesystem::copy_file(state_->synced / a, state_->synced / b, ec);
            return true;
        }

    private:
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_;
};

} // namespace testsupport
