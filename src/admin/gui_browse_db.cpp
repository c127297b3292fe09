// The agenda's pixel-laid table browse.
#include "admin/gui_browse_db.hpp"

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_browse.hpp"

namespace admin {

ui::TableBrowse* GuiBrowseDB(window::Window* oParent, std::array<double, 2> aPos, std::array<double, 2> aSize) {
    window::Window* parent = oParent ? oParent : ui::currentForm();
    table::WorkArea* w = table::current();
    if (!parent || !w) return nullptr;
    auto* b = parent->add<ui::TableBrowse>(window::Rect{aPos[0], aPos[1], aSize[0], aSize[1]});
    b->form = dynamic_cast<window::Form*>(parent);
    b->cDBF = w->alias();
    b->editType = 'N';
    ui::applyBrowsePresentation(*b);
    b->setSource(ui::tableBrowseSource(*b));
    b->setCellCursor(false);
    b->onItemSelected([] { event::PostAppEvent(event::K_F10); });
    return b;
}

} // namespace admin
