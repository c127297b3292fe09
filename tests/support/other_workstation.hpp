#pragma once
// Another workstation on the same data folder, a forked process: one that
// appends a record and ends, and one that holds a lock until told to let go. Header-only: the test
// executable links the table engine.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/table/workspace.hpp"

namespace testsupport {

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
            (void)!read(toChild[0], &c, 1);   // told to let go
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
        (void)!write(out_, &c, 1);
        (void)!read(in_, &c, 1);
        released_ = true;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool locked_ = false, released_ = false;
};

} // namespace testsupport
