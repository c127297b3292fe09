/*
 * Creates, shows, edits and deletes a packing list, starting from the header record that is
 * current. A new list first passes through its own header screen and then goes on to the same row
 * screen as an existing one. The row screen narrows the row table to that list and widens it to
 * the season when it ends, so both steps have to stay paired. Keys, buttons and item selection in
 * the browse all lead to pack_UBrowse, which runs the row action and redraws.
 */
#include "customers/kesmo/packing/pack_ext_scheda.hpp"

#include <array>
#include <memory>

#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/pack_ext_wrap_st.hpp"
#include "customers/kesmo/packing/pack_ued.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/color.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::packing {

using base::Value;

namespace {

// Sent by the buttons on the right as well as by the keyboard; the row screen's loop handles both
// alike.
constexpr int kAltD = event::altLetter('D');
constexpr int kAltV = event::altLetter('V');
// The control code of Ctrl+D, D being the fourth letter.
constexpr int kCtrlD = 4;

void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->forceStable();
    b->setHilite(false);
}

void openForm() {
    ui::GForm(std::string_view(haberdashery::season() + " - Scheda PackList Ext"), 40, 106, std::string_view("C"));
}

// A read-only field showing `value` after a label ending at (row, end).
void shown(get::GetList& list, double row, double end, const std::string& label, Value& value) {
    // The field is bound to the caller's variable, which therefore has to live until the read is
    // over.
    ui::labelTo(row, end, label);
    get::addGetAtCursor(list, get::varOf(value), label);
    ui::GetSet("false", list, {}, false);
}

// The rows' tags 1 to 3 limited to `key` (a list, or the season alone).
void scopeRows(table::WorkArea& rows, const std::string& key) {
    // A scope belongs to the order that is current when it is set, so each tag is selected in turn
    // and the former order put back at the end.
    const int keep = rows.order();
    for (int n : {kTagCode, kTagDispo, kTagParcel}) {
        rows.setOrder(n);
        // The same key is the lower and the upper bound: season plus number leaves one list, the
        // season alone leaves all of its lists.
        rows.setScope(Value(key), Value(key));
    }
    rows.setOrder(keep);
}

// Expects the headers to be the current area and on a record, as pack_ext_scheda has made sure.
// Refused, declined and done all return true.
bool deleteCurrent() {
    table::WorkArea& h = *table::current();
    if (!deletable(fieldText(h, "MOV_STATUS"))) {
        ui::Msg("Cancellazione", "Non e' possibile cancellare un movimento gia' CHIUSO.", "K", "X");
        return true;
    }
    if (ui::Msg(haberdashery::season() + " Cancellazione Movimento Magazzino",
                "Confermi cancellazione movimento n. " + fieldText(h, "MOV_NUM") + "?", "KA", "!", 2) != "K")
        return true;
    deleteList();
    return true;
}

// The new-list header screen; the list's number, "" when left or not made.
std::string createScreen() {
    std::vector<std::string> plants;
    const auto rows = siteRows("sys_aStab");
    // The first two rows are skipped, and a row needs four columns because the fourth is read. A
    // row with "7" first and "Nord" fourth becomes "7  - Nord" followed by eight blanks, 17
    // characters in all.
    for (std::size_t i = 2; i < rows.size(); ++i)
        if (rows[i].size() >= 4) plants.push_back(base::Padr(rows[i][0], 2) + " - " + base::Padr(rows[i][3], 12));
    Value number(std::string("NUOVO"));
    Value plant(plants.empty() ? std::string() : plants.front());
    Value shipment(ui::sysData());
    ui::Puli("RT_UP_NEW");
    get::GetList list;
    shown(list, 1, 12, "Mov. Num.", number);
    ui::labelTo(1, 28, "Cod_stab");
    get::addGetAtCursor(list, get::varOf(plant), "cod_stab", "@K");
    ui::GetSet("list", list, [plants](get::Get&) { return ui::CmdList(plants); });
    ui::labelTo(1, 60, "Prev. Sped.");
    get::addGetAtCursor(list, get::varOf(shipment), "data_sped", "@K");
    ui::GetSet("date", list);
    ui::PBUTT("OK");
    ui::PBUTT("EXIT");
    const int key = ui::GRead(list, 0);
    // Left before createList is called, so Esc makes no list.
    if (isEsc(key)) return {};
    // The plant goes over as the whole choice, code and description together; a shipment that is
    // not a date goes over as an empty one.
    return createList(plant.isText() ? plant.text() : std::string(),
                      shipment.isDate() ? shipment.date() : base::Date());
}

