/*
 * Runs the recovery inside a scope that keeps the caller's locks, and rereads the current records
 * only after that scope ends.
 */
#include "shell/look_again.hpp"

#include "platform/table/locks_kept.hpp"
#include "platform/table/workspace.hpp"

namespace shell {

int lookAgainAfterLocks(const std::string& program, const std::function<bool(const IntentLines&)>& which, bool tell) {
    int dealt = 0;
    {
        const table::LocksKept kept;
        dealt = recoverIntents(program, which, tell);
    }
    table::readCurrentAgain();
    return dealt;
}

} // namespace shell
