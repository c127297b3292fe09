#pragma once
// Events a scripted session sends besides keys: "ok" and "exit" as their
// buttons post them (PgDn and Esc reach the read whatever part has the
// keyboard focus), and a look at the screen while a read waits. Their codes
// lie above the keys, so the script delivers them unchanged to the read,
// which runs their bound actions.
#include <functional>

#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"

namespace screen {

constexpr int kOk = event::E_FIRST + 0x7003;
constexpr int kExit = event::E_FIRST + 0x7004;
constexpr int kLook = event::E_FIRST + 0x7001;
constexpr int kAct = event::E_FIRST + 0x7002;

inline void bindPost(int code, int key) {
    event::boundEvents().bind(code, [key](const base::Value&, const base::Value&, event::EventTarget*) {
        event::PostAppEvent(key);
        return base::Value();
    });
}
// Binds kOk and kExit.
inline void bindButtons() {
    bindPost(kOk, event::K_PGDN);
    bindPost(kExit, event::K_ESC);
}
// Binds `code` to run `f` while the read waits.
inline void bindAction(int code, std::function<void()> f) {
    event::boundEvents().bind(code, [f = std::move(f)](const base::Value&, const base::Value&, event::EventTarget*) {
        f();
        return base::Value();
    });
}

} // namespace screen
