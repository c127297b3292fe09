#include "ui/cmd_list.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/achoice.hpp"
#include "platform/get/read.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/frames.hpp"
#include "ui/popup_window.hpp"

namespace ui {

namespace {

// nACLen: the item count of the open list, for UserCmd.
int& nACLen() {
    static int n = 0;
    return n;
}

} // namespace

bool CmdList(const std::vector<std::string>& aItem, std::string cSkip) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || aItem.empty()) return true;
    const base::Value v = g->varGet();
    const std::string value = v.isText() ? v.text() : g->buffer();
    const int n = static_cast<int>(aItem.size());

    int dd = 0;
    for (int i = 0; i < n && dd == 0; ++i)
        if (aItem[i].compare(0, value.size(), value) == 0 && aItem[i].size() >= value.size()) dd = i + 1;
    bool result = dd != 0;
    const std::string trimmed = base::Trim(value);
    int presel = 1;
    for (int i = 0; i < n; ++i)
        if (aItem[i].compare(0, trimmed.size(), trimmed) == 0) { presel = i + 1; break; }

    const char skip = cSkip.empty() ? '(' : cSkip[0];
    const int last = event::LastAppEvent().code;
    if (!value.empty() && value[0] == skip && last != event::K_ALT_DOWN) return true;

    if (!result || last == event::K_ALT_DOWN) {
        window::Form* owner = g->form() ? g->form() : dynamic_cast<window::Form*>(window::AppWindow());
        if (!owner) return result;
        const int width = static_cast<int>(aItem[0].size());
        const int rows = std::min(8, n);
        window::Form* list = popupUnder(*owner, g->row() + 1, g->col(), rows, width + 2);
        list->setColorSet("N/W*, W+/B");
        list->clearCells();
        list->setCursor(0, 0);
        nACLen() = n;
        const int k = get::ACHOICE(0, 0, rows - 1, width - 1, aItem, {},
                                   [](int mode, int element, int) { return UserCmd(mode, element); }, presel);
        if (k > 0) {
            putChosen(*g, aItem[k - 1]);
            result = true;
        } else {
            // Esc: the field as it was before it was typed in, drawn and held
            // (the check has already put the typed text into the variable).
            g->undo();
            g->varPut(g->original());
            g->setRefused(false);
            result = false;
        }
        closePopup(list, owner);
        // A key typed meanwhile is taken.
        if (auto next = event::NextAppEvent(); next && event::isKey(next->code)) event::AppEvent(0);
        return result;
    }

    if (last == event::K_CTRL_DOWN || last == event::K_CTRL_UP) {
        const int next = last == event::K_CTRL_DOWN ? dd % n + 1 : (dd + n - 2) % n + 1;
        g->varPut(base::Value(fitted(*g, aItem[next - 1])));
        g->setChanged(true);
        get::READUPDATED(true);
        g->updateBuffer();
    }
    return result;
}

int UserCmd(int nMode, int nElement) {
    using namespace event;
    int nRet = get::AC_CONT;
    const Event& e = LastAppEvent();
    switch (nMode) {
    case get::AC_IDLE: {
        auto* f = dynamic_cast<window::Form*>(window::AppWindow());
        const int n = std::max(1, nACLen());
        if (f) {
            const int lastRow = f->MaxRow(), last = f->MaxCol();
            for (int r = 0; r <= lastRow; ++r) f->writeAt(r, last - 1, "  ", 0);
            const double p1 = (nElement - 1) * (lastRow + 1.0) / n, p2 = nElement * (lastRow + 1.0) / n;
            Ubarra(p1 - 0.2, last - 1.3, p2 - 0.3, last + 0.3, true);
        }
        if (e.code == E_LBCLICK) nRet = get::AC_SELECT;
        else if (e.code == E_RBCLICK) nRet = get::AC_ABORT;
        else if (e.code == E_WHEEL) {
            const bool up = e.mp2.isArray() && e.mp2.array().size() >= 2 && e.mp2.array()[1].number() > 0;
            PostAppEvent(up ? K_UP : K_DOWN);
        }
        break;
    }
    case get::AC_EXCEPT:
        if (e.code == K_ENTER) nRet = get::AC_SELECT;
        else if (e.code == K_ESC) nRet = get::AC_ABORT;
        else nRet = get::AC_GOTO;
        break;
    default: break;
    }
    return nRet;
}

bool chk() { return CmdList({" ", "X"}); }

} // namespace ui
