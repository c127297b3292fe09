/*
 * Builds the fields and buttons of the reader screens, adding the fields to the caller's get list.
 * The action, lookup and check fields work on variables found by name, such as cScelta, so the
 * sessions can read and change the same values. The pass-through field and the reader button do
 * not start a session themselves: they post PgDn to the event queue, which ends the read and
 * leaves the next step to the caller.
 */
#include "customers/kesmo/readers/screen_fields.hpp"

#include <array>

#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/font.hpp"
#include "platform/window/form.hpp"
#include "ui/cmd_list.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::readers {

using base::Value;

void actionPanel(window::Form& f) { ui::Ubarra(0, 0, f.MaxRow() - 3, 29); }

void heading(double row, const std::string& text) {
    ui::GSay(row, 14, Value(text), {.justy = 0, .sfont = std::string(window::kConsoleFont)});
}

get::Get& actionField(get::GetList& list, const std::vector<std::string>& items) {
    get::Get& g = get::addGet(list, 3, 3, get::varByName("cScelta"), "cScelta", "@K!");
    // GetSet receives the list and not the field, so it has to follow the addGet whose field it
    // equips. The items are captured by copy because the pick list opens after this function has
    // returned.
    ui::GetSet("list", list, [items](get::Get&) { return ui::CmdList(items); });
    return g;
}

void lookupField(get::GetList& list, const std::string& variable, const std::string& name, get::GetBlock valid) {
    get::addGetAtCursor(list, get::varByName(variable), name, "@K!");
    ui::GetSet("...", list, std::move(valid));
}

void checkField(get::GetList& list, const std::string& variable, const std::string& name, const std::string& picture) {
    get::addGetAtCursor(list, get::varByName(variable), name, picture);
    ui::GetSet("check", list);
}

void passThrough(get::GetList& list) {
    // Static, because the field keeps referring to this value after the function has returned.
    static Value nothing(std::string{});
    get::Get& g = get::addGet(list, 2, 2, get::varOf(nothing), "", "");
    g.preBlock = [](get::Get&) {
        // A key typed into the memo reaches the read as a keyboard event.
        const event::Event& e = event::LastAppEvent();
        // A keyboard event carries its key in mp1; for other events the event code itself is
        // compared. Enter, for example, arrives as E_KEYBOARD with its key number in mp1, is
        // neither Tab nor Shift+Tab, and so becomes PgDn.
        const int last = e.code == event::E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
        if (last == event::K_TAB || last == event::K_SH_TAB) event::PostAppEvent(last);
        else event::PostAppEvent(event::K_PGDN);
        return true;
    };
}

MemoOnScreen::MemoOnScreen(get::GetList& list, window::Form& f) {
    const Value* memo = macro::findVariable("cMemo");
    field_ = ui::GetMemo(list, 12, 32, f.MaxRow() - 4, f.MaxCol() - 2, memo && memo->isText() ? memo->text() : "",
                         "N");
    setMemoField(field_);
}

// memoLine writes through a bare pointer, so the registration has to end with this object. It is
// cleared outright, not set back to an earlier field, so two of these objects should not overlap.
MemoOnScreen::~MemoOnScreen() { setMemoField(nullptr); }

void readerButtons(window::Form& f) {
    std::array<double, 2> pos{static_cast<double>(f.MaxRow() - 5), 2};
    ui::PushButton(pos, window::Size{26 * ui::defFontWidth(), 24}, ui::ButtonCaption{std::string("Lettore Barcode (F10)")},
                   [] { event::PostAppEvent(event::K_PGDN); });
    ui::PBUTT("exit");
    ui::PBUTT("ok");
}

} // namespace kesmo::readers
