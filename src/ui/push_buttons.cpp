#include "ui/push_buttons.hpp"

#include "platform/event/queue.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/form.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/standard_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {
namespace {

// Conferma belongs to the shell; the buttons find it by name when pressed.
void conferma() {
    if (macro::functionExists("Conferma"))
        macro::callFunction("Conferma");
}

} // namespace

window::PushButton* PushButton(std::array<double, 2>& aPos, window::Size aSize, const ButtonCaption& caption,
                               std::function<void()> action, std::optional<std::string> sFont, bool lShadow) {
    window::Form* f = currentForm();
    if (!f)
        return nullptr;
    if (lShadow)
        aPos[1] += 0.4;
    const window::Rect rect{aPos[1] * defFontWidth(), (f->MaxRow() - aPos[0]) * defFontHeight(), aSize.w, aSize.h};
    auto* b = f->add<window::PushButton>(rect);
    if (const auto* text = std::get_if<std::string>(&caption))
        b->setCaption(*text);
    else {
        b->setPicture(std::get<int>(caption));
        b->setPictureWords(pictureWords(std::get<int>(caption)));
    }
    b->setPointerFocus(false);
    b->hide();
    b->setAction(std::move(action));
    b->setFont(window::parseCompoundFont(sFont ? *sFont : defCompHead()));
    b->show();
    if (lShadow)
        G_Frame(aPos[0], aPos[1], aSize.h / 16, aSize.w / 8, defVga());
    return b;
}

bool PBUTT(std::string_view tipo, int field) {
    window::Form* f = currentForm();
    if (!f)
        return false;
    ButtonContext c;
    c.maxRow = f->MaxRow();
    c.maxCol = f->MaxCol();
    c.fontWidth = f->cellWidth();
    c.fontHeight = f->cellHeight();
    c.cursorRow = f->cursorRow();
    c.cursorCol = f->cursorCol();
    c.field = field;
    c.pictureSeries = defButt();
    c.makerBrand = makerBrand();
    const auto placed = standardButtons(tipo, c);
    for (const auto& s : placed) {
        std::array<double, 2> pos{s.row, s.col};
        ButtonCaption caption = s.picture ? ButtonCaption(s.picture) : ButtonCaption(s.text);
        std::function<void()> action = s.event ? std::function<void()>([e = s.event] { event::PostAppEvent(e); })
                                               : std::function<void()>(conferma);
        PushButton(pos, {s.width, s.height}, caption, std::move(action),
                   s.picker ? defSymbol() : defCompHead(), s.picker);
    }
    return !placed.empty();
}

} // namespace ui
