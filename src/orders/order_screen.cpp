// The order entry screen, for customer and supplier orders alike: the key
// form (year, number, the print dialog), the order form over the header with
// its row browse and totals, and what follows it (the order's state from its
// rows, the deletion, the locks released).
#include <cstdint>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_screen.hpp"
#include "documents/fulfilment.hpp"
#include "documents/numbering.hpp"
#include "documents/profile.hpp"
#include "documents/save_intent.hpp"
#include "orders/frame.hpp"
#include "orders/order_entry.hpp"
#include "orders/profiles.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "shell/session_settings.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders {
namespace {

using base::Value;

// What one run of the screen keeps between its forms.
struct Screen {
    OrderContext ctx;
    std::string proposal;  // the number the key form proposed
    bool lNew = false;
    documents::SaveIntent intent;  // the open order's save, recorded until it is left
};

const documents::DocumentProfile& profileOf(const Screen& s) { return s.ctx.kind->profile(); }

table::WorkArea& headers(const Screen& s) {
    ui::GSelect(profileOf(s).header);
    return *table::current();
}

// The key form, with the next number of the working date's year proposed;
// the key that ended its read.
int keyForm(Screen& s) {
    const OrderKind& k = *s.ctx.kind;
    OrderContext& ctx = s.ctx;
    ctx.annofat = base::StrZero(ui::sysData().year(), 4);
    ctx.num_fat.clear();
    documents::proposeNumber(profileOf(s), ctx);
    s.proposal = ctx.num_fat;
    headers(s).goTop();
    macro::assignVariable(k.yearVar, ctx.annofat);
    macro::assignVariable(k.numberVar, ctx.num_fat);

    ui::Puli("UP_DN");
    get::GetList list;
    keyFields(list, k.yearVar, k.numberVar);
    for (const char* b : {"ok", "exit"}) ui::PBUTT(b);
    if (k.supplier) ui::PBUTT("match");
    ui::PBUTT("stampa");
    return readKeyForm(list);
}

// Opens the order of the key form: appends and numbers a new one, or locks
// an existing one (a user who only views takes no lock). False when nothing
// was opened (the user was told).
bool openOrder(Screen& s) {
    OrderContext& ctx = s.ctx;
    const OrderKind& k = *ctx.kind;
    const documents::DocumentProfile& p = profileOf(s);
    table::WorkArea& h = headers(s);
    if (s.lNew) {
        const documents::NumberOrigin origin = k.supplier                ? documents::NumberOrigin::Next
                                               : ctx.num_fat == s.proposal ? documents::NumberOrigin::Proposed
                                                                           : documents::NumberOrigin::Typed;
        // The save's record is written under the numbering lock, before the
        // header with its key is stored, as a document's is.
        const documents::NewHeader made = documents::appendHeader(
            p, ctx, origin,
            [&k](table::WorkArea& w) {
                w.fieldPut("DAT_ORD", Value(ui::sysData()));
                w.fieldPut("TIPO", Value(std::string(k.partyType)));
                w.fieldPut("STAG", Value(shell::sysText("sys_stag")));
            },
            [&s, &k](table::WorkArea& w) {
                return s.intent.begin(orderSaveKind(k), s.ctx, documents::SaveStep::New, w.recNo());
            });
        if (made != documents::NewHeader::Appended) {
            s.intent.end();
            return false;
        }
        macro::assignVariable(k.numberVar, ctx.num_fat);
    } else if (documents::mayChange()) {
        if (!ui::NetFunz("RLOCK")) return false;
        // A save of this order another workstation left half-way is finished
        // (or taken back) before it is changed again.
        const std::uint32_t rec = h.recNo();
        documents::recoverInterruptedSaves(p.program, ctx.key());
        headers(s).goTo(rec);
        if (!s.intent.begin(orderSaveKind(k), ctx, documents::SaveStep::Edit)) {
            headers(s).unlock(rec);
            documents::tellNoRecord(p.program);
            return false;
        }
        headers(s).goTo(rec);
    }
    macro::assignVariable("tipo", h.fieldGet("TIPO").text());
    shell::LogAdd(std::string(s.lNew ? "Nuovo " : "Edit  ") + k.logName + h.fieldGet(p.yearField).text() + "/" +
                  h.fieldGet(p.numberField).text());
    scopeRows(p, ctx.key());
    return true;
}

// The order form over the open order; the key that ended its read.
int orderForm(Screen& s) {
    OrderContext& ctx = s.ctx;
    const OrderKind& k = *ctx.kind;
    const std::string alias = profileOf(s).header;
    const bool view = !documents::mayChange();
    window::Form& f = *ui::currentForm();
    ui::Puli(s.lNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    const auto field = [&](int row, int col, const char* name, const char* picture) -> get::Get& {
        return get::addGet(list, row, col, get::fieldVar(alias, name), name, picture);
    };
    const auto rule = [&ctx, &list](const char* key) {
        return [&ctx, &list, key](get::Get&) { return orderHeaderValid(ctx, key, &list); };
    };
    const auto lookup = [&](const get::GetBlock& post = {}) {
        ui::cursorPastLast(list);
        ui::GetSet("...", list, post);
    };

    ui::labelTo(1, 18, "Anno,Numero", true);
    field(1, 19, profileOf(s).yearField.c_str(), "");
    ui::GetSet("false", list, {}, false);
    field(1, ui::endOfLast(list) + 4, profileOf(s).numberField.c_str(), "");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(1, 40, "Data");
    field(1, 41, "DAT_ORD", "@D");
    ui::GetSet("date", list, rule("data"));

    ui::labelTo(4, 18, k.partyLabel);
    field(4, 19, "TIPO", "@K!");
    field(4, ui::endOfLast(list) + 2, "CODICE", "@K!");
    lookup(rule("cli"));
    field(4, ui::endOfLast(list) + 3, "RAG_SOC", "@K");
    ui::labelTo(4, 82, "Agente");
    field(4, 83, "COD_AGE", "@K!");
    lookup();
    ctx.oFDesAge = ui::Descriz(list, "DES_AGE", 20, false, true);

    ui::labelTo(6, 18, "Pagamento");
    field(6, 19, "COD_PAG", "@K!");
    lookup();
    ctx.oFDesPag = ui::Descriz(list, "DES_PAG", 35, false, true);
    ui::labelTo(6, 82, "Causale");
    field(6, 83, "COD_VEN", "@K!");
    lookup(rule("cau"));
    field(6, ui::endOfLast(list) + 2, "TRASPOR", "@K!");

    ui::labelTo(8, 18, "Banca di appoggio");
    field(8, 19, "COD_CCP", "@K!");
    lookup(rule("ccp"));
    field(8, ui::endOfLast(list) + 3, "BANAPPO", "@K!");

    ui::labelTo(10, 18, "Scadenza Ordine");
    field(10, 19, "SCA_ORD", "@D");
    ui::GetSet("date", list);
    ui::labelTo(10, 82, "Valuta");
    field(10, 83, "COD_VAL", "@K!");
    lookup();
    ui::labelTo(12, 18, "Note");
    field(12, 19, "NOTE", "@K");

    ctx.oFBrowse = ui::GetBrowse(list, 14, 2, f.MaxRow() - 6, Value(), Value(std::string(k.program) + "_righe"),
                                 Value(std::string(view ? "N" : "I")));
    table::select(alias);
    orderHeaderValid(ctx, "cli", &list);
    orderTotals(ctx);

    ui::PBUTT("exit");
    if (!view) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    ui::Getframe(list);
    const std::string f6 = std::string(k.program) + "_F6";
    int key;
    {
        event::ScopedBinding f4(event::K_F4, [&s](const Value&, const Value&, event::EventTarget*) {
            return partyFinder(profileOf(s));
        });
        event::ScopedBinding bindF6(event::K_F6, [&f6](const Value&, const Value&, event::EventTarget*) {
            return callByName(f6.c_str());
        });
        key = ui::GRead(list, view ? -1 : 1);
    }
    ctx.oFBrowse = nullptr;
    ctx.oFDesAge = ctx.oFDesPag = nullptr;
    table::select(alias);
    return key == event::E_CLOSE ? event::K_ESC : key;
}

// The order's state from its rows, written into the header; a viewer, who
// holds no lock, writes it under a lock of its own and only when it changed.
void writeState(Screen& s) {
    const documents::DocumentProfile& p = profileOf(s);
    std::vector<documents::OrderRowKind> rows;
    ui::GSelect(p.rows);
    table::WorkArea& r = *table::current();
    const std::uint32_t at = r.recNo();
    for (r.goTop(); !r.eof(); r.skip(1)) rows.push_back({r.fieldGet("TIPOREG").text(), r.fieldGet("STATUS").text()});
    r.goTo(at);
    const std::string state = documents::orderHeaderState(rows);
    table::WorkArea& h = headers(s);
    if (h.fieldGet("STATUS").text() != state) {
        const bool view = !documents::mayChange();
        if (!view || ui::NetFunz("RLOCK")) {
            h.fieldPut("STATUS", Value(state));
            if (view) h.unlock();
        }
    }
    if (state == "E") ui::Msg(s.ctx.kind->stateTitle, "Ordine completamente EVASO.", "K", "I");
}

// What follows the order form: the state, the deletion or the message for a
// key the screen does not serve, the locks released and the scope cleared.
void afterOrder(Screen& s, int key) {
    const OrderKind& k = *s.ctx.kind;
    writeState(s);
    if (documents::mayChange()) {
        if (key == event::K_PGUP || (key == event::K_ESC && s.lNew)) {
            s.intent.step(documents::SaveStep::Delete);
            if (!deleteWithRows(profileOf(s), k.deleteLog + s.ctx.annofat + s.ctx.num_fat))
                s.intent.step(documents::SaveStep::Edit);
        } else if (key != event::K_ESC && key != event::K_PGDN) {
            ui::Msg("System", "Funzione non abilitata.");
        }
    }
    closeDocument(profileOf(s));
    s.intent.done();
    s.lNew = false;
}

} // namespace

const OrderKind& customerOrders() {
    static const OrderKind k{&customerOrderProfile, "pr63", " - Ordini Clienti", "Inserimento ordini Clienti",
                             "annoord", "ordine", "C", "Codice Cliente", "Ord.Cli: ", "Canc. Ord.Cli: ",
                             "Ordine Cliente", "pr64", false};
    return k;
}

const OrderKind& supplierOrders() {
    static const OrderKind k{&supplierOrderProfile, "pr94", " - Ordini Fornitori", "Inserimento ordini Fornitori",
                             "annofor", "ordfor", "F", "Codice Fornitore", "ord.for: ", "Canc. Ord_for: ",
                             "Ordine Fornitore", "pr95", true};
    return k;
}

const documents::ScreenKind& orderSaveKind(const OrderKind& k) {
    // A kind's save as the recovery of interrupted saves finishes it: the
    // order and its rows are kept, or taken back together.
    const auto make = [](const OrderKind& o) {
        documents::ScreenKind s;
        s.profile = &o.profile();
        s.title = o.info;
        s.yearName = o.yearVar;
        s.numberName = o.numberVar;
        s.deleteOrder = {o.profile().rows};
        s.keyedRecords = false;
        return s;
    };
    static const documents::ScreenKind customer = make(customerOrders()), supplier = make(supplierOrders());
    return k.supplier ? supplier : customer;
}

bool orderEntry(const OrderKind& k) {
    macro::RunningProgram running(k.program);
    macro::PrivateScope scope;
    for (const char* name : {k.yearVar, k.numberVar, "tipo"}) scope.declare(name, std::string());
    Screen s;
    OrderContext& ctx = s.ctx;
    ctx.kind = &k;
    ctx.profile = &k.profile();
    ctx.company = documents::loadCompanySwitches();
    const documents::DocumentProfile& p = k.profile();
    if (!ui::GSelect("Q_TABE01")) return true;
    table::current()->goTop();
    for (const std::string& t : {std::string("LISTINI"), std::string("Q_ARTICO"), std::string("CCPCO"),
                                 std::string("Q_CAUVEN"), std::string("Q_AGENTE"), std::string("Q_TABE02"),
                                 std::string("Q_TABE03"), std::string("Q_CLIENT"), p.rows, p.header}) {
        if (!ui::GSelect(t)) return true;
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    ui::GForm(ui::seasonTitle(k.title), {}, 113, "L");
    ui::GInfo(k.program, k.info);
    ctx.CurWindow = ui::currentForm();
    documents::runInScreenWindow([&] {
        for (;;) {
            const int key = keyForm(s);
            table::select(p.header);
            if (key == event::K_ESC) break;
            if (key == event::K_F9) {
                callByName(k.printProgram);
                continue;
            }
            if (key != event::K_PGDN) continue;
            ctx.annofat = textVar(k.yearVar);
            ctx.num_fat = textVar(k.numberVar);
            s.lNew = !headers(s).seekIn(1, Value(ctx.key()), false);
            if (!openOrder(s)) {
                s.lNew = false;
                continue;
            }
            int exitKey;
            {
                documents::ActiveDocument active(ctx);
                exitKey = orderForm(s);
            }
            afterOrder(s, exitKey);
        }
    });
    return true;
}

bool pr63() { return orderEntry(customerOrders()); }
bool pr94() { return orderEntry(supplierOrders()); }

} // namespace orders
