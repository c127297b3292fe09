/*
 * Gives a document register its status colours and its status buttons. The colours come from a
 * callback the browse keeps and runs against its own work area; the buttons change nothing
 * themselves but post the Alt key of the status, leaving the work to whatever handles that key.
 */
#include "customers/kesmo/base/register_screen.hpp"

#include <array>
#include <tuple>

#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/work_area.hpp"
#include "platform/window/color.hpp"
#include "platform/window/form.hpp"
#include "ui/gsay.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {

void statusColours(ui::TableBrowse* b, int column, const char* field, const std::string& closed,
                   const std::string& suspended, const std::string& cancelled) {
    if (!b) return;
    // The callback outlives this call, so the status texts are copied into it. Of `field` just the
    // pointer is copied: its text must live as long as the browse, as a literal does.
    b->setColumnColors(column, [=]() -> std::pair<window::Color, window::Color> {
        const std::pair<window::Color, window::Color> plain{b->foreground(), b->backgroundColor()};
        const table::WorkArea* a = b->area();
        if (!a || a->eof()) return plain;
        const base::Value v = a->fieldGet(field);
        const std::string s = v.isText() ? v.text() : std::string();
        // The comparison is exact, trailing blanks included, so the caller must pass each status
        // at the width the field returns.
        if (s == closed) return {window::Color::index(5), b->backgroundColor()};
        if (s == suspended) return {window::Color::index(3), b->backgroundColor()};
        if (s == cancelled) return {window::Color::index(15), b->backgroundColor()};
        return plain;
    });
}

void statusButtons(window::Form& f, double cells) {
    const double right = f.MaxCol() - 13;
    ui::GSay(13, right, base::Value(std::string("Modifica")));
    ui::GSay(14, right, base::Value(std::string("stato in:")));
    const double fw = ui::defFontWidth();
    for (const auto& [row, caption, code] :
         {std::tuple<double, const char*, int>{16, "Aperto (Alt+A)", event::altLetter('A')},
          {18, "Chiuso (Alt+C)", event::altLetter('C')},
          {20, "Sospeso(Alt+S)", event::altLetter('S')}}) {
        std::array<double, 2> at{row, right};
        // The button's action runs after this loop has ended, so it keeps its own copy of the key
        // code.
        const int c = code;
        ui::PushButton(at, {cells * fw, 24}, std::string(caption), [c] { event::PostAppEvent(c); });
    }
}

} // namespace kesmo
