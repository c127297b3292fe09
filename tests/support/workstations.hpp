#pragma once
// Workstations of a multi-process test: real processes forked from the test
// on its data folder (tables must be closed in the test process first, as on
// other machines). Several started together, each running its own part and
// ending with whether that part succeeded; one that appends a record and
// ends; one that holds a lock until told to let go, or until the others wait
// for it. Header-only: the test
// executable links the table engine.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <memory>

#include "platform/base/whole_file.hpp"
#include "platform/event/clock.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"

namespace testsupport {

// The queue's clock in a workstation process: each wait of the lock retry
// passes a real moment, so a lock held by the other process is let go before
// the retries run out, while the retry counts stay those of the program. The
// moments of one run of waits grow from 10 ms to 100 ms: the lock let go is
// taken soon after, and the retries last some seconds in all, however slow
// a loaded machine makes the other's write (the lock is the sign waited for).
class ShortWaitClock : public event::Clock {
public:
    double now() override { return now_; }
    void sleep(double seconds) override {
        using namespace std::chrono;
        // A wait that follows other work starts a new run.
        if (steady_clock::now() - lastEnd_ > milliseconds(200)) pause_ = microseconds(10000);
        std::this_thread::sleep_for(pause_);
        pause_ = std::min(pause_ * 21 / 20, microseconds(100000));
        lastEnd_ = steady_clock::now();
        now_ += seconds;
    }

private:
    double now_ = 0;
    std::chrono::microseconds pause_{10000};
    std::chrono::steady_clock::time_point lastEnd_{};
};

// The clock of a workstation that tells, once, when it first pauses a second
// or more (the pause between two tries of a lock) by writing a byte to `fd`.
class TellingWaitClock : public ShortWaitClock {
public:
    explicit TellingWaitClock(int fd) : fd_(fd) {}
    void sleep(double seconds) override {
        if (seconds >= 1 && fd_ >= 0) {
            (void)!write(fd_, "w", 1);
            fd_ = -1;
        }
        ShortWaitClock::sleep(seconds);
    }

private:
    int fd_;
};

// Another workstation holding the file lock of `table` from construction
// until `n` workstations have told (through a TellingWaitClock on toldFd())
// that they wait for a lock, or 30 seconds have passed: each of them has
// then looked for what it would append before any can append it. Tables
// must be closed in this process first.
class LockHeldUntilWaited {
public:
    LockHeldUntilWaited(const std::string& table, int n) {
        int ready[2];
        if (pipe(told_) != 0 || pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(told_[1]);
            close(ready[0]);
            const bool ok = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok && table::current()->flock();
            (void)!write(ready[1], ok ? "L" : "E", 1);
            pollfd p{told_[0], POLLIN, 0};
            char c;
            for (int k = 0; k < n && poll(&p, 1, 30000) > 0 && read(told_[0], &c, 1) == 1;) ++k;
            table::closeAll();
            _exit(0);
        }
        close(told_[0]);
        close(ready[1]);
        char c = 0;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        locked_ = c == 'L';
    }
    ~LockHeldUntilWaited() {
        close(told_[1]);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    LockHeldUntilWaited(const LockHeldUntilWaited&) = delete;
    LockHeldUntilWaited& operator=(const LockHeldUntilWaited&) = delete;
    bool locked() const { return locked_; }
    // Where a workstation tells that it waits.
    int toldFd() const { return told_[1]; }

private:
    pid_t pid_ = -1;
    int told_[2] = {-1, -1};
    bool locked_ = false;
};

// Forks `n` workstations; each waits until all are forked, installs a
// ShortWaitClock and runs part(w) (w from 0), its result its exit status.
// Returns, per workstation, whether it ended successfully.
inline std::vector<bool> runWorkstations(int n, const std::function<bool(int)>& part) {
    int start[2];
    std::vector<bool> ok(static_cast<std::size_t>(n), false);
    if (pipe(start) != 0) return ok;
    std::vector<pid_t> pids;
    for (int w = 0; w < n; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            ShortWaitClock clock;
            event::setClock(&clock);
            char c;
            (void)!read(start[0], &c, 1);
            bool ok = false;
            try {
                ok = part(w);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "workstation %d ended on an error: %s\n", w, e.what());
            }
            _exit(ok ? 0 : 1);
        }
        pids.push_back(pid);
    }
    close(start[0]);
    const std::vector<char> go(static_cast<std::size_t>(n), 'g');
    (void)!write(start[1], go.data(), go.size());
    close(start[1]);
    for (std::size_t w = 0; w < pids.size(); ++w) {
        int status = 0;
        ok[w] = pids[w] > 0 && waitpid(pids[w], &status, 0) == pids[w] && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0;
    }
    return ok;
}

