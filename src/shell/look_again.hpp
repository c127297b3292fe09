#pragma once
// The look an action takes once its locks are held. Before the locks, what it
// read of its records may already be another workstation's half-done work:
// one of its own kind that a workstation left half-way (killed, cut off) over
// the records it now holds. So, with every lock taken, the records of its own
// kind that `which` accepts (those naming what it locked) are finished or
// taken back, under its locks (they stay held throughout: the recovery's own
// unlocks let go only of what it took), and only then does it read its
// records again and write. Whatever the look found: a live workstation that
// ended its own action while this one waited for the locks changed the
// records just as much.
#include <functional>
#include <string>

#include "shell/intent_record.hpp"

namespace shell {

// The records of `program` left half-way (of those `which` accepts) dealt
// with under the caller's locks, the user told of each as the recovery tells
// it (when `tell`). Returns how many were dealt with. Whatever it found, the
// current record of every open area is read again from its file on return
// (a take-back, or another workstation before the locks, may have changed
// it); what the caller read into values of its own before the locks, it
// reads again before it writes. A record of a workstation still at it is left (its
// workstation holds what it touches); so is one whose recovery found a table
// it needs held elsewhere.
int lookAgainAfterLocks(const std::string& program, const std::function<bool(const IntentLines&)>& which = {},
                        bool tell = true);

} // namespace shell
