#pragma once
// Tables from an event code to an action. The application keeps two: the bound
// events, consulted by the main loop and the field reader before an event
// reaches its window, and the hot keys, run by the field reader for a key
// before the key's own meaning.
#include <functional>
#include <map>

#include "platform/event/event.hpp"

namespace event {

// An action gets the event's two parameters and its target; what it returns is
// the caller's business (the field reader treats a number as a new event code).
using Action = std::function<base::Value(const base::Value& mp1, const base::Value& mp2, EventTarget* target)>;

class KeyBindings {
public:
    // Binds `code` to `action` (an empty action unbinds); returns the action bound
    // before, empty when none, so that a screen can put it back.
    Action bind(int code, Action action);
    // Removes the binding; returns what was bound.
    Action unbind(int code) { return bind(code, {}); }
    // The action bound to `code`, empty when none.
    Action find(int code) const;
    bool bound(int code) const { return static_cast<bool>(find(code)); }
    void clear() { table_.clear(); }

private:
    std::map<int, Action> table_;
};

// The application's bound events (event code → action).
KeyBindings& boundEvents();
// The application's hot keys (key code → action).
KeyBindings& hotKeys();

// Binds `code` in a table of bindings (the bound events unless told) while the
// object lives; what was bound before comes back when it ends.
class ScopedBinding {
public:
    ScopedBinding(KeyBindings& table, int code, Action action)
        : table_(table), code_(code), before_(table.bind(code, std::move(action))) {}
    ScopedBinding(int code, Action action) : ScopedBinding(boundEvents(), code, std::move(action)) {}
    ~ScopedBinding() { table_.bind(code_, before_); }
    ScopedBinding(const ScopedBinding&) = delete;
    ScopedBinding& operator=(const ScopedBinding&) = delete;

private:
    KeyBindings& table_;
    int code_;
    Action before_;
};

} // namespace event
