#include "ui/memo_tabs.hpp"

#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

using base::Value;

window::Mle* GetMemo(get::GetList& list, std::optional<int> r0, std::optional<int> c0, std::optional<int> r1,
                     std::optional<int> c1, std::string cText, std::string cEditType) {
    window::Form* f = currentForm();
    if (!f) return nullptr;
    const int top = r0.value_or(0), left = c0.value_or(0);
    const int bottom = r1.value_or(f->MaxRow()), right = c1.value_or(f->MaxCol());
    G_Frame(bottom, left, bottom - top + 1, right - left + 1, defVga());
    const double fw = defFontWidth(), fh = defFontHeight();
    auto* m = f->add<window::Mle>(window::Rect{left * fw, (f->MaxRow() - bottom) * fh, (right - left + 1) * fw,
                                               (bottom - top + 1) * fh});
    const bool editable = std::string_view(" NF").find(cEditType) == std::string_view::npos;
    m->setOptions(true, editable, false, false, true);
    m->setColors(window::Color::index(1), window::Color::index(0));
    m->setFont(window::parseCompoundFont(defCompFont()));
    m->setText(std::move(cText));
    m->show();
    get::GetPtr g = get::placeholderGet(top + 1, left + 1, "GETMEMO");
    g->postBlock = [](get::Get&) { return MemoOUT(); };
    g->preBlock = [m](get::Get&) { return MemoIN(m); };
    list.push_back(g);
    g->display();
    return m;
}

bool MemoIN(window::Mle* oMle) {
    if (oMle) window::SetAppFocus(oMle);
    return true;
}

bool MemoOUT() {
    window::SetAppFocus(window::AppWindow());
    return true;
}

std::vector<window::TabPage*> Creatab(int r0, int c0, int r1, int c1, const std::vector<std::string>& aCaption,
                                      int nStart, get::GetList* screenList) {
    std::vector<window::TabPage*> pages;
    window::Form* f = currentForm();
    if (!f) return pages;
    const double fw = f->cellWidth(), fh = f->cellHeight();
    auto T = [&](int r) { return (f->MaxRow() - r + 1) * fh; };
    const window::Rect strip{c0 * fw + 4, T(r0) - 4, (c1 - c0) * fw, defFontHeight() * 1.5};

    window::PresSpace& ps = f->ps();
    ps.setColor(window::Color::index(0), window::Color::index(0));
    ps.box({c0 * fw + 4, T(r0) - 4}, {c1 * fw + 3, T(r1) - 3}, window::FillMode::Fill);
    // The edge in colour 8 shows only along the right and lower sides: the
    // outline below covers the other two, and the panel keeps colour 0.
    ps.setColor(window::Color::index(8), window::Color::index(0));
    ps.box({c0 * fw + 5, T(r0) - 5}, {c1 * fw + 4, T(r1) - 4}, window::FillMode::Outline);
    ps.setColor(window::Color::white(), window::Color::index(0));
    ps.box({c0 * fw + 5, T(r0) - 5}, {c1 * fw + 3, T(r1) - 3}, window::FillMode::Outline);
    ps.setColor(defClrFg(), defClrBg());

    const int n = static_cast<int>(aCaption.size());
    for (int k = 1; k <= n; ++k) {
        auto* page = f->add<window::TabPage>(strip, aCaption[k - 1]);
        page->setFont(window::parseCompoundFont(defCompHead()));
        page->setTab((k - 1) * 100.0 / (n + 1), 100 - k * 100.0 / (n + 1) - 1, defFontHeight() * 1.4);
        page->minimize();
        if (k != nStart) page->setColors(page->foreground(), defClrBg());
        pages.push_back(page);
    }
    for (window::TabPage* page : pages)
        page->setAction([pages, page, screenList] {
            SwitchTab(pages, {}, screenList);
            page->maximize();
        });
    if (nStart >= 1 && nStart <= n) pages[nStart - 1]->maximize();
    return pages;
}

bool SwitchTab(const std::vector<window::TabPage*>& aoTab, std::optional<int> nStart, get::GetList* screenList) {
    for (window::TabPage* p : aoTab) p->minimize();
    if (!nStart) {
        const get::GetPtr g = get::GETACTIVE();
        if (g && g->changed()) {
            get::READUPDATED(true);
            g->assign();
        }
        get::READKILL(true);
        if (screenList) *screenList = get::GetList{};
    } else if (*nStart >= 1 && *nStart <= static_cast<int>(aoTab.size())) {
        aoTab[*nStart - 1]->maximize();
    }
    window::SetAppFocus(window::AppWindow());
    event::ClearTypeahead();
    return true;
}

} // namespace ui
