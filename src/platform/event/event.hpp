#pragma once
// One event of the application queue: a code (codes.hpp), two parameters and
// the object it concerns.
#include "platform/base/value.hpp"

namespace event {

class EventTarget;

struct Event {
    int code = 0;               // 0: no event (a wait that timed out)
    base::Value mp1;
    base::Value mp2;
    EventTarget* target = nullptr;
};

// Something events can be addressed to: windows, parts and menus.
// A target that goes away takes its queued events with it, so no event in the
// queue ever points to a destroyed object.
class EventTarget {
public:
    EventTarget() = default;
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;
    virtual ~EventTarget();

    // Handles an event addressed to this object; returns true when it acted on it.
    virtual bool handleEvent(const Event& e) { (void)e; return false; }
};

} // namespace event
