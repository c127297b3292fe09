#include "shell/look_again.hpp"

#include "platform/table/locks_kept.hpp"

namespace shell {

int lookAgainAfterLocks(const std::string& program, const std::function<bool(const IntentLines&)>& which, bool tell) {
    const table::LocksKept kept;
    return recoverIntents(program, which, tell);
}

} // namespace shell
