#include "ui/form_fields.hpp"

#include <utility>

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"

namespace ui {

void rangeFields(get::GetList& list, int row, int labelEnd, RangeEnd from, RangeEnd to, int gap,
                 std::string_view picture, std::string_view kind) {
    for (auto [end, at] : {std::pair{&from, row}, std::pair{&to, row + gap}}) {
        labelTo(at, labelEnd, end->label);
        get::addGetAtCursor(list, std::move(end->var), std::move(end->name), std::string(picture));
        GetSet(kind, list);
    }
}

void addConfirmingStop(get::GetList& list, int row, int col) {
    get::GetPtr stop = get::placeholderGet(row, col, "cNil");
    stop->preBlock = [](get::Get&) {
        const int last = event::LastAppEvent().code;
        event::PostAppEvent(last == event::K_SH_TAB ? event::K_SH_TAB
                            : last == event::K_TAB  ? event::K_TAB
                                                    : event::K_PGDN);
        return true;
    };
    list.push_back(stop);
}

} // namespace ui