// Reads the list from the current header record, so a list just created must still be current
// here.
void rowScreen(const std::string& cAction) {
    ui::GSelect(kHeaders);
    table::WorkArea& h = *table::current();
    const std::string stag = fieldText(h, "STAG"), num = fieldText(h, "MOV_NUM");
    Value number(num);
    Value plant(fieldText(h, "COD_STAB") + " - " + fieldText(h, "DESCRIZ"));
    Value shipment = h.fieldGet("DATA_SPED");
    // The sequence matters: Pack_ext_s_ord takes a choice's position plus one as the tag number,
    // so "DISPO", the second, selects tag 2.
    const std::vector<std::string> sorts{base::Padr("CODICE", 10), base::Padr("DISPO", 10), base::Padr("COLLO", 10)};
    Value sort(sorts.front());
    // Decides which buttons and browse handlers are made; the loop tests it again because its keys
    // are bound in a view too.
    const bool editable = rowsEditable(cAction, ui::sysLiv());

    ui::GSelect(kRows);
    table::WorkArea& rows = *table::current();
    // Scoped before goTop, so that the move lands on the first row of this list.
    scopeRows(rows, stag + num);
    rows.setOrder(kTagCode);
    rows.goTop();
    window::Form& f = *ui::currentForm();
    ui::Puli("UP_RT_" + cAction);
    get::GetList list;
    shown(list, 1, 12, "Mov. Num.", number);
    shown(list, 1, 28, "Cod_stab", plant);
    shown(list, 1, 60, "Prev. Sped.", shipment);
    // Captured by reference in the sort field's block, which is made before the browse exists.
    ui::TableBrowse* browse = nullptr;
    ui::labelTo(4, 12, "Ordina per");
    get::addGetAtCursor(list, get::varOf(sort), "cOrdina", "@K!");
    ui::GetSet("list", list, [&browse, sorts](get::Get&) { return Pack_ext_s_ord(browse, sorts); });
    ui::GSelect(kRows);
    browse = ui::GetBrowse(list, 6, 2, f.MaxRow() - 2, f.MaxCol() - 20, Value(std::string("pack_ext_scheda")),
                           Value(std::string("N")));
    if (editable) {
        if (browse) {
            ui::TableBrowse* b = browse;
            b->onKey([b](int k) { pack_UBrowse(k, b); });
            b->onItemSelected([b] { pack_UBrowse(event::K_CTRL_ENTER, b); });
            // Marks the rows whose COLLO is 0, the value that a disposition's rows are inserted
            // with.
            b->setColumnColors(5, [b]() -> std::pair<window::Color, window::Color> {
                table::WorkArea* a = b->area();
                if (a && !a->eof() && fieldNumber(*a, "COLLO") == 0)
                    return {window::Color::index(3), b->backgroundColor()};
                return {b->foreground(), b->backgroundColor()};
            });
        }
        const double fw = ui::defFontWidth();
        const double bar = f.MaxRow() - 1;
        // Each button starts where the one before ends: 2 + 6 = 8, 8 + 6 = 14, 14 + 6 = 20, and 20
        // + 12 = 32, where the filler begins.
        for (const auto& [col, cells, caption, key] : {std::tuple<double, double, const char*, int>{2, 6, "Ins.", event::K_CTRL_INS},
                                                      {8, 6, "Edit", event::K_CTRL_ENTER},
                                                      {14, 6, "Canc.", event::K_CTRL_DEL},
                                                      {20, 12, "Duplica Riga", kCtrlD}}) {
            std::array<double, 2> at{bar, col};
            ui::TableBrowse* b = browse;
            const int k = key;
            ui::PushButton(at, {cells * fw, 20}, std::string(caption), [b, k] { pack_UBrowse(k, b); });
        }
        // A button without text or action that carries the bar on to the browse's right edge; with
        // a MaxCol of 106 it is 106 - 20 - 32 = 54 cells wide.
        std::array<double, 2> rest{bar, 32};
        ui::PushButton(rest, {(f.MaxCol() - 20 - 32) * fw, 20}, std::string(), [] {});
        if (browse) {
            ui::GSelect(kRows);
            browse->goTop();
            refresh(browse);
        }
        ui::PBUTT("OK");
        const double right = f.MaxCol() - 13;
        for (const auto& [row, caption, code] :
             {std::tuple<double, const char*, int>{7, "Disposizioni", kAltD}, {10, "Valida Lista", kAltV}}) {
            std::array<double, 2> at{row, right};
            const int c = code;
            // Posts the key instead of calling the action, so the read ends first and the loop
            // runs the action outside it.
            ui::PushButton(at, {12.5 * fw, 24}, std::string(caption), [c] { event::PostAppEvent(c); });
        }
    }
    ui::PBUTT("EXIT");
    ui::PBUTT("STAMPA");

    for (;;) {
        int key;
        {
            // Bound for the read alone, so the programs started below do not run with these keys
            // still ending a read.
            std::vector<std::unique_ptr<event::ScopedBinding>> keys;
            for (int k : {kAltD, kAltV, event::K_F9, event::K_F12})
                keys.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
            key = ui::GRead(list, 0);
        }
        ui::GSelect(kRows);
        if (isEsc(key)) break;
        if (isConfirm(key)) {
            // Confirming edits the current row and stays in the form; in a view it does nothing.
            // Esc is the one key that ends the loop.
            if (editable) pack_UBrowse(event::K_CTRL_ENTER, browse);
        } else if (key == event::K_F9 || key == event::K_F12) {
            Pack_ext_wrap_st();
        } else if (key == kAltD) {
            event::ClearTypeahead();
            if (editable) {
                runProgram("Pack_ext_dispo");
                // The program may have added or removed rows, so the table is selected again and
                // the browse redrawn from it.
                ui::GSelect(kRows);
                refresh(browse);
            }
        } else if (key == kAltV) {
            event::ClearTypeahead();
            if (editable) pack_ext_s_valid(true);
        }
    }
    ui::GSelect(kRows);
    // Scopes outlast the screen, so without this the next user of the row table would see this
    // list's rows only.
    scopeRows(*table::current(), haberdashery::season());
}

} // namespace

