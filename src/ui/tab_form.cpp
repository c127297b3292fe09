// The tabbed forms: the configuration, the maintenance, the table editor and the customers' notes screens.
#include "ui/tab_form.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"

namespace ui {

TabbedForm::TabbedForm(std::string_view title, int rows, int cols, std::string_view help, std::string_view info) {
    ui::GForm(title, rows, cols, std::string_view("C"));
    ui::GInfo(help, info);
    const window::Form& form = *ui::currentForm();
    r1 = form.MaxRow() - 3;
    c1 = form.MaxCol() - 2;
}

TabbedForm::~TabbedForm() { ui::GForm(); }

std::vector<window::TabPage*> TabbedForm::pages(const std::vector<std::string>& captions, int page,
                                                get::GetList& list) {
    ui::Puli("DN");
    std::vector<window::TabPage*> tabs = ui::Creatab(r0, c0, r1, c1, captions, page, &list);
    ui::Ubarra(r0 + 2, c0 + 1, r0 + 2, c1 - 1);
    return tabs;
}

int TabbedForm::read(get::GetList& list) {
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    ui::Getframe(list);
    ui::READMODAL(list);
    list.clear();
    return readEndKey();
}

ReadEndingKeys::ReadEndingKeys(const std::vector<int>& keys) {
    for (int k : keys)
        bindings_.push_back(std::make_unique<event::ScopedBinding>(
            k, [](const base::Value&, const base::Value&, event::EventTarget*) {
                get::READKILL(true);
                return base::Value();
            }));
}

int pageForKey(int key, int current, int pages, const std::vector<int>& direct) {
    if (pages < 1) return 0;
    if (key == event::K_ALT_PGUP) return ((current - 2) % pages + pages) % pages + 1;
    if (key == event::K_ALT_PGDN) return current % pages + 1;
    for (std::size_t i = 0; i < direct.size() && static_cast<int>(i) < pages; ++i)
        if (key == direct[i]) return static_cast<int>(i) + 1;
    return 0;
}

int readEndKey() {
    const event::Event& e = event::LastAppEvent();
    const int key = e.code == event::E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
    return key == event::E_CLOSE ? event::K_ESC : key;
}

int frontPage(const std::vector<window::TabPage*>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] && !pages[i]->minimized()) return static_cast<int>(i) + 1;
    return 1;
}

} // namespace ui
