#pragma once
// A stop asked of the process (a stop signal, or the program's own end of an
// idle session): noted by the signal's handler (or the program), read by the
// waits, which leave as the user's Esc would.
namespace event {

// Notes the request. Safe inside a signal handler (it only sets a flag).
void requestStop() noexcept;
// Whether a stop was asked and not cleared since.
bool stopRequested() noexcept;
// Forgets the request (a new watch, the tests).
void clearStopRequest() noexcept;

} // namespace event
