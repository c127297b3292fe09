// The routines of the order screen: the header rules, the totals under the
// rows, and the row routines the row browse and F6 run by name.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "documents/context.hpp"
#include "documents/fulfilment.hpp"
#include "documents/header_rules.hpp"
#include "documents/profile.hpp"
#include "documents/record_form.hpp"
#include "documents/row_helpers.hpp"
#include "documents/row_rules.hpp"
#include "documents/totals.hpp"
#include "masters/field_checks.hpp"
#include "orders/order_entry.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "shell/session_settings.hpp"
#include "ui/field_domains.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace orders {
namespace {

using base::Value;

// Text counts as blank once trimmed, so "   " and "" are both blank; a value that is not text is
// read as a number and is blank at 0.
bool blank(const Value& v) { return v.isText() ? base::Trim(v.text()).empty() : v.number() == 0; }

// The rules write straight into the record, so the gets on screen must reload their buffers to
// show the new values. A null list or a null entry is skipped, which lets a rule run without a
// form.
void redisplay(const get::GetList* list) {
    if (!list) return;
    for (const get::GetPtr& g : *list)
        if (g) g->updateBuffer();
}

// The record of `alias` whose tag 1 key is `key`; nullptr when there is none.
table::WorkArea* seek(const char* alias, const std::string& key) {
    // A lookup moves the selection: `alias` stays the current area afterwards, in order 1. Callers
    // that go on working with "the current area" have to select their own again.
    if (!ui::GSelect(alias)) return nullptr;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    return w.seekIn(1, Value(key), false) ? &w : nullptr;
}

// The description `field` of code `code` in `alias`, "" when not on file.
std::string describe(const char* alias, const std::string& code, const char* field) {
    // This selects `alias` too, as it goes through seek. An unknown code gives "", which clears a
    // label rather than leaving the previous description standing.
    table::WorkArea* w = seek(alias, code);
    return w ? w->fieldGet(field).text() : std::string();
}

// The labels exist while the order form is up and are null otherwise, so a null label is passed
// over.
void showLabel(window::StaticText* label, const std::string& text) {
    if (!label) return;
    label->setCaption(text);
    label->show();
}

// "cli": the party's defaults. The customer order takes them only into a
// header without a name, replacing what it holds; the supplier order fills
// each field that is still empty.
void partyRule(OrderContext& ctx, table::WorkArea& h) {
    const bool supplier = ctx.kind->supplier;
    // A customer order that already has a name stops here, so agreed terms in its header are not
    // overwritten by the party's defaults.
    if (!supplier && !blank(h.fieldGet("RAG_SOC"))) return;
    // The party key is the type followed by the code, the same key completeArticle builds for the
    // party and its price list.
    table::WorkArea* c = seek("Q_CLIENT", h.fieldGet("TIPO").text() + h.fieldGet("CODICE").text());
    if (!c) return;
    // Each pair is the header field, then the party field it is taken from. The names differ for
    // the bank, where BANAPPO takes BANCA.
    const std::pair<const char*, const char*> copied[] = {{"RAG_SOC", "RAG_SOC"}, {"BANAPPO", "BANCA"},
                                                          {"COD_PAG", "COD_PAG"}, {"COD_AGE", "COD_AGE"},
                                                          {"COD_CCP", "COD_CCP"}, {"COD_VAL", "COD_VAL"}};
    // With COD_PAG already filled in, a supplier order keeps it, while a customer order without a
    // name takes the party's code, even a blank one.
    for (const auto& [to, from] : copied)
        if (!supplier || blank(h.fieldGet(to))) h.fieldPut(to, c->fieldGet(from));
    // The descriptions are looked up after the copying, so they match the codes the header now
    // holds. The cut at 20 is the width orderFields gives the agent's label.
    showLabel(ctx.oFDesAge, describe("Q_AGENTE", h.fieldGet("COD_AGE").text(), "DES_AGE").substr(0, 20));
    showLabel(ctx.oFDesPag, describe("Q_TABE02", h.fieldGet("COD_PAG").text(), "DES_PAG"));
}

// The open order's context, when the active document is one of `kind`.
OrderContext* activeOrder(const OrderKind& kind) {
    // The profile's address tells the kinds of document apart, and the cast below relies on it: a
    // context that carries an order profile has to be an OrderContext, as the one orderEntry
    // creates is.
    documents::DocumentContext* ctx = documents::activeDocument();
    if (!ctx || ctx->profile != &kind.profile()) return nullptr;
    return static_cast<OrderContext*>(ctx);
}

// ---- rows ----

table::WorkArea* header(const OrderContext& ctx) { return table::area(ctx.profile->header); }

// Completes the row that is current when the browse inserts it. The area must be the rows' own on
// entry, and it is selected again before the last write because the agent lookup moves away from
// it.
bool rowInsert(const OrderContext& ctx) {
    table::WorkArea* r = table::current();
    table::WorkArea* h = header(ctx);
    if (!r || !h) return true;
    const documents::DocumentProfile& p = *ctx.profile;
    // Year and number tie the row to its order; the profile names these fields because they differ
    // between the kinds of order.
    for (const std::string& f : {p.yearField, p.numberField}) r->fieldPut(f, h->fieldGet(f));
    // A new row starts as an article row, "A"; rowValid completes a row from the article file
    // while it has this type.
    r->fieldPut("TIPOREG", Value(std::string("A")));
    for (const char* f : {"RAG_SOC", "DAT_ORD", "SCA_ORD", "STAG"}) r->fieldPut(f, h->fieldGet(f));
    if (!ctx.kind->supplier) {
        const std::string alias = r->alias();
        table::WorkArea* a = seek("Q_AGENTE", h->fieldGet("COD_AGE").text());
        // An agent not on file gives a commission of 0, so the field is written in either case.
        const Value provvig = a ? a->fieldGet("PROVVIG") : Value(0.0);
        table::select(alias);
        r->fieldPut("PROVVI2", provvig);
    }
    return true;
}

// The article row completed from the article, the party and the party's
// price list: texts always, the VAT code into a blank one, price and
// discounts into a row without price.
void completeArticle(const OrderContext& ctx, table::WorkArea& r) {
    // The header is dereferenced unchecked; rowValid has already returned when there is none.
    table::WorkArea& h = *header(ctx);
    const bool supplier = ctx.kind->supplier;
    const std::string party = h.fieldGet("TIPO").text() + h.fieldGet("CODICE").text();
    const std::string code = r.fieldGet("COD_ART").text();
    // A record not on file reads as empty text or 0. An unknown article therefore clears the row's
    // descriptions instead of leaving those of the code typed before.
    const auto text = [](table::WorkArea* w, const char* f) { return w ? w->fieldGet(f) : Value(std::string()); };
    const auto number = [](table::WorkArea* w, const char* f) { return w ? w->fieldGet(f).number() : 0.0; };

    // Party, article and price list are read into locals one after the other, then the row's area
    // is selected again and the writing starts.
    table::WorkArea* c = seek("Q_CLIENT", party);
    const Value partyName = text(c, "RAG_SOC"), partyVat = text(c, "COD_IVA"), partyCurrency = text(c, "COD_VAL");
    const double partyDiscounts[3] = {number(c, "SCONTO"), number(c, "SCONTO1"), number(c, "SCONTO2")};
    table::WorkArea* a = seek("Q_ARTICO", code);
    const Value descriz = text(a, "DESCRIZ"), descri2 = text(a, "DESCRI2"), unimis = text(a, "UNIMIS"),
                articleVat = text(a, "COD_IVA");
    const double provvi = number(a, "PROVVI");
    // A supplier order buys at the article's COSTO with SCONTO3 to SCONTO5; a customer order sells
    // at PREZZO with SCONTO to SCONTO2.
    const double articlePrice = number(a, supplier ? "COSTO" : "PREZZO");
    const double articleDiscounts[3] = {number(a, supplier ? "SCONTO3" : "SCONTO"),
                                        number(a, supplier ? "SCONTO4" : "SCONTO1"),
                                        number(a, supplier ? "SCONTO5" : "SCONTO2")};
    // The price list is keyed by party and article together. The article code is padded to 20
    // characters so that the key has the full width.
    table::WorkArea* l = seek("LISTINI", party + base::Padr(code, 20));
    const double listPrice = number(l, "PREZZO");
    const double listDiscounts[3] = {number(l, "SCONTO"), number(l, "SCONTO1"), number(l, "SCONTO2")};
    table::select(r.alias());

    r.fieldPut("DESCRIZ", descriz);
    r.fieldPut("DESCRI2", descri2);
    r.fieldPut("UNIMIS", unimis);
    if (supplier) r.fieldPut("RAG_SOC", partyName);
    else r.fieldPut("PROVVI1", provvi);
    // The party's VAT code goes before the article's, and a code already in the row before both.
    if (blank(r.fieldGet("COD_IVA"))) r.fieldPut("COD_IVA", blank(partyVat) ? articleVat : partyVat);
    // A price already in the row ends the routine, so retyping the article code changes the texts
    // but keeps an agreed price and its discounts.
    if (r.fieldGet("PREZZO").number() != 0) return;
    // Price and discounts are chosen as a set. With an article at 10.00 and a list price of 8.00,
    // the row takes 8.00 and the list's discounts, even when those are 0. Without a list price it
    // takes 10.00 with the party's discounts if the party's first one is not 0, otherwise with the
    // article's. A party with a first discount of 0 and a second of 5 falls into the last case.
    const double* discounts = articleDiscounts;
    double price = articlePrice;
    std::string currency;  // the article's price and cost are in euro
    if (listPrice != 0) {
        price = listPrice;
        currency = partyCurrency.text();  // the party's list in its currency
        discounts = listDiscounts;
    } else if (partyDiscounts[0] != 0) {
        discounts = partyDiscounts;
    }
    // An empty currency stands for euro here. The price is converted into the row's currency
    // before it is stored.
    r.fieldPut("PREZZO", documents::priceIntoRow(price, currency, documents::RowCurrency::of(&h, r)));
    r.fieldPut("SCONTO", discounts[0]);
    r.fieldPut("SCONTO1", discounts[1]);
    r.fieldPut("SCONTO2", discounts[2]);
}

// "Evasione Riga Ordine": the quantity still to deliver of a row set to "I",
// written straight into the row.
void partialForm(table::WorkArea& r) {
    const std::string alias = r.alias();
    ui::GForm("Evasione Riga Ordine", 7, 32, "C");
    ui::Puli("DN");
    table::select(alias);
    ui::GSay(1, 2, Value(std::string("Quantita' da evadere")));
    get::GetList list;
    // The get is bound to the field itself, so the quantity typed is in the record when the read
    // ends, and statusCell picks it up from there.
    get::addGet(list, 2, 2, get::fieldVar(alias, "QTAORD"), "QTAORD", "@K 9999999.999");
    ui::cursorPastLast(list);
    // The ordered quantity is shown behind the input as the figure to compare with.
    ui::GSay(2, ui::endOfLast(list) + 1,
             Value("/ " + base::Alltrim(base::Transform(r.fieldGet("QUANTIT"), "9999999.999"))));
    ui::checkDomains(list, alias);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    ui::GForm();
    table::select(alias);
}

// The state cell: the pick list, then the row's quantities follow the state.
bool statusCell(table::WorkArea& r) {
    const bool picked = ui::CmdList({"EVASO TOTALE", "IN EVASIONE "}, " ");
    const std::string status = r.fieldGet("STATUS").text();
    if (status == "I") partialForm(r);
    // QTAORD is read after the form, because partialForm may just have changed it. The state and
    // the quantity that come back are written together so that they agree, whatever was typed.
    const documents::OrderRowState after = documents::orderRowAfterStatus(
        status, r.fieldGet("QTAORD").number(), r.fieldGet("QUANTIT").number());
    r.fieldPut("STATUS", Value(after.status));
    r.fieldPut("QTAORD", after.qtaord);
    return picked;
}

// Runs after a cell of the row browse is edited. The discount check comes first and can refuse the
// cell for both kinds of order; after that the column's own rule changes the row, the totals are
// redrawn and the row area is selected again for the browse.
bool rowValid(OrderContext& ctx) {
    table::WorkArea* r = table::current();
    const get::GetPtr g = get::GETACTIVE();
    if (!r || !g) return true;
    // The supplier order's first discount may be negative: a surcharge.
    if (!documents::rowDiscountAccepted(ctx.kind->supplier)) return false;
    if (!header(ctx)) return true;
    const bool supplier = ctx.kind->supplier;
    const std::string column = base::Lower(g->name());
    bool result = true, refresh = false;
    if (column == "tiporeg") {
        result = ui::CmdList({"Articolo", "Commento"});
        // A customer row that is not an article carries no direct commission, so one left over
        // from its time as an article is cleared.
        if (!supplier && r->fieldGet("TIPOREG").text() != "A") r->fieldPut("PROVVI1", 0.0);
    } else if (column == "cod_art") {
        if (r->fieldGet("TIPOREG").text() == "A") completeArticle(ctx, *r);
        else if (!supplier) r->fieldPut("PROVVI1", 0.0);
        // Completing an article changes other columns of the row, which the browse has to draw
        // again.
        refresh = true;
    } else if (column == "quantit") {
        // A changed quantity can alter what is still to deliver. The rule gets the row's state as
        // well, but just QTAORD is written back.
        const documents::OrderRowState after = documents::orderRowAfterQuantity(
            {r->fieldGet("STATUS").text(), r->fieldGet("QTAORD").number()}, r->fieldGet("QUANTIT").number());
        r->fieldPut("QTAORD", after.qtaord);
    } else if (column == "sconto") {
        // Without a positive first discount the two that follow are dropped, as they build on it.
        // Typing -5 leaves 0, 0, 0 in a customer row and -5, 0, 0 in a supplier row.
        if (r->fieldGet("SCONTO").number() <= 0) {
            if (!supplier) r->fieldPut("SCONTO", 0.0);
            r->fieldPut("SCONTO1", 0.0);
            r->fieldPut("SCONTO2", 0.0);
        }
        refresh = !supplier;
    } else if (column == "status") {
        result = statusCell(*r);
    }
    // The lookups above may have left another area current, so the row's own is selected before
    // the totals are worked out.
    table::select(r->alias());
    orderTotals(ctx);
    if (refresh && ctx.oFBrowse) {
        // The browse finishes its pending drawing first and is then told to redraw its rows.
        ctx.oFBrowse->forceStable();
        ctx.oFBrowse->refreshAll();
    }
    table::select(r->alias());
    // The customer order refuses no cell but a discount out of range; the
    // supplier order keeps a pick list left with Esc open too.
    return supplier ? result : true;
}

// A small centred form over the current row, its inputs placed by `place`;
// the key its read ended with.
int rowForm(const std::string& title, int rows, int cols, const std::function<void(get::GetList&, const std::string&)>& place) {
    // The alias is noted before the form opens and selected again both before the inputs are
    // placed and after the form closes, so the caller's row area is current on return.
    const std::string alias = table::current()->alias();
    ui::GForm(title, rows, cols, "C");
    ui::Puli("DN");
    table::select(alias);
    get::GetList list;
    place(list, alias);
    // The field checks go over the gets in the list, so they have to come after `place` has filled
    // it.
    ui::checkDomains(list, alias);
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    const int key = ui::GRead(list, 0);
    ui::GForm();
    table::select(alias);
    return key;
}

// Binds the input directly to the row's field, so there is no copy to write back when the form
// ends. Without `valid` no check is passed on.
void input(get::GetList& list, const std::string& alias, int row, int col, const char* field, const char* picture,
           get::GetBlock valid = {}) {
    get::addGet(list, row, col, get::fieldVar(alias, field), field, picture, std::move(valid));
}

// Opens the form that belongs to the column under the cursor. Columns without one fall through and
// return true.
bool rowF6(const OrderContext& ctx, const char* name) {
    macro::RunningProgram running(name);
    if (ui::ProcLoop(name)) return false;
    const get::GetPtr g = get::GETACTIVE();
    table::WorkArea* r = table::current();
    // F6 acts just on the row table of this order; from another area it does nothing and reports
    // success.
    if (!g || !r || r->alias() != ctx.profile->rows) return true;
    const bool supplier = ctx.kind->supplier;
    const std::string column = base::Lower(g->name());
    // F6 is bound to an empty action while this routine runs, so pressing it inside the small form
    // does not open a second one.
    event::ScopedBinding f6(event::K_F6, {});
    // A season row of the clothing maker composes its component code.
    if (supplier && column == "cod_art" && r->fieldPos("STAG") && !blank(r->fieldGet("STAG"))) {
        // The function is looked up by name before the call, so a program without it simply
        // ignores the key here.
        if (macro::findFunction("comp_ext")) macro::callFunction("comp_ext", std::array{Value(std::string("QUANTIT"))});
        return true;
    }
    // Stays 0 when no form is opened, so the PgDn test at the end cannot match by accident.
    int key = 0;
    if (column == "descriz") {
        const bool article = r->fieldGet("TIPOREG").text() == "A";
        // The customer's form is five lines taller for the commissions under the notes, which a
        // supplier order does not have.
        key = rowForm(supplier ? "Descrizione e note" : "Descrizione, note, Provvig.", supplier ? 9 : 14, 50,
                      [&](get::GetList& list, const std::string& alias) {
                          ui::labelTo(1, 12, "Descrizione");
                          input(list, alias, 1, 13, "DESCRIZ", "@K");
                          input(list, alias, 2, 13, "DESCRI2", "@K");
                          ui::labelTo(4, 12, "Note");
                          input(list, alias, 4, 13, "DES_AGG", "@K");
                          if (supplier) return;
                          ui::GSay(6, 13, Value(std::string("PROVVIGIONI:")));
                          const auto commission = [&](int row, const char* label, const char* field,
                                                      const char* after) {
                              ui::labelTo(row, 12, label);
                              input(list, alias, row, 13, field, "@K 999.99", masters::percentCheck());
                              ui::GSay(row, ui::endOfLast(list) + 1, Value(std::string(after)));
                          };
                          // The direct commission is offered for article rows alone; rowValid sets
                          // it to 0 on the others.
                          if (article) commission(7, "da Articoli", "PROVVI1", "% (Dirette)");
                          commission(9, "da Agenti", "PROVVI2", "% (Indirette)");
                      });
    } else if (column == "sconto") {
        key = rowForm("Lista sconti", 10, supplier ? 29 : 28, [&](get::GetList& list, const std::string& alias) {
            const std::pair<const char*, const char*> fields[] = {
                {"Sconto  ", "SCONTO"}, {"Sconto2", "SCONTO1"}, {"Sconto3", "SCONTO2"}};
            int row = 1;
            for (const auto& [label, field] : fields) {
                ui::labelTo(row, 16, label);
                // The supplier's first discount may be entered as a surcharge, in line with what
                // rowValid accepts in the browse itself.
                const bool markup = supplier && row == 1;
                input(list, alias, row, 17, field, "@K 999.99", masters::percentCheck({}, markup));
                row += 2;
            }
        });
    } else if (column == "status") {
        key = rowForm("Scadenza", 8, supplier ? 29 : 28, [&](get::GetList& list, const std::string& alias) {
            ui::labelTo(1, 13, "Scadenza riga");
            input(list, alias, 1, 14, "SCA_ORD", "");
            ui::GetSet("date", list);
        });
    }
    // Leaving the form with PgDn queues an Enter, which is handled after this routine has
    // returned.
    if (key == event::K_PGDN) event::PostAppEvent(event::K_ENTER);
    return true;
}

} // namespace

