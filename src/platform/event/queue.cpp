#include "platform/event/queue.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/idle.hpp"
#include "platform/event/key_bindings.hpp"

namespace event {

EventTarget::~EventTarget() { ForgetTarget(this); }

namespace {

struct Timer {
    double interval;
    double due;
    std::function<void()> action;
};

struct State {
    std::deque<Event> events;
    Event last;
    std::uint64_t taken = 0;   // events AppEvent has handed out
    Pump* pump = nullptr;
    std::map<int, Timer> timers;
    int nextTimerId = 1;
    std::vector<std::function<void()>> whenIdle;  // run before the next wait
};

// Never destroyed: targets that outlive main() still unregister safely.
State& state() {
    static State* s = new State;
    return *s;
}

// Runs every timer that is due, each at most once per call, so a slow action
// cannot starve the events behind it.
void runDueTimers() {
    State& s = state();
    double now = clock().now();
    std::vector<int> due;
    for (auto& [id, t] : s.timers)
        if (t.due <= now) due.push_back(id);
    for (int id : due) {
        auto it = s.timers.find(id);
        if (it == s.timers.end()) continue;  // killed by an earlier action
        it->second.due = now + it->second.interval;
        auto action = it->second.action;     // the action may kill its own timer
        action();
    }
}

} // namespace

void setPump(Pump* pump) { state().pump = pump; }

void PostAppEvent(int code, base::Value mp1, base::Value mp2, EventTarget* target) {
    state().events.push_back(Event{code, std::move(mp1), std::move(mp2), target});
}

void PostAppEventFirst(int code, base::Value mp1, base::Value mp2, EventTarget* target) {
    state().events.push_front(Event{code, std::move(mp1), std::move(mp2), target});
}

void RetargetKeys(const EventTarget* from, EventTarget* to) {
    for (Event& e : state().events)
        if (e.target == from && e.code == E_KEYBOARD && e.mp1.isNumber())
            e = Event{static_cast<int>(e.mp1.number()), {}, {}, to};
}

void ReturnKeys(const EventTarget* from, EventTarget* to) {
    for (Event& e : state().events)
        if (e.target == from && isKey(e.code)) e = Event{E_KEYBOARD, e.code, {}, to};
}

Event AppEvent(std::optional<double> timeoutSeconds) {
    State& s = state();
    const double start = clock().now();
    const double deadline = timeoutSeconds ? start + std::max(0.0, *timeoutSeconds)
                                           : std::numeric_limits<double>::infinity();
    for (;;) {
        runDueTimers();
        if (!s.events.empty()) {
            s.last = std::move(s.events.front());
            s.events.pop_front();
            ++s.taken;
            return s.last;
        }
        double now = clock().now();
        if (now >= deadline) {
            s.last = Event{};
            ++s.taken;
            return s.last;
        }
        std::optional<double> wait;
        if (timeoutSeconds) wait = deadline - now;
        if (auto t = NextTimerIn()) wait = wait ? std::min(*wait, *t) : *t;
        if (!s.whenIdle.empty() && !timeoutSeconds) {  // a wait for the user, not a timed pause
            RunWhenIdle();
            continue;  // what they posted comes first
        }
        if (s.pump) {
            s.pump->wait(wait);
        } else if (wait) {
            clock().sleep(*wait);
        } else {
            throw base::RuntimeError("Coda eventi vuota", "AppEvent");
        }
    }
}

void WhenIdle(std::function<void()> action) { state().whenIdle.push_back(std::move(action)); }

void RunWhenIdle() {
    State& s = state();
    std::vector<std::function<void()>> due = std::move(s.whenIdle);
    s.whenIdle.clear();
    for (auto& action : due) action();
}

std::optional<Event> NextAppEvent() {
    State& s = state();
    if (s.events.empty()) return std::nullopt;
    return s.events.front();
}

const Event& LastAppEvent() { return state().last; }

std::uint64_t AppEventsTaken() { return state().taken; }

void ClearTypeahead() {
    if (state().pump) state().pump->takeWaiting();
    auto& q = state().events;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [](const Event& e) { return isKey(e.code) || e.code == E_KEYBOARD; }),
            q.end());
}

void ClearQueue() { state().events.clear(); }

std::size_t QueueSize() { return state().events.size(); }

namespace {

int keyOf(const Event& e) {
    if (isKey(e.code)) return e.code;
    if (e.code == E_KEYBOARD && e.mp1.isNumber()) return static_cast<int>(e.mp1.number());
    return 0;
}

} // namespace

int Inkey() {
    State& s = state();
    runDueTimers();
    if (s.pump) s.pump->wait(0.0);
    while (!s.events.empty()) {
        Event e = AppEvent(0.0);
        if (int k = keyOf(e)) return k;
        if (e.target) e.target->handleEvent(e);
    }
    return 0;
}

int Inkey(double seconds) {
    std::optional<double> limit;
    if (seconds > 0) limit = seconds;
    const double deadline = limit ? clock().now() + *limit : 0;
    for (;;) {
        std::optional<double> left;
        if (limit) left = std::max(0.0, deadline - clock().now());
        Event e = AppEvent(left);
        if (e.code == 0) return 0;  // only a limited wait returns an empty event
        if (int k = keyOf(e)) return k;
        if (e.target) e.target->handleEvent(e);
    }
}

bool HandleAppEvent(const Event& e) {
    if (Action a = boundEvents().find(e.code)) {
        a(e.mp1, e.mp2, e.target);
        return true;
    }
    return e.target ? e.target->handleEvent(e) : false;
}

int SetTimer(double intervalSeconds, std::function<void()> action) {
    if (!(intervalSeconds > 0)) throw base::RuntimeError("Intervallo non valido", "SetTimer");
    State& s = state();
    int id = s.nextTimerId++;
    s.timers[id] = Timer{intervalSeconds, clock().now() + intervalSeconds, std::move(action)};
    return id;
}

void KillTimer(int id) { state().timers.erase(id); }

std::optional<double> NextTimerIn() {
    State& s = state();
    if (s.timers.empty()) return std::nullopt;
    double due = std::numeric_limits<double>::infinity();
    for (auto& [id, t] : s.timers) due = std::min(due, t.due);
    return std::max(0.0, due - clock().now());
}

void ForgetTarget(const EventTarget* target) {
    State& s = state();
    auto& q = s.events;
    q.erase(std::remove_if(q.begin(), q.end(), [&](const Event& e) { return e.target == target; }),
            q.end());
    if (s.last.target == target) s.last.target = nullptr;
}

} // namespace event
