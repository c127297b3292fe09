#pragma once
// The application event queue: one per process, used only from the GUI thread.
// Backends feed it through a Pump: waiting on the queue lets the pump process
// native events (keys, clicks, paints), which post into the queue, so a modal
// read that waits here keeps every window alive and nested waits work.
// Timers run inside the wait, between two events, never from another thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/event/event.hpp"

namespace event {

// What a backend supplies to the queue.
class Pump {
public:
    virtual ~Pump() = default;
    // Processes pending native events, waiting for new ones at most `seconds`
    // (nullopt: until one arrives). May post into the queue. Returning early
    // without posting anything is allowed; the queue loops.
    virtual void wait(std::optional<double> seconds) = 0;
    // Takes in what the screen has already sent (keys typed while the program
    // was busy) without waiting for more. A scripted source, whose events are
    // typed only once the program waits, takes in nothing.
    virtual void takeWaiting() { wait(0.0); }
};

// Installs the backend's pump; nullptr (the start state) means there is no
// outside source: a wait sleeps on the clock until its time-out or a timer.
void setPump(Pump* pump);

// Appends an event at the end of the queue.
void PostAppEvent(int code, base::Value mp1 = {}, base::Value mp2 = {}, EventTarget* target = nullptr);

// Puts an event before every waiting one.
void PostAppEventFirst(int code, base::Value mp1 = {}, base::Value mp2 = {}, EventTarget* target = nullptr);

// Hands the keyboard events (E_KEYBOARD) waiting for `from` to `to` as plain
// key events: keys typed at a part while the window that takes over its
// keyboard was still opening.
void RetargetKeys(const EventTarget* from, EventTarget* to);

// The other way: hands the plain key events waiting for `from` to `to` as
// keyboard events (E_KEYBOARD): keys typed ahead past a window that closes
// go to the part that takes the keyboard back, instead of going with it.
void ReturnKeys(const EventTarget* from, EventTarget* to);

// Takes the next event, waiting at most `timeoutSeconds` (nullopt: without
// limit). Due timers run first. On time-out returns the event with code 0.
// The event taken becomes LastAppEvent(). A wait without limit with neither a
// pump nor a timer can never end: it throws base::RuntimeError instead.
Event AppEvent(std::optional<double> timeoutSeconds = std::nullopt);

// The next event without taking it; nullopt when the queue is empty.
std::optional<Event> NextAppEvent();

// The last event AppEvent or Inkey took (code 0 before the first).
const Event& LastAppEvent();
// How many events AppEvent has taken so far (time-outs count): a caller
// compares two readings to tell whether anything was taken in between.
std::uint64_t AppEventsTaken();

// Removes every key event typed ahead: those waiting in the queue and those
// the screen has sent but the queue has not taken in yet; other events stay.
void ClearTypeahead();

// Removes every waiting event.
void ClearQueue();

// Number of events waiting.
std::size_t QueueSize();

// Keys only. Inkey() takes a waiting key without waiting (0 when there is none);
// Inkey(seconds) waits at most that long, and Inkey(0) waits without limit.
// Non-key events met on the way are handed to their targets (so buttons and
// window events keep working); a keyboard event (E_KEYBOARD) counts as its key.
int Inkey();
int Inkey(double seconds);

// Main-loop dispatch: runs the bound action of the event's code when there is
// one (the target does not see the event), else hands it to its target.
// Returns true when a bound action ran or the target acted on it.
bool HandleAppEvent(const Event& e);

// Timers: `action` runs every `intervalSeconds` (> 0) counted from now, inside
// waits on the queue. Returns an id above 0.
int SetTimer(double intervalSeconds, std::function<void()> action);
// Stops a timer; unknown ids are ignored. A timer may stop itself from its action.
void KillTimer(int id);
// Seconds until the next timer is due, nullopt when no timer runs.
std::optional<double> NextTimerIn();

// Used by EventTarget's destructor: drops the events addressed to `target`.
void ForgetTarget(const EventTarget* target);

} // namespace event