// The header form's fields call this with their rule's key, and the screen calls it with "cli"
// before the read. A false result refuses the field. When the order may not be changed, or there
// is no header, it accepts without touching anything.
bool orderHeaderValid(OrderContext& ctx, std::string_view cCosa, const get::GetList* GetList) {
    const documents::DocumentProfile& p = *ctx.profile;
    const std::string key = base::Lower(cCosa);
    table::WorkArea* h = table::area(p.header);
    if (!h || !documents::mayChange()) return true;
    // The lookups below select other areas; this puts the caller's selection back on each way out,
    // the early returns included.
    table::KeepArea keep;
    bool result = true;
    // headerValid stands first in the test so that it runs for both kinds, and its correction of
    // the date reaches the supplier order too.
    if (key == "data") {
        // The customer order holds the cursor in the corrected field once;
        // the supplier order accepts the suggestion.
        result = documents::headerValid(p, ctx, key, GetList) || ctx.kind->supplier;
    } else if (key == "cli") {
        // A refused party code returns before any default is copied into the header.
        if (!documents::partyCodeValid(*h)) return false;
        partyRule(ctx, *h);
    } else if (key == "cau") {
        // A description already entered is kept; the one on file fills a blank field, cut to 17
        // characters.
        if (!blank(h->fieldGet("TRASPOR"))) return true;
        table::WorkArea* c = seek("Q_CAUVEN", h->fieldGet("COD_VEN").text());
        if (!c) return true;
        h->fieldPut("TRASPOR", Value(c->fieldGet("DES_VEN").text().substr(0, 17)));
    } else if (key == "ccp") {
        // Unlike the description above, the bank is replaced whenever the code is found; an
        // unknown code leaves it as it was.
        if (table::WorkArea* c = seek("CCPCO", h->fieldGet("COD_CCP").text())) h->fieldPut("BANAPPO", c->fieldGet("DES_CCP"));
    }
    table::select(p.header);
    redisplay(GetList);
    return result;
}

