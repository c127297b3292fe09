#pragma once
// Another workstation on the same data folder: a forked process that opens a
// table shared, appends one record, fills it, and ends. Header-only: the test
// executable links the table engine.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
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

} // namespace testsupport