// Appends a record to `table` at another workstation, filled by `fill`; true
// when that process stored it. Tables open here stay open.
inline bool appendElsewhere(const std::string& table, const std::function<void(table::WorkArea&)>& fill) {
    const pid_t pid = fork();
    if (pid == 0) {
        table::closeAll();
        const bool ok = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok &&
                        table::current()->appendBlank();
        if (ok) {
            fill(*table::current());
            table::current()->unlock();
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Changes record `rec` of `table` at another workstation, under its record
// lock, by `change`; true when that process stored it.
inline bool changeElsewhere(const std::string& table, std::uint32_t rec,
                            const std::function<void(table::WorkArea&)>& change) {
    const pid_t pid = fork();
    if (pid == 0) {
        table::closeAll();
        bool ok = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok;
        if (ok) {
            table::current()->goTo(rec);
            // A lock held a moment elsewhere (the write this process's
            // parent finished for a kill's cut write) is waited for.
            ok = table::current()->rlock();
            for (int tries = 0; !ok && tries < 3000; ++tries) {
                usleep(10000);
                ok = table::current()->rlock();
            }
        }
        if (ok) {
            change(*table::current());
            table::current()->unlock();
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another workstation holding a lock on a table of the folder: the record lock
// of record `rec`, or the file lock when rec is 0, from construction until
// release(), which first runs `beforeRelease` on its table under that lock (an
// append, say) and returns once the lock is gone; later calls do nothing.
// Tables must be closed in this process when it starts, as on a real second
// machine.
class LockHolder {
public:
    LockHolder(const std::string& table, std::uint32_t rec,
               std::function<void(table::WorkArea&)> beforeRelease = {}) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            bool ok = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok;
            table::WorkArea* w = table::current();
            if (ok) {
                w->goTo(rec == 0 ? 1 : rec);
                ok = rec == 0 ? w->flock() : w->rlock();
            }
            char c = ok ? 'L' : 'E';
            (void)!write(toParent[1], &c, 1);
            (void)!read(toChild[0], &c, 1);   // told to let go (now, or after a wait)
            if (c == 'd') {
                int ms = 0;
                (void)!read(toChild[0], &ms, sizeof ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
            if (ok) {
                if (beforeRelease) beforeRelease(*w);
                w->unlock();
            }
            (void)!write(toParent[1], &c, 1);
            (void)!read(toChild[0], &c, 1);   // told to end
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        in_ = toParent[0];
        out_ = toChild[1];
        char c = 0;
        (void)!read(in_, &c, 1);
        locked_ = c == 'L';
    }
    ~LockHolder() {
        release();
        char c = 'q';
        (void)!write(out_, &c, 1);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(in_);
        close(out_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool locked() const { return locked_; }
    void release() {
        if (released_) return;
        char c = 'r';
        if (!asked_) (void)!write(out_, &c, 1);
        (void)!read(in_, &c, 1);
        released_ = true;
    }
    // Lets go `ms` milliseconds from now, with no thread here (a process
    // that forks must have none); release() then waits for it.
    void releaseLater(int ms) {
        if (released_ || asked_) return;
        char c = 'd';
        (void)!write(out_, &c, 1);
        (void)!write(out_, &ms, sizeof ms);
        asked_ = true;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool locked_ = false, released_ = false, asked_ = false;
};

// Another workstation inside the numbering of `table`: it opens the table,
// takes its numbering lock (table/numbering_lock.hpp), and, holding it, runs
// `under` (an append numbered a moment later, say). The constructor returns
// once the lock is held there; ended() waits for that process and tells
// whether `under` succeeded. Tables must be closed in this process first.
class NumberingHolder {
public:
    NumberingHolder(const std::string& table, const std::function<bool(table::WorkArea&)>& under) {
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            table::closeAll();  // none of the work areas copied from this process
            bool ok = table::use(table, table::OpenMode::Shared) == table::OpenResult::Ok;
            {
                table::NumberingLock lock(table::current()->path());
                (void)!write(ready[1], "L", 1);
                ok = ok && lock.held() && under(*table::current());
            }
            table::closeAll();
            _exit(ok ? 0 : 1);
        }
        close(ready[1]);
        char c = 0;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
    }
    ~NumberingHolder() { ended(); }
    NumberingHolder(const NumberingHolder&) = delete;
    NumberingHolder& operator=(const NumberingHolder&) = delete;
    bool ended() {
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            ok_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            pid_ = -1;
        }
        return ok_;
    }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

// A file system on which the process kills itself (SIGKILL, as kill -9 does)
// at the n-th write once armed: the crash of a workstation at that moment.
// With alsoAtNames(), a file renamed or removed counts as a write too, the
// kill coming before it. Stores through the file's mapping count as writes (a
// store that finds no mapping, and goes on as a write, counts twice) unless
// countStores(false).
class KillingFileSystem : public table::FileSystemWrapper {
public:
    void arm(long n) { left_ = n; }
    void alsoAtNames() { names_ = true; }
    void countStores(bool on) { stores_ = on; }
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Killing>(std::move(f), left_, stores_) : nullptr;
    }
    bool rename(const std::string& from, const std::string& to) override {
        step();
        return FileSystemWrapper::rename(from, to);
    }
    bool renameNew(const std::string& from, const std::string& to) override {
        step();
        return FileSystemWrapper::renameNew(from, to);
    }
    bool remove(const std::string& path) override {
        step();
        return FileSystemWrapper::remove(path);
    }
    // Whole-file writes counted with the rest, for a test that installs them
    // (base::setWholeFileSteps): a write is cut at its half, a rename counts
    // as a name's change.
    std::shared_ptr<base::WholeFileSteps> wholeFileSteps() {
        struct Steps : base::WholeFileStepsWrapper {
            explicit Steps(KillingFileSystem& k) : k_(k) {}
            bool write(int fd, std::string_view b) override {
                if (k_.left_ > 0 && --k_.left_ == 0) {
                    WholeFileStepsWrapper::write(fd, b.substr(0, b.size() / 2));
                    std::raise(SIGKILL);
                }
                return WholeFileStepsWrapper::write(fd, b);
            }
            bool rename(const std::string& from, const std::string& to) override {
                k_.step();
                return WholeFileStepsWrapper::rename(from, to);
            }
            KillingFileSystem& k_;
        };
        return std::make_shared<Steps>(*this);
    }

private:
    struct Killing : table::FileWrapper {
        Killing(std::unique_ptr<table::File> f, long& left, bool& stores) : FileWrapper(std::move(f)), left_(left), stores_(stores) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            if (left_ > 0 && --left_ == 0) std::raise(SIGKILL);
            return FileWrapper::write(offset, data, n);
        }
        bool store(std::uint64_t offset, const void* data, std::size_t n) override {
            if (stores_ && left_ > 0 && --left_ == 0) std::raise(SIGKILL);
            return FileWrapper::store(offset, data, n);
        }
        long& left_;
        bool& stores_;
    };
    void step() {
        if (names_ && left_ > 0 && --left_ == 0) std::raise(SIGKILL);
    }
    long left_ = 0;
    bool names_ = false;
    bool stores_ = true;
};

// Runs `part` at another workstation whose file system kills it at the n-th
// write after `part` arms it; every table is opened afresh there. True when
// that process was killed (false: it ended by itself).
inline bool runUntilKilled(const std::function<void(KillingFileSystem&)>& part) {
    const pid_t pid = fork();
    if (pid == 0) {
        table::closeAll();
        auto fs = std::make_shared<KillingFileSystem>();
        table::setFileSystem(fs);
        ShortWaitClock clock;
        event::setClock(&clock);
        // An error must not leave this copy of the process to run the rest
        // of the test beside its parent.
        try {
            part(*fs);
            table::closeAll();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the workstation ended on an error: %s\n", e.what());
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Builds again every index of the tables of `folder` that a kill left
// damaged or behind its table, as any workstation opening the table is told
// to. False when one could not be built.
inline bool rebuildDamagedIndexes(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() != ".DBF") continue;
        table::closeAll();
        if (table::use(e.path().stem().string(), table::OpenMode::Exclusive) == table::OpenResult::IndexDamaged &&
            !table::current()->reindex())
            return false;
    }
    table::closeAll();
    return true;
}

// The files of a data folder as they stand, with the folders within it, put
// back by restore() (for a test that starts every round of kills from the
// same tables).
class FolderSnapshot {
public:
    // Kept beside the folder under `name` (two snapshots of one folder at
    // once take two names).
    explicit FolderSnapshot(std::filesystem::path folder, const std::string& name = "kept")
        : folder_(std::move(folder)), kept_(folder_.string() + "." + name) {
        std::filesystem::remove_all(kept_);
        std::filesystem::create_directories(kept_);
        copyTree(folder_, kept_);
    }
    ~FolderSnapshot() {
        std::error_code ec;
        std::filesystem::remove_all(kept_, ec);
    }
    FolderSnapshot(const FolderSnapshot&) = delete;
    FolderSnapshot& operator=(const FolderSnapshot&) = delete;
    // The folder itself stays (it may be the current one): its files and
    // folders go and the kept ones come back.
    void restore() const {
        table::closeAll();
        for (const auto& e : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(e.path());
        copyTree(kept_, folder_);
    }

private:
    // The files of `from` and of the folders within it (links not followed,
    // and not copied), into `to`.
    static void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& e : std::filesystem::directory_iterator(from)) {
            if (e.is_symlink()) continue;
            if (e.is_directory()) {
                std::filesystem::create_directory(to / e.path().filename());
                copyTree(e.path(), to / e.path().filename());
            } else if (e.is_regular_file()) {
                std::filesystem::copy_file(e.path(), to / e.path().filename());
            }
        }
    }

    std::filesystem::path folder_, kept_;
};

// Runs `part` at another workstation killed at its n-th step (a write, a
// rename or a removal, a whole file's step among them); true when that
// process was killed (false: it ended by itself).
inline bool runKilledAt(long n, const std::function<void()>& part) {
    return runUntilKilled([&](KillingFileSystem& fs) {
        fs.alsoAtNames();
        base::setWholeFileSteps(fs.wholeFileSteps());
        fs.arm(n);
        part();
    });
}

// The last step of `action` (counting writes, renames and removals) at which
// a kill leaves `recorded()` true (say: its record left, its writes done):
// the step where the action ends by itself is found a step in `stride` at a
// time, then the steps before it are tried one by one from the last; the
// folder put back from `fresh` before each try, and left as the kill at the
// step returned left it. 0 when no kill did.
inline long killAtLastRecordedStep(const FolderSnapshot& fresh, const std::function<void()>& action,
                                   const std::function<bool()>& recorded, long stride = 8) {
    const auto killAt = [&](long n) {
        fresh.restore();
        const bool died = runKilledAt(n, action);
        const bool found = died && recorded();
        table::closeAll();
        return std::pair{died, found};
    };
    long end = 1;
    while (end < 20000 && killAt(end).first) end += stride;
    for (long n = end - 1; n > 0; --n)
        if (killAt(n).second) return n;
    return 0;
}

} // namespace testsupport
