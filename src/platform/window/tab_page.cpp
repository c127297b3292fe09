#include "platform/window/tab_page.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"

namespace window {

void TabPage::setTab(double preOffset, double postOffset, double tabHeight) {
    pre_ = preOffset;
    post_ = postOffset;
    tabHeight_ = tabHeight;
    changed(Change::Geometry);
}

void TabPage::minimize() { minimized_ = true; changed(Change::Visibility); }
void TabPage::maximize() { minimized_ = false; changed(Change::Visibility); }

void TabPage::press() { event::PostAppEvent(event::E_ACTIVATE, {}, {}, this); }

bool TabPage::handleEvent(const event::Event& e) {
    if (e.code != event::E_ACTIVATE || !action_) return false;
    auto a = action_;
    a();
    return true;
}

} // namespace window
