#pragma once
// Work the program holds back while it runs on by itself, done the moment it
// next waits for the user.
#include <functional>

namespace event {

// Runs `action` once, the next time AppEvent is about to wait (no event
// waiting and a wait longer than nothing), before the wait: a document kept
// open for a further print of the same run is finished there, before the user
// can look at its file. Actions run in the order given.
void WhenIdle(std::function<void()> action);
// Runs the actions WhenIdle left now: for a wait outside the queue (a modal
// dialog of the system's own).
void RunWhenIdle();

} // namespace event