// Adds up the order's rows in euro and draws the result under them unless `silent`. The caller's
// area and the row position are both restored, so it can run in the middle of a browse. If the
// rows cannot be selected, the totals are 0.
OrderTotals orderTotals(const OrderContext& ctx, bool silent) {
    table::KeepArea keep;
    OrderTotals t;
    if (!ui::GSelect(ctx.profile->rows)) return t;
    table::WorkArea& r = *table::current();
    const std::uint32_t at = r.recNo();
    struct Row {
        std::string vat;
        double quantit, prezzo, sconto[3], cambio;
    };
    // The rows are copied out first, so the row table is back on its record before the VAT lookups
    // begin.
    std::vector<Row> rows;
    // Not every order table has a CAMBIO field; without it the rate passed on is 0.
    const int cambio = r.fieldPos("CAMBIO");
    for (r.goTop(); !r.eof(); r.skip(1))
        rows.push_back({r.fieldGet("COD_IVA").text(), r.fieldGet("QUANTIT").number(), r.fieldGet("PREZZO").number(),
                        {r.fieldGet("SCONTO").number(), r.fieldGet("SCONTO1").number(), r.fieldGet("SCONTO2").number()},
                        cambio > 0 ? r.fieldGet(cambio).number() : 0});
    r.goTo(at);
    // A row with quantity 0 counts as one piece: 0 at 50.00 adds 50.00. A VAT code not on file
    // adds the amount with no tax.
    for (const Row& row : rows) {
        table::WorkArea* v = seek("Q_TABE03", row.vat);
        const double rate = v ? v->fieldGet("ALI_IVA").number() : 0;
        // In euro: the row's price at its own rate.
        double amount =
            base::Round(documents::inEuro((row.quantit == 0 ? 1 : row.quantit) * row.prezzo, row.cambio), 3);
        // Each discount is taken off what the one before left, rounded to cents: 20.00 less 10 and
        // 5 gives 18.00, then 17.10. A first discount of 0 skips all three, and a negative one
        // raises the amount.
        if (row.sconto[0] != 0)
            for (double d : row.sconto) amount -= base::Round(amount * d / 100, 2);
        t.total += amount;
        t.vat += documents::vatUnrounded(amount, rate);
    }
    // With no form to draw on, the totals are still returned.
    auto* f = dynamic_cast<window::Form*>(ctx.CurWindow);
    if (silent || !f) return t;
    // The drawing calls go to the application window, so the order form takes that place for a
    // moment and the previous window is put back at the end.
    window::Window* before = window::AppWindow();
    window::SetAppWindow(f);
    const double R = f->MaxRow(), C = f->MaxCol();
    ui::Ubarra(R - 4.5, 60, R - 3, C - 2, true);
    // The customer order in the user's font, the supplier order in a fixed-pitch one.
    const std::string font = ctx.kind->supplier ? std::string("Courier New") : shell::sysText("sys_font");
    ui::SayStyle style;
    if (!font.empty()) style.sfont = font;
    ui::GSay(R - 4, 62, Value("TOTALE: " + base::Transform(Value(t.total), "999,999,999.99")), style);
    // From here the column given is where the text ends, which keeps the VAT figure against the
    // right edge.
    style.justy = 1;
    ui::GSay(R - 4, C - 4, Value("IVA: " + base::Transform(Value(t.vat), "999,999,999.99")), style);
    window::SetAppWindow(before);
    return t;
}

