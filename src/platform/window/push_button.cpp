#include "platform/window/push_button.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"

namespace window {

void PushButton::setPicture(int resourceId) {
    pictureId_ = resourceId;
    picture_ = Bitmap::resource(resourceId);
    caption_.clear();
    changed(Change::Text);
}

void PushButton::press() { event::PostAppEvent(event::E_ACTIVATE, {}, {}, this); }

bool PushButton::handleEvent(const event::Event& e) {
    if (e.code != event::E_ACTIVATE || !action_) return false;
    auto a = action_;  // the action may destroy the button
    a();
    return true;
}

} // namespace window
