#pragma once
// A tab page: a tab with a caption over a page area. Minimised it shows only
// its tab; maximised it is in front. The tab covers the part of the page's
// width between `preOffset` and 100 − `postOffset` percent. A click on the tab
// posts E_ACTIVATE addressed to the page; handing that to it runs its action.
#include <functional>
#include <string>

#include "platform/window/window.hpp"

namespace window {

class TabPage : public Window {
public:
    TabPage(Window* parent, Rect rect, std::string caption = {})
        : Window(parent, rect), caption_(std::move(caption)) {}
    Kind kind() const override { return Kind::TabPage; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string c) { caption_ = std::move(c); changed(Change::Text); }
    double preOffset() const { return pre_; }
    double postOffset() const { return post_; }
    double tabHeight() const { return tabHeight_; }
    void setTab(double preOffset, double postOffset, double tabHeight);

    bool minimized() const { return minimized_; }
    void minimize();
    void maximize();

    void setAction(std::function<void()> a) { action_ = std::move(a); }
    void press();  // posts the activation, as a click on the tab does
    bool handleEvent(const event::Event& e) override;

private:
    std::string caption_;
    double pre_ = 0, post_ = 0, tabHeight_ = 20;
    bool minimized_ = false;
    std::function<void()> action_;
};

} // namespace window
