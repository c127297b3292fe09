/*
 * Runs the register as a loop around a single read of two filter fields and a browse on the
 * headers: a key ends the read, and the loop then opens a list's form, makes or deletes a list, or
 * changes its state. The filter fields' blocks reach the values typed through a pointer that is
 * set only while the register runs, and turn them into a filter on the header table. That filter
 * stays on the table between reads, so it is dropped before a list is made or deleted and again
 * when the register is left. A state change tests the move, asks, locks the record and reads the
 * state again before writing.
 */
#include "customers/kesmo/packing/pack_ext_lista.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "customers/kesmo/base/register_screen.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "customers/kesmo/packing/pack_ext_scheda.hpp"
#include "customers/kesmo/packing/packing_list.hpp"
#include "customers/kesmo/packing/screen.hpp"
#include "platform/base/date.hpp"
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

constexpr int kAltA = event::altLetter('A');
constexpr int kAltC = event::altLetter('C');
constexpr int kAltS = event::altLetter('S');

// The two filter values of the register, blank for any.
struct Filters {
    Value plant{std::string(2, ' ')};
    Value state{std::string(8, ' ')};
};
// Points at the locals of the running Pack_ext_lista; null outside it, and Pack_ext_l_valid then
// does nothing.
Filters* filters = nullptr;

// The filter of KS_T_EXT: a list passes when each filter is blank or equal.
class RegisterFilter : public base::CodeBlock {
public:
    // Holds copies of the two values, so later typing does not reach a filter already set; a
    // change needs a new object.
    RegisterFilter(std::string plant, std::string state) : plant_(std::move(plant)), state_(std::move(state)) {}
    Value eval(std::span<const Value>) const override {
        const table::WorkArea* w = table::area(kHeaders);
        if (!w) return Value(true);
        // The blank test trims but the comparison does not, so a filter value must have the same
        // width as the field's text; the choices are padded for this.
        const bool plant = base::Trim(plant_).empty() || fieldText(*w, "COD_STAB") == plant_;
        const bool state = base::Trim(state_).empty() || fieldText(*w, "MOV_STATUS") == state_;
        return Value(plant && state);
    }
    const std::string& text() const override { return text_; }

private:
    std::string plant_, state_;
    // eval does not read this text, so a change to the rule has to be made in both places.
    std::string text_ = "(Empty(m->COD_STAB) .OR. COD_STAB == m->COD_STAB) .AND. "
                        "(Empty(m->MOV_STATUS) .OR. MOV_STATUS == m->MOV_STATUS)";
};

// Takes null, since the callers may have no browse yet or none at all.
void refresh(ui::TableBrowse* b) {
    if (!b) return;
    b->refreshAll();
    b->forceStable();
    b->setHilite(false);
}

std::string title() { return haberdashery::season() + " Cambio status Packing List"; }

// The reopening's planned shipment date, read into the locked header.
void askShipment() {
    ui::GForm(std::string_view("Riapertura PackList"), 8, 34, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::labelTo(1, 20, "Spedizione prevista il");
    // The field is bound straight to the header record, so the caller must hold the record lock
    // for as long as this form is open.
    get::addGetAtCursor(list, get::fieldVar(kHeaders, "DATA_SPED"), "DATA_SPED", "@K");
    ui::GetSet("date", list);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    ui::GForm();
}

// 0 stands for any key that is not a state change; the register's loop and pack_ext_status both
// rely on it.
char letterOf(int nKey) {
    if (nKey == kAltA) return 'A';
    if (nKey == kAltC) return 'C';
    if (nKey == kAltS) return 'S';
    return 0;
}

} // namespace

bool Pack_ext_l_valid(ui::TableBrowse* oBrowse) {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || !filters || !changedInField(*g)) return true;
    table::WorkArea* w = table::area(kHeaders);
    if (!w) return true;
    // Built from both values whichever field changed, because the new filter replaces the old one
    // whole.
    w->setFilter(std::make_shared<RegisterFilter>(filters->plant.text(), filters->state.text()));
    // The current record may not pass the new filter, so the table is moved to the first one that
    // does.
    w->goTop();
    refresh(oBrowse);
    return true;
}

bool pack_ext_status(int nKey, ui::TableBrowse* oBrowse) {
    const char key = letterOf(nKey);
    if (!key) return true;
    // Keys still waiting in the queue could otherwise answer the confirmation below.
    event::ClearTypeahead();
    ui::GSelect(kHeaders);
    if (!ui::IsRecord()) return true;
    table::WorkArea& h = *table::current();
    const std::string from = fieldText(h, "MOV_STATUS");
    // An empty result means that the letter is not allowed from this state; nothing has been
    // locked or written at this point.
    const std::optional<std::string> to = transition(key, from);
    if (!to) {
        ui::Msg(title(), refusal(key), "K", "X");
        return true;
    }
    if (key == 'C' && !pack_ext_s_valid()) return true;
    const std::string question = "Confermi il cambio di stato del movimento n. " + fieldText(h, "MOV_NUM") + " da " +
                                 base::Trim(from) + " a " + base::Trim(*to) + "?";
    if (ui::Msg(title(), question, "KA", "?", 2) != "K") return true;
    if (!ui::NetFunz("RLOCK")) return true;
    // Another workstation may have changed the state since it was read.
    if (fieldText(h, "MOV_STATUS") != from) {
        // Released before the message, so the record is not kept from other workstations while the
        // message waits for an answer.
        h.unlock();
        ui::Msg(title(), refusal(key), "K", "X");
        return true;
    }
    // Comes after the lock and before the commit, so the shipment date and the new state are
    // written together.
    if (key == 'A') askShipment();
    ui::GSelect(kHeaders);
    h.fieldPut("MOV_STATUS", Value(*to));
    // Committed before the unlock, so that whoever takes the lock next reads the new state.
    h.commit();
    h.unlock();
    refresh(oBrowse);
    ui::Msg(title(), "Cambio status effettuato.", "K", "I");
    return true;
}

