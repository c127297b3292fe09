/*
 * Keeps one form open and rebuilds its content on every pass: fields, table, chart and buttons,
 * then a read whose closing key decides whether to leave, print, export or only redraw. The work
 * of each screen comes in through the callbacks of ChartWindow. The style variable is edited in
 * place, so the draw callback of the next pass finds the new choice.
 */
#include "stats/charts/chart_window.hpp"

#include <array>

#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/form.hpp"
#include "stats/charts/chart_data.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {

void addStyleField(get::GetList& list, double row, double labelEnd, base::Value& cScelta) {
    ui::GSay(row, labelEnd, base::Value(std::string("Visualizzazione dati Grafico")), {.justy = 1});
    // The field goes where the label ended, so the label must be written first.
    get::addGetAtCursor(list, get::varOf(cScelta), "cScelta", "@K!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(styleTexts()); });
    ui::addConfirmingStop(list);
}

void runChartWindow(const ChartWindow& w) {
    ui::GForm(std::string_view(w.title), w.rows, w.cols, std::string_view("C"));
    window::Form& form = *ui::currentForm();
    const double r0 = 0, c0 = 0, r1 = form.MaxRow() - 2, c1 = form.MaxCol();
    for (bool done = false; !done;) {
        ui::Puli("DN");
        get::GetList list;
        if (w.style) addStyleField(list, r1 - 2, c1 - 15, *w.style);
        ui::GetMemo(list, static_cast<int>(r0 + 1), static_cast<int>(c0 + 1), static_cast<int>(r1 - 4),
                    static_cast<int>(c0 + w.memoRight), w.memo, "N");
        // Chart and table share the rows down to r1 - 4, which leaves row r1 - 2 free for the
        // style field.
        if (w.draw) w.draw(r0 + 1, c0 + w.chartLeft, r1 - 4, c1 - 2);
        ui::PBUTT("exit");
        ui::PBUTT("stampa");
        std::array<double, 2> at{static_cast<double>(form.MaxRow() - w.excelFromBottom), 2};
        // The button only posts Alt+X, so mouse and keyboard take the same way through the read
        // and the switch below.
        ui::PushButton(at, {16 * ui::defFontWidth(), 24}, std::string("Esporta e~Xcel"),
                       [] { event::PostAppEvent(event::K_ALT_X); });
        int key;
        {
            // The bindings last for this block only and are gone before print or excel runs.
            event::ScopedBinding x(event::K_ALT_X, ui::endReadAction);
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        switch (key) {
        case event::K_ESC:
        case event::E_CLOSE:
            done = true;
            break;
        case event::K_F9:
            if (w.print) w.print();
            break;
        case event::K_ALT_X:
            if (w.excel) w.excel();
            break;
        default:
            break;
        }
    }
    ui::GForm();
}

} // namespace charts
