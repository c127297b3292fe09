#include "print/pick_list.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"

namespace print {

namespace {
constexpr int kCloseRequest = 1048632;
}

std::optional<int> pickList(const std::vector<std::string>& items, int start) {
    if (items.empty()) return std::nullopt;
    window::Form* form = ui::currentForm();
    const int visible = form ? std::max(1, form->MaxRow() - 1) : 1;
    const int n = static_cast<int>(items.size());
    int at = std::clamp(start, 0, n - 1), top = std::max(0, at - visible + 1);
    for (;;) {
        top = std::clamp(top, std::max(0, at - visible + 1), at);
        for (int i = 0; i < visible && top + i < n; ++i) {
            const int row = 1 + i;
            ui::G_Frame(row, 1, 1, 40, 0);
            ui::GSay(row, 1, std::string(top + i == at ? "\xAF" : " ") + items[top + i]);
        }
        const event::Event e = event::AppEvent();
        switch (e.code) {
        case event::K_ENTER: return at;
        case event::K_ESC:
        case kCloseRequest: return std::nullopt;
        case event::K_UP: at = std::max(0, at - 1); break;
        case event::K_DOWN: at = std::min(n - 1, at + 1); break;
        case event::K_PGUP: at = std::max(0, at - visible); break;
        case event::K_PGDN: at = std::min(n - 1, at + visible); break;
        case event::K_HOME: at = 0; break;
        case event::K_END: at = n - 1; break;
        default:
            if (e.code > 32 && e.code < 256) {
                const char key = base::upperChar(static_cast<char>(e.code));
                for (int k = 1; k <= n; ++k) {
                    const std::string& item = items[(at + k) % n];
                    if (!item.empty() && base::upperChar(item.front()) == key) {
                        at = (at + k) % n;
                        break;
                    }
                }
            } else {
                event::HandleAppEvent(e);
            }
        }
    }
}

} // namespace print
