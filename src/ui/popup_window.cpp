#include "ui/popup_window.hpp"

#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"

namespace ui {

window::Form* popupUnder(window::Form& owner, int topRow, int leftCol, int rows, int cols) {
    const int bottom = topRow + rows - 1;
    window::FormSetup setup;
    setup.rows = rows;
    setup.cols = cols;
    setup.cellWidth = owner.cellWidth();
    setup.cellHeight = owner.cellHeight();
    const window::Point at = owner.desktopPos();
    setup.pos = {leftCol * owner.cellWidth() + at.x + (owner.border() == window::Border::None ? 0 : -3),
                 (owner.MaxRow() - bottom) * owner.cellHeight() + at.y - 3};
    setup.titleBar = false;
    setup.border = window::Border::None;
    setup.font = owner.font();
    setup.owner = &owner;
    window::Form* f = window::CreateForm(setup);
    f->setCargo(owner.cargo());
    f->setModal(window::ModalState::ApplicationModal);
    window::SetAppWindow(f);
    window::SetAppFocus(f);
    return f;
}

void closePopup(window::Form* popup, window::Form* owner) {
    popup->destroyChildren();
    popup->setModal(window::ModalState::Modeless);
    popup->destroy();
    window::SetAppWindow(owner);
    window::SetAppFocus(owner);
}

std::string fitted(const get::Get& g, std::string text) {
    const int width = static_cast<int>(g.buffer().size());
    if (g.type() != 'C' || width == 0) return text;
    return base::Padr(text, width);
}

void putChosen(get::Get& g, std::string buffer) {
    g.setBuffer(fitted(g, std::move(buffer)));
    g.assign();
    g.setChanged(true);
    get::READUPDATED(true);
    g.display();
}

} // namespace ui