// Level 2 with "EDIT" gives true; level 3 with "EDIT" and level 2 with "VIEW" both give false.
bool rowsEditable(const std::string& cAction, int level) { return level < 3 && cAction != "VIEW"; }

bool pack_ext_scheda(const std::string& cAction) {
    macro::RunningProgram program("pack_ext_scheda");
    const int area = table::currentArea();
    ui::GSelect(kHeaders);
    table::WorkArea& h = *table::current();
    if (cAction != "NEW" && !ui::IsRecord()) return false;
    // A deletion is settled by messages alone, before the form would be opened.
    if (cAction == "DEL") {
        deleteCurrent();
        table::select(area);
        return true;
    }
    // Where the header table returns to when no new list is made.
    const std::uint32_t before = h.recNo();
    openForm();
    if (cAction == "NEW") {
        if (createScreen().empty()) {
            ui::GSelect(kHeaders);
            h.goTo(before);
            ui::GForm();
            table::select(area);
            return true;
        }
    }
    rowScreen(cAction);
    ui::GForm();
    table::select(area);
    return true;
}

bool Pack_ext_s_ord(ui::TableBrowse* oBrowse, const std::vector<std::string>& aChoices) {
    if (!ui::CmdList(aChoices)) return false;
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    // Moves the text in the field into its variable, so that varGet reads the choice just made and
    // not the one before.
    g->assign();
    const Value v = g->varGet();
    const std::string chosen = v.isText() ? v.text() : std::string();
    for (std::size_t i = 0; i < aChoices.size(); ++i) {
        // Compared whole, blanks included: the choices and the variable are both padded to 10
        // characters.
        if (aChoices[i] != chosen) continue;
        ui::GSelect(kRows);
        table::current()->setOrder(static_cast<int>(i) + 1);
        if (oBrowse) {
            oBrowse->goTop();
            refresh(oBrowse);
        }
    }
    return true;
}

// True when the key was one of the four row actions and was run; any other key returns false with
// nothing touched.
bool pack_UBrowse(int nKey, ui::TableBrowse* oBrowse) {
    const char* action = nKey == event::K_CTRL_INS   ? "NEW"
                         : nKey == event::K_CTRL_DEL ? "DEL"
                         : nKey == event::K_CTRL_ENTER ? "EDIT"
                         : nKey == kCtrlD            ? "DUPL"
                                                     : nullptr;
    if (!action) return false;
    ui::GSelect(kRows);
    table::WorkArea& rows = *table::current();
    // No action starts while this work area already holds a record lock or the file lock.
    if (!rows.lockList().empty() || rows.fileLocked()) return false;
    pack_Ued(action);
    // pack_Ued may leave another table current, so the rows are selected again before the redraw.
    ui::GSelect(kRows);
    refresh(oBrowse);
    return true;
}

} // namespace kesmo::packing
