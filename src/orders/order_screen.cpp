// The order entry screen, for customer and supplier orders alike: the
// document screen of documents/ with the order's key proposal, its order
// form over the header (row browse and totals below) and the order's state
// written from its rows when the form is left.
#include <cstdint>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_screen.hpp"
#include "documents/fulfilment.hpp"
#include "documents/numbering.hpp"
#include "documents/profile.hpp"
#include "orders/frame.hpp"
#include "orders/order_entry.hpp"
#include "orders/profiles.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/session_settings.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders {
namespace {

using base::Value;
using documents::DocumentContext;

// Valid because orderEntry hands the document screen an OrderContext.
OrderContext& orderOf(DocumentContext& ctx) { return static_cast<OrderContext&>(ctx); }

// Selecting the header is part of the effect: it stays the current area after the call.
table::WorkArea& headers(const DocumentContext& ctx) {
    ui::GSelect(ctx.profile->header);
    return *table::current();
}

// The key form's proposal: the next number of the working date's year.
void propose(DocumentContext& ctx) {
    ctx.annofat = base::StrZero(ui::sysData().year(), 4);
    // The old number is cleared before a new one is proposed, so nothing from the previous order
    // remains in the key form.
    ctx.num_fat.clear();
    documents::proposeNumber(*ctx.profile, ctx);
    headers(ctx).goTop();
}

// The order form's fields over the open order.
void orderFields(DocumentContext& base, get::GetList& list) {
    OrderContext& ctx = orderOf(base);
    const OrderKind& k = *ctx.kind;
    const std::string alias = ctx.profile->header;
    const auto field = [&](int row, int col, const char* name, const char* picture) -> get::Get& {
        return get::addGet(list, row, col, get::fieldVar(alias, name), name, picture);
    };
    // The rules keep references to the context and the list and run later, during the read, so
    // both must outlive the gets. `key` is a pointer, which suits the literals passed here.
    const auto rule = [&ctx, &list](const char* key) {
        return [&ctx, &list, key](get::Get&) { return orderHeaderValid(ctx, key, &list); };
    };
    // The button goes to the get added last, so each call has to follow its field directly, before
    // the next one is added.
    const auto lookup = [&](const get::GetBlock& post = {}) {
        ui::cursorPastLast(list);
        ui::GetSet("...", list, post);
    };

    ui::labelTo(1, 18, "Anno,Numero", true);
    field(1, 19, ctx.profile->yearField.c_str(), "");
    ui::GetSet("false", list, {}, false);
    field(1, ui::endOfLast(list) + 4, ctx.profile->numberField.c_str(), "");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(1, 40, "Data");
    field(1, 41, "DAT_ORD", "@D");
    ui::GetSet("date", list, rule("data"));

    ui::labelTo(4, 18, k.partyLabel);
    field(4, 19, "TIPO", "@K!");
    field(4, ui::endOfLast(list) + 2, "CODICE", "@K!");
    // The party rule hangs on the code, the second half of the key, so the type has been passed by
    // the time both are looked up.
    lookup(rule("cli"));
    field(4, ui::endOfLast(list) + 3, "RAG_SOC", "@K");
    ui::labelTo(4, 82, "Agente");
    field(4, 83, "COD_AGE", "@K!");
    lookup();
    // The label is kept in the context so that partyRule can rewrite it when the party brings
    // another agent; the payment label below works the same way.
    ctx.oFDesAge = ui::Descriz(list, "DES_AGE", 20, false, true);

    ui::labelTo(6, 18, "Pagamento");
    field(6, 19, "COD_PAG", "@K!");
    lookup();
    ctx.oFDesPag = ui::Descriz(list, "DES_PAG", 35, false, true);
    ui::labelTo(6, 82, "Causale");
    field(6, 83, "COD_VEN", "@K!");
    // The rule may fill TRASPOR, which comes next, so the user can still correct the text.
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
}

// The order's state from its rows, written into the header; a viewer, who
// holds no lock, writes it under a lock of its own and only when it changed.
void writeState(DocumentContext& base) {
    OrderContext& ctx = orderOf(base);
    // The labels belong to the form being left; with the pointers cleared, a later rule skips them
    // instead of writing to them.
    ctx.oFDesAge = ctx.oFDesPag = nullptr;
    const documents::DocumentProfile& p = *ctx.profile;
    std::vector<documents::OrderRowKind> rows;
    ui::GSelect(p.rows);
    table::WorkArea& r = *table::current();
    // The row position is noted and restored, because the scan runs to the end of the table.
    const std::uint32_t at = r.recNo();
    for (r.goTop(); !r.eof(); r.skip(1)) rows.push_back({r.fieldGet("TIPOREG").text(), r.fieldGet("STATUS").text()});
    r.goTo(at);
    const std::string state = documents::orderHeaderState(rows);
    table::WorkArea& h = headers(ctx);
    if (h.fieldGet("STATUS").text() != state) {
        const bool view = !documents::mayChange();
        // Whoever may change the order writes directly. A viewer must get the record lock first,
        // and if that fails the stored state stays as it was; the lock is released just in that
        // case, so an editor's own lock is left alone.
        if (!view || ui::NetFunz("RLOCK")) {
            h.fieldPut("STATUS", Value(state));
            if (view) h.unlock();
        }
    }
    // The message depends on the state and not on a change, so a fully delivered order announces
    // itself each time it is left.
    if (state == "E") ui::Msg(ctx.kind->stateTitle, "Ordine completamente EVASO.", "K", "I");
}

// The screen of order kind `o`. Every record of the order tables does not
// carry a year and number of its own (the clothing maker's orders, keyed by
// season and code, share them).
documents::ScreenKind screenOf(const OrderKind& o) {
    documents::ScreenKind s;
    s.profile = &o.profile();
    s.title = o.info;
    s.seasonTitle = o.title;
    s.width = 113;
    s.helpKey = o.program;
    s.info = o.info;
    s.tables = {"Q_TABE01", "LISTINI", "Q_ARTICO", "CCPCO", "Q_CAUVEN", "Q_AGENTE", "Q_TABE02", "Q_TABE03", "Q_CLIENT"};
    s.privates = {"tipo"};
    s.keyLabelEnd = 18;
    s.logName = o.logName;
    s.deleteLog = o.deleteLog;
    s.noun = "l'ordine";
    // The browse is named after the program, "pr63_righe" for customer orders.
    s.rowsBrowse = std::string(o.program) + "_righe";
    s.browseTop = 14;
    s.printProgram = o.printProgram;
    s.keyedRecords = false;
    s.yearName = o.yearVar;
    s.numberName = o.numberVar;
    s.keyButtons = o.supplier ? std::vector<std::string>{"ok", "exit", "match", "stampa"}
                              : std::vector<std::string>{"ok", "exit", "stampa"};
    s.nextNumberOnly = o.supplier;
    s.viewerLocks = false;
    s.propose = propose;
    // An empty year reads as 0 and is refused along with those before 1992.
    s.yearValid = [](DocumentContext& ctx) { return base::Val(ctx.annofat) >= 1992; };
    // `o` is captured by reference, so the order kind has to live as long as the screen; both are
    // function statics.
    s.fillNew = [&o](DocumentContext&, table::WorkArea& w) {
        w.fieldPut("DAT_ORD", Value(ui::sysData()));
        w.fieldPut("TIPO", Value(std::string(o.partyType)));
        w.fieldPut("STAG", Value(shell::sysText("sys_stag")));
    };
    // Set for new and existing orders alike, since fillNew has already put the party type into a
    // new header.
    s.opened = [](DocumentContext& ctx, bool) { macro::assignVariable("tipo", headers(ctx).fieldGet("TIPO").text()); };
    s.headerFields = orderFields;
    // The party rule runs once before the first key, so a header without a name gets its defaults
    // straight away; its result is not used. The totals are then drawn for the rows already there.
    s.beforeRead = [](DocumentContext& ctx, get::GetList& list) {
        table::select(ctx.profile->header);
        orderHeaderValid(orderOf(ctx), "cli", &list);
        orderTotals(orderOf(ctx));
    };
    // The name is captured by value below, because this local is gone by the time the key is
    // pressed.
    const std::string f6 = std::string(o.program) + "_F6";
    s.actions = {{event::K_F4, [](DocumentContext& ctx) { partyFinder(*ctx.profile); }},
                 {event::K_F6, [f6](DocumentContext&) { callByName(f6.c_str()); }}};
    s.leaving = [](DocumentContext& ctx, int) { writeState(ctx); };
    s.deleteOrder = {o.profile().rows};
    return s;
}

} // namespace

const OrderKind& customerOrders() {
    // The values are positional and must follow the order of OrderKind's members. The final flag
    // is what the shared code reads as `supplier`.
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

const documents::ScreenKind& orderScreenKind(const OrderKind& k) {
    // Both screens are built on the first call and kept, so the reference returned stays good for
    // the rest of the program.
    static const documents::ScreenKind customer = screenOf(customerOrders()), supplier = screenOf(supplierOrders());
    return k.supplier ? supplier : customer;
}

bool orderEntry(const OrderKind& k) {
    OrderContext ctx;
    // The kind must be set before the screen runs, as the form, the rules and the totals read it
    // through the context.
    ctx.kind = &k;
    return documents::runDocumentScreen(orderScreenKind(k), ctx);
}

bool pr63() { return orderEntry(customerOrders()); }
bool pr94() { return orderEntry(supplierOrders()); }

} // namespace orders