Value Pack_ext_lista() {
    macro::RunningProgram program("Pack_ext_lista");
    Filters values;
    Filters* before = filters;
    filters = &values;
    // Puts the former pointer back however the function is left, an exception included; otherwise
    // it would point at a dead local.
    struct Back {
        Filters* f;
        ~Back() { filters = f; }
    } back{before};

    ui::GSelect(kHeaders);
    table::WorkArea& h = *table::current();
    h.setOrder(kTagCode);
    h.goTop();
    std::vector<std::string> plants;
    // An empty row becomes two blanks, the value that lets every plant pass.
    for (const auto& row : siteRows("sys_aStab")) plants.push_back(base::Padr(row.empty() ? "" : row[0], 2));
    const std::vector<std::string> states{std::string(8, ' '), kOpen, kClosed, kSuspended, kCancelled};

    ui::GForm(std::string_view(haberdashery::season() + " - Packing List centri esterni"), 30, 76,
              std::string_view("L"));
    window::Form& f = *ui::currentForm();
    ui::Puli("UP_RT");
    ui::GInfo(std::string_view("ord\\pack_ext"), std::string_view("Packing List centri esterni."));
    get::GetList list;
    // Still null when the filter fields are made; their blocks capture it by reference and so see
    // the browse assigned further down.
    ui::TableBrowse* browse = nullptr;
    ui::GSay(1, 3, Value(std::string("FILTRI")), {.cType = std::string("B")});
    ui::labelTo(1, 30, "Cod. Stab");
    get::addGetAtCursor(list, get::varOf(values.plant), "COD_STAB", "@K!");
    ui::GetSet("list", list, [&plants, &browse](get::Get&) {
        const bool ok = ui::CmdList(plants);
        Pack_ext_l_valid(browse);
        return ok;
    });
    ui::labelTo(1, 46, "Status");
    get::addGetAtCursor(list, get::varOf(values.state), "MOV_STATUS", "@K!");
    ui::GetSet("list", list, [&states, &browse](get::Get&) {
        const bool ok = ui::CmdList(states);
        Pack_ext_l_valid(browse);
        return ok;
    });
    ui::GSelect(kHeaders);
    browse = ui::GetBrowse(list, 4, 2, f.MaxRow() - 1, f.MaxCol() - 20, Value(std::string("pack_ext_lista")),
                           Value(std::string("N")));
    if (browse) {
        ui::TableBrowse* b = browse;
        const auto plain = [b]() { return std::pair{b->foreground(), b->backgroundColor()}; };
        statusColours(b, 6, "MOV_STATUS", kClosed, kSuspended, kCancelled);
        // The colour is worked out from the row's own record, with a test for end of file because
        // an empty register has no record to read.
        b->setColumnColors(3, [b, plain]() -> std::pair<window::Color, window::Color> {
            table::WorkArea* a = b->area();
            if (a && !a->eof() && shipmentDue(*a, ui::sysData())) return {window::Color::index(3), b->backgroundColor()};
            return plain();
        });
        ui::GSelect(kHeaders);
        b->goBottom();
        refresh(b);
    }
    for (const char* k : {"ESCI", "INS", "CANC", "OK"}) ui::PBUTT(k);
    statusButtons(f, 12.5);

    for (;;) {
        ui::GSelect(kHeaders);
        refresh(browse);
        int key;
        {
            // The bindings live only for the read: they are gone before the loop opens another
            // form, which sets its own.
            std::vector<std::unique_ptr<event::ScopedBinding>> keys;
            for (int k : {event::K_CTRL_INS, event::K_CTRL_DEL, kAltA, kAltC, kAltS})
                keys.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
            key = ui::GRead(list, 0);
        }
        ui::GSelect(kHeaders);
        if (key == event::K_CTRL_INS || key == event::K_CTRL_DEL) {
            // Making or deleting a list clears both filters first, so a new list cannot be hidden
            // by an old choice.
            values.plant = Value(std::string(2, ' '));
            values.state = Value(std::string(8, ' '));
            for (const get::GetPtr& g : list) g->display();
            // Removing the filter must not change the list picked: a deletion acts on the current
            // record.
            const std::uint32_t rec = h.recNo();
            h.setFilter(nullptr);
            h.goTo(rec);
        }
        if (isEsc(key)) break;
        // Only a list in the open state is opened for editing; any other state gives a view. With
        // no record, nothing opens.
        if (key == event::K_PGDN || key == 0) {
            if (ui::IsRecord()) pack_ext_scheda(fieldText(h, "MOV_STATUS") == kOpen ? "EDIT" : "VIEW");
        } else if (key == event::K_CTRL_DEL) {
            pack_ext_scheda("DEL");
        } else if (key == event::K_CTRL_INS) {
            pack_ext_scheda("NEW");
            // Done also when the creation was abandoned, so the register then stands on its last
            // list.
            ui::GSelect(kHeaders);
            if (browse) browse->goBottom();
            else h.goBottom();
            refresh(browse);
        } else if (letterOf(key)) {
            pack_ext_status(key, browse);
        }
    }
    ui::GForm();
    ui::GSelect(kHeaders);
    // A filter left on the work area would go on hiding lists from the code that uses the table
    // next.
    h.setFilter(nullptr);
    h.goTop();
    return Value(true);
}

} // namespace kesmo::packing
