// The browse in the read of its form, and the cell and row editors of the
// current row.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/browse_read.hpp"
#include "ui/table_browse.hpp"

namespace ui {

namespace {

// The valid call of the browse as a field's post-validation.
get::GetBlock validBlock(const TableBrowse& b) {
    const base::Value call = b.validCall;
    if (!call.isBlock()) return {};
    return [call](get::Get&) {
        const base::Value r = call.block()->eval({});
        return !r.isLogical() || r.logical();
    };
}

// The placeholder field's reader: while it is active the browse has the
// keyboard; its keys move the cursor and go to the browse's key handler. Esc,
// Tab and Shift+Tab, and keys with a bound action or a hot key, also go to the
// field, as do every other event of the queue.
void readBrowseField(TableBrowse* b, get::Get& g) {
    if (!get::GETPREVALIDATE(g)) return;
    g.setFocus();
    window::SetAppFocus(b);
    // The click on the rows that moved the read here goes where it was aimed,
    // when it is the last event taken (a check that asked something on the
    // way has had other events since).
    if (const event::Event click = std::exchange(b->enteringClick, {}); click.code != 0) {
        const event::Event& last = event::LastAppEvent();
        if (last.code == click.code && last.target == click.target && last.mp1 == click.mp1) b->handleEvent(click);
    }
    while (g.exitState == get::GE_NOEXIT) {
        while (g.exitState == get::GE_NOEXIT) {
            const event::Event e = event::AppEvent();
            if (e.code == event::E_KEYBOARD && e.target == b) {
                const int k = e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : 0;
                b->handleEvent(e);
                if (k == event::K_ESC || k == event::K_TAB || k == event::K_SH_TAB || event::boundEvents().bound(k) ||
                    event::hotKeys().bound(k))
                    GetHandleEvent(g, k, {}, {}, nullptr);
            } else if (e.target == b) {
                if (e.code == event::E_LBCLICK) b->numberSkipped = b->refusingDecimals = false;
                b->handleEvent(e);  // clicks and selections on the rows
            } else {
                GetHandleEvent(g, e.code, e.mp1, e.mp2, e.target);
            }
        }
        if (!get::GETPOSTVALIDATE(g)) g.exitState = get::GE_NOEXIT;
    }
    g.killFocus();
    // The field the read goes to next takes the keys, not the browse.
    if (window::AppFocus() == b && b->form) window::SetAppFocus(b->form);
}

}  // namespace

TableBrowse* GetBrowse(get::GetList& list, const base::Value& r0, const base::Value& c0, const base::Value& r1,
                       const base::Value& c1, const base::Value& cNomeTab, const base::Value& cEditType) {
    TableBrowse* b = makeTableBrowse(r0, c0, r1, c1, cNomeTab, cEditType);
    if (!b) return nullptr;
    auto holder = std::make_shared<base::Value>(std::string());
    get::VarBlock var{[holder] { return *holder; }, [holder](const base::Value& v) { *holder = v; }};
    get::Get& g = get::addGet(list, b->r0 + 1, b->c0 + 1, var, "GETBROWSE", {},
                              [b](get::Get&) { return BrowseOUT(*b); }, [b](get::Get&) { return BrowseIN(*b); });
    g.reader = [b](get::Get& field) { readBrowseField(b, field); };
    get::Get* self = &g;
    b->isActiveField = [self] { return get::GETACTIVE().get() == self; };
    b->takeRead = [self] {
        get::ReadStatus& s = get::readStatus();
        if (!s.activeGet || s.activeGet.get() == self) return false;
        for (std::size_t i = 0; i < s.getList.size(); ++i)
            if (s.getList[i].get() == self) {
                s.nextPos = static_cast<int>(i) + 1;
                s.activeGet->exitState = get::GE_JUMP;
                return true;
            }
        return false;
    };
    g.display();
    return b;
}

bool EditCellBrowse(TableBrowse& b, int firstKey) {
    get::ReadStatus& rs = ReadStatus();
    const bool updated = rs.updated;
    window::Window* before = window::AppWindow();
    b.setHilite(false);
    // A field of the form that keeps the focus while the cell is edited (the
    // editor was opened by a button or the menu) is drawn without it: the
    // highlight is where the keys go.
    const get::GetPtr outer = get::GETACTIVE();
    const bool dimOuter = outer && outer->hasFocus() && b.isActiveField && !b.isActiveField();
    struct Undim {
        const get::GetPtr& g;
        bool on;
        ~Undim() { if (on && g->hasFocus()) g->display(); }
    } undim{outer, dimOuter};
    if (dimOuter) outer->displayIdle();
    const int col = b.colPos();
    // The number column of numbered rows is not edited: the cursor goes past it.
    if (b.frozenLeft() > 0 && col <= b.frozenLeft() && b.editType == 'I') {
        b.pan(window::PAN_LEFT_EDGE);
        b.navigate(window::NAV_SKIP_COLS, b.frozenLeft() + 1 - col);
        return true;
    }
    if (col < 1 || col > static_cast<int>(b.fields.size())) return true;
    table::WorkArea* w = b.area();
    window::Form* form = b.form;
    if (!w || !form) return true;
    const window::Rect cell = b.cellRect(b.rowPos(), col);
    const window::Point at = b.desktopPos();
    const double cw = form->cellWidth();
    const double nCol = cell.w / cw;

    window::FormSetup s;
    s.rows = 1;
    s.cols = std::max(1, static_cast<int>(std::floor(nCol)));
    s.cellWidth = cw;
    s.cellHeight = form->cellHeight();
    s.pos = {at.x + cell.x, at.y + cell.y};
    s.titleBar = false;
    s.border = window::Border::Thin;
    s.font = form->font();
    s.owner = form;
    s.insideOwner = true;
    window::Form* ed = window::CreateForm(s);
    ed->setCargo(base::Array{windowKey(1), windowKey(2), std::string("n/d")});
    // The cell drawn fully selected while the first key replaces it, then
    // with its caret.
    ed->setColorSet("B/W*, W+/B, B/W*, B/W*, B/W*");
    window::SetAppWindow(ed);
    ed->setModal(window::ModalState::ApplicationModal);
    window::SetAppFocus(ed);
    ed->clearCells();
    ed->setCursor(0, 0);

    const BrowseField& f = b.fields[static_cast<std::size_t>(col - 1)];
    get::GetList list;
    get::Get& g = get::addGet(list, 0, 0, get::fieldVar(b.cDBF, f.name), base::Upper(f.name), f.picture,
                              validBlock(b));
    g.cargo = base::Value(std::string("_cell"));
    checkFieldDomain(g, b.cDBF);
    ui::cellClick() = {};
    const int pos = w->fieldPos(f.name);
    if (pos && w->field(pos).type == 'N' && g.width() < s.cols) {
        ed->clearCells();
        g.setPos(0, s.cols - g.width());
        g.display();
    }
    // What was typed at the browse while the editor opened is the editor's,
    // and a character that opened it is the cell's first.
    event::RetargetKeys(&b, ed);
    if (firstKey) event::PostAppEventFirst(firstKey, {}, {}, ed);
    const bool exitBefore = get::READEXIT(true);
    ui::READMODAL(list);
    // How the cell was left, whatever the checks run on leaving it read.
    const int exit = g.exitState;
    const bool numberSkipped = exit == get::GE_ENTER && g.type() == 'N' && g.leftFull();
    const int decimals = g.decimals();
    list.clear();
    storeAppendedFigures(b);
    w->goTo(w->recNo());  // the record is written at once
    get::READEXIT(exitBefore);
    rs.updated = updated;

    ed->setModal(window::ModalState::Modeless);
    // What was typed past the end of the cell (a slow check on leaving it)
    // is the browse's again, not lost with the editor; and so is the click on
    // another cell that ended it, which moves the browse there.
    event::ReturnKeys(ed, &b);
    if (const event::Event click = std::exchange(ui::cellClick(), {}); click.code != 0 && exit != get::GE_ESCAPE)
        event::PostAppEventFirst(click.code, click.mp1, click.mp2, click.target);
    ed->destroy();
    window::SetAppWindow(before ? before : form);
    window::SetAppFocus(&b);
    if (exit == get::GE_UP) b.navigate(window::NAV_PREV_ROW);
    else if (exit == get::GE_DOWN) b.navigate(window::NAV_NEXT_ROW);
    else if (exit != get::GE_ESCAPE) b.navigate(window::NAV_NEXT_COL);
    b.numberSkipped = numberSkipped;
    b.skippedDecimals = decimals;
    b.refusingDecimals = false;
    // The current cell is drawn again while the browse keeps the keyboard.
    b.setHilite(!b.isActiveField || b.isActiveField());
    b.refreshAll();
    return true;
}

bool EditRowBrowse(TableBrowse& b) {
    get::ReadStatus& rs = ReadStatus();
    const bool updated = rs.updated;
    window::Window* focus = window::AppFocus();
    table::WorkArea* w = b.area();
    if (!w) return true;
    std::size_t larg = 0;
    for (const auto& c : b.columns()) larg = std::max(larg, 14 + (c.data ? c.data().size() : 0));
    const int n = static_cast<int>(b.fields.size());
    GForm("Editing " + b.cDBF, n + 5, static_cast<int>(larg) + 4, "M");
    Puli("DN_FR");
    get::GetList list;
    const get::GetBlock valid = validBlock(b);
    for (int k = 1; k <= n; ++k) {
        const BrowseField& f = b.fields[static_cast<std::size_t>(k - 1)];
        std::string heading = b.columns()[static_cast<std::size_t>(k - 1)].heading;
        heading = heading.substr(0, heading.find(';'));
        GSay(k, 14, heading, {.justy = 1});
        checkFieldDomain(get::addGetAtCursor(list, get::fieldVar(b.cDBF, f.name), base::Upper(f.name), f.picture, valid),
                         b.cDBF);
    }
    PBUTT("ok");
    PBUTT("exit");
    const int key = GRead(list, 1);
    if (key == event::K_PGDN) storeAppendedFigures(b);
    // A delete the user confirmed in the form is carried out.
    if (key == event::K_PGUP && !w->eof() && !w->deleted()) {
        w->deleteRecord();
        const std::uint32_t rec = w->recNo();
        if (b.deleteCall.isBlock()) b.deleteCall.block()->eval({});
        w->goTo(rec);
        if (base::deletedHidden()) {
            w->skip(1);
            if (w->eof()) w->goBottom();
        }
    }
    rs.updated = updated;
    b.refreshAll();
    GForm();
    if (focus) window::SetAppFocus(focus);
    return true;
}

}  // namespace ui
