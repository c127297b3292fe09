#pragma once
// Two workstations doing one action on the same records at once, each
// having read what it reads before its locks while the other does the same:
// a third holds `table` whole until both wait for a lock, then lets go, and
// one goes first while the other waits. Tables must be closed in the test
// process first.
#include <functional>
#include <string>
#include <vector>

#include "support/workstations.hpp"

namespace testsupport {

// part(w) at workstations 0 and 1 (as runWorkstations runs them); per
// workstation, whether its part ended successfully.
inline std::vector<bool> sameActionAtOnce(const std::string& table, const std::function<bool(int)>& part) {
    LockHeldUntilWaited holder(table, 2);
    if (!holder.locked()) return {false, false};
    return runWorkstations(2, [&](int w) {
        TellingWaitClock clock(holder.toldFd());
        event::setClock(&clock);
        const bool ok = part(w);
        event::setClock(nullptr);
        return ok;
    });
}

} // namespace testsupport
