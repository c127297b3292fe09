/*
 * Ties the shared document routines to the purchase-invoice profile: most functions pass on that
 * profile, the context and, where needed, the schedule kind, and turn the outcome into a bool. Two
 * header rules, "cli" and "cau", are worked out here and fill empty header fields from other
 * tables; the remaining keys go to documents::headerValid. Functions with a context work on its
 * invoice, while the row callbacks take theirs from documents::activeDocument.
 */
#include "purchases/pr59.hpp"

#include "documents/duplication.hpp"
#include "documents/fulfilment.hpp"
#include "documents/header_rules.hpp"
#include "documents/import_wizard.hpp"
#include "documents/row_rules.hpp"
#include "documents/schedule.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "purchases/profiles.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace purchases {
namespace {

using base::Value;
using documents::DocumentContext;

bool blank(const table::WorkArea& w, const char* field) { return base::Trim(w.fieldGet(field).text()).empty(); }

// The rules write to the record, so the buffers of the fields on screen are refreshed to show the
// new values. The list may be null and may hold null entries.
void redisplay(const get::GetList* list) {
    if (!list) return;
    for (const get::GetPtr& g : *list)
        if (g) g->updateBuffer();
}

// "cli": the supplier's block into a header that has no supplier name.
bool supplierRule(table::WorkArea& h) {
    // The name is the sign that the block was already taken: with it filled, later validations
    // leave the header's values alone.
    if (!blank(h, "RAG_SOC")) return false;
    const std::string party = h.fieldGet("TIPO").text() + h.fieldGet("CODICE").text();
    if (!documents::copyCustomerBlock(h, party)) return false;
    double spesebo = 0;
    {
        // The inner block ends the guard's scope before SPESEBO is written to the header.
        table::KeepArea keep;
        if (ui::GSelect("Q_CLIENT") && table::current()->seekIn(1, Value(base::Padr(party, 9)), false))
            spesebo = table::current()->fieldGet("SPESEBO").number();
    }
    // Written in both cases: the supplier's amount when SPESE is "S", otherwise 0. A supplier not
    // found in Q_CLIENT gives 0 as well.
    h.fieldPut("SPESEBO", Value(h.fieldGet("SPESE").text() == "S" ? spesebo : 0.0));
    return true;
}

// "cau": the causal's description into a header that has none.
bool causalRule(table::WorkArea& h) {
    if (!blank(h, "TRASPOR")) return false;
    // The value in the active field comes first; COD_VEN of the record is used only when no field
    // is active.
    const get::GetPtr g = get::GETACTIVE();
    const Value typed = g ? g->varGet() : h.fieldGet("COD_VEN");
    const std::string code = base::Padr(typed.isText() ? typed.text() : std::string(), 2);
    std::string description;
    // Kept apart from the description, so a causal found with an empty description still counts as
    // found.
    bool found = false;
    {
        table::KeepArea keep;
        if (ui::GSelect("Q_CAUVEN") && table::current()->seekIn(1, Value(code), false)) {
            found = true;
            description = table::current()->fieldGet("DES_VEN").text();
        }
    }
    if (found) h.fieldPut("TRASPOR", Value(description));
    return found;
}

// Without an active document the answer is true and f is not called.
template <class F>
bool onActive(F&& f) {
    DocumentContext* ctx = documents::activeDocument();
    return ctx ? f(purchaseInvoiceProfile(), *ctx) : true;
}

// Nothing to fulfil counts as success; any other outcome than these two is reported as false.
bool fulfilled(documents::Fulfilment f) {
    return f == documents::Fulfilment::Done || f == documents::Fulfilment::Nothing;
}

} // namespace

bool pr59_T_valid(DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList) {
    const std::string key = base::Lower(cCosa);
    const documents::DocumentProfile& p = purchaseInvoiceProfile();
    if (key != "cli" && key != "cau") return documents::headerValid(p, ctx, key, OldGetList);
    table::WorkArea* h = table::area(p.header);
    // Where no change is allowed the answer is true, so the user can still leave the field.
    if (!h || !documents::mayChange()) return true;
    table::KeepArea keep;
    table::select(p.header);
    // The code is checked before the supplier's block is copied; a refused code ends here with the
    // header untouched by the rule.
    if (key == "cli" && !documents::partyCodeValid(*h)) return false;
    if (key == "cli" ? supplierRule(*h) : causalRule(*h)) redisplay(OldGetList);
    return true;
}

bool pr59_tot(const DocumentContext& ctx) {
    documents::screenTotals(purchaseInvoiceProfile(), ctx, false);
    return true;
}

bool pr59_R_ins() { return onActive(documents::rowInsert); }
bool pr59_R_Valid() { return onActive(documents::rowValid); }
bool pr59_R_del() { return onActive(documents::rowDelete); }

bool pr59_mag(const DocumentContext& ctx) {
    return documents::postDocumentStock(purchaseInvoiceProfile(), ctx);
}

bool pr59_sca(const DocumentContext& ctx) {
    if (!documents::mayChange()) return true;
    return documents::rebuildSchedule(purchaseInvoiceProfile(), purchaseSchedule(), ctx.annofat, ctx.num_fat);
}

bool pr59_viscad() { return documents::viewActiveSchedule(purchaseInvoiceProfile(), purchaseSchedule()); }

bool pr59_pagam() {
    ui::Msg("PR59_PAGAM", "Sub-Programma in costruzione!", "K", "X");
    return true;
}

bool pr59_ord(const DocumentContext& ctx, bool lAction) {
    return fulfilled(documents::fulfilOrders(purchaseInvoiceProfile(), ctx, lAction));
}

bool pr59_imp_when(DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(purchaseInvoiceProfile(), ctx, field);
}

bool pr59_importaz(DocumentContext& ctx) {
    // Set before the wizard runs, so that it works with the flag already in the context.
    ctx.IsOrdine = true;
    documents::importWizard(purchaseInvoiceProfile(), ctx);
    return true;
}

bool pr59_clonaz(const DocumentContext& ctx) {
    documents::duplicateDocument(purchaseInvoiceProfile(), ctx);
    return true;
}

} // namespace purchases
