#include "platform/event/key_bindings.hpp"

namespace event {

Action KeyBindings::bind(int code, Action action) {
    Action previous = find(code);
    if (action)
        table_[code] = std::move(action);
    else
        table_.erase(code);
    return previous;
}

Action KeyBindings::find(int code) const {
    auto it = table_.find(code);
    return it == table_.end() ? Action{} : it->second;
}

KeyBindings& boundEvents() {
    static KeyBindings table;
    return table;
}

KeyBindings& hotKeys() {
    static KeyBindings table;
    return table;
}

} // namespace event
