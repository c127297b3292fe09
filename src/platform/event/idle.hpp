#pragma once
// Work the program holds back while it runs on by itself, done the moment it
// next waits for the user.
#include <functional>

namespace event {

// Runs `action` once, the next time AppEvent is about to wait without a time
// limit (no event waiting: a wait for the user), before the wait: a document
// kept open for a further print of the same run is finished there, before the
// user can look at its file. A timed pause (a lock's retry, a poll for
// type-ahead) runs nothing. Actions run in the order given.
void WhenIdle(std::function<void()> action);
// Runs the actions WhenIdle left now: for a wait outside the queue (a modal
// dialog of the system's own).
void RunWhenIdle();

} // namespace event