// The wrappers from here on are found by name and take no arguments, so each gets its order from
// the active document. When that is not an order of its kind, it does nothing and accepts.
bool pr63_R_ins() {
    const OrderContext* ctx = activeOrder(customerOrders());
    return ctx ? rowInsert(*ctx) : true;
}
bool pr94_R_ins() {
    const OrderContext* ctx = activeOrder(supplierOrders());
    return ctx ? rowInsert(*ctx) : true;
}
bool pr63_R_valid() {
    OrderContext* ctx = activeOrder(customerOrders());
    return ctx ? rowValid(*ctx) : true;
}
bool pr94_R_valid() {
    OrderContext* ctx = activeOrder(supplierOrders());
    return ctx ? rowValid(*ctx) : true;
}
// The name passed on is this routine's own; rowF6 registers it as the running program and hands it
// to ProcLoop.
bool pr63_F6() {
    const OrderContext* ctx = activeOrder(customerOrders());
    return ctx ? rowF6(*ctx, "pr63_F6") : true;
}
bool pr94_F6() {
    const OrderContext* ctx = activeOrder(supplierOrders());
    return ctx ? rowF6(*ctx, "pr94_F6") : true;
}
// The sums themselves are dropped; the call serves to redraw them on the form.
bool pr63_tot() {
    if (const OrderContext* ctx = activeOrder(customerOrders())) orderTotals(*ctx);
    return true;
}
bool pr94_tot() {
    if (const OrderContext* ctx = activeOrder(supplierOrders())) orderTotals(*ctx);
    return true;
}

} // namespace orders
