// The routines of the quote screen: header rules, totals, row callbacks,
// stock unloading, import and duplication, over the document engine.
#include <string>
#include <vector>

#include "documents/duplication.hpp"
#include "documents/header_rules.hpp"
#include "documents/import_wizard.hpp"
#include "documents/record_form.hpp"
#include "documents/row_rules.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "orders/pr61.hpp"
#include "orders/profiles.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/static_text.hpp"
#include "ui/field_domains.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace orders {
namespace {

using base::Value;

constexpr int kLabelEnd = 20;

// The invoicing codes of an intervention: the field keeps the first letter.
const std::vector<std::string> kInterventionKinds{"G Garanzia ", "F Fatturato", "I Inevaso  ", "N Gar. Karv",
                                                  "W DOZ      "};

void redisplay(const get::GetList* list) {
    if (!list) return;
    for (const get::GetPtr& g : *list)
        if (g) g->updateBuffer();
}

// "cli": the addressee's data from the customer file, only into a header
// without a name (a name typed for a prospect is never overwritten). The code
// typed must be a party on file, sought with the kind "C" when none is given
// (the kind the code's lookup lists); a prospect has no code, only the name
// typed by hand. False keeps the focus on the code.
bool customerRule(QuoteContext& ctx, table::WorkArea& h, const get::GetList* list) {
    if (base::Trim(h.fieldGet("TIPO").text()).empty() && !base::Trim(h.fieldGet("CODICE").text()).empty()) {
        h.fieldPut("TIPO", Value(std::string("C")));
        redisplay(list);
    }
    if (!documents::partyCodeValid(h)) return false;
    if (!base::Trim(h.fieldGet("RAG_SOC").text()).empty()) return true;
    if (!ui::GSelect("Q_CLIENT")) return true;
    table::WorkArea& c = *table::current();
    if (!c.seekIn(1, Value(h.fieldGet("TIPO").text() + h.fieldGet("CODICE").text()), false)) return true;
    for (const char* f : {"RAG_SOC", "COD_PAG", "COD_AGE"}) h.fieldPut(f, c.fieldGet(f));
    std::string description;
    if (ui::GSelect("Q_TABE02") && table::current()->seekIn(1, Value(h.fieldGet("COD_PAG").text()), false))
        description = table::current()->fieldGet("DES_PAG").text();
    if (ctx.oFDesPag) {
        ctx.oFDesPag->setCaption(description);
        ctx.oFDesPag->show();
    }
    table::select(h.alias());
    redisplay(list);
    return true;
}

// "spe": the additional data of a service intervention, in a form of its own
// over the header record; Esc puts the record back as the form found it.
void additionalData(table::WorkArea& h) {
    const std::string alias = h.alias();
    ui::GForm("Dati aggiuntivi Preventivo/Proforma", 23, 60, "C");
    ui::Puli("DN");
    table::select(alias);
    const Value snapshot = ui::SaveRecord();
    get::GetList list;
    const auto input = [&](int row, const char* label, const char* field, const char* name,
                           const char* picture) -> get::Get& {
        ui::GSay(row, kLabelEnd, Value(std::string(label)), {.justy = 1});
        return get::addGet(list, row, kLabelEnd + 1, get::fieldVar(alias, field), name, picture);
    };
    input(1, "KM", "KM", "KM", "@K 9999");
    input(3, "Data chiusura", "DATACHIU", "DATACHIU", "");
    ui::GetSet("date", list);
    // Named after the warehouse variable, so the warehouse lookup applies.
    input(6, "Mezzo/Magazzino", "COD_MAG", "nMag", "");
    ui::GetSet("...", list);
    input(8, "Agente", "COD_AGE", "COD_AGE", "");
    ui::GetSet("...", list);
    input(10, "Fatturato intervento", "FATTINT", "FATTINT", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kInterventionKinds, " "); });
    input(12, "Spese tecnico", "SPESETEC", "SPESETEC", "@K 99999999999.99");
    input(14, "Spese Ditta", "SPESEDIT", "SPESEDIT", "@K 99999999999.99");
    input(16, "Riferimento", "RIFERIM", "RIFERIM", "");
    ui::checkDomains(list, alias);
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    table::select(alias);
    if (documents::escaped(key)) ui::RestRecord(snapshot);
    ui::GForm();
    table::select(alias);
}

} // namespace

bool pr61_T_valid(QuoteContext& ctx, std::string_view cCosa, const get::GetList* GetList) {
    const documents::DocumentProfile& p = quoteProfile();
    const std::string key = base::Lower(cCosa);
    if (key == "data") return documents::headerValid(p, ctx, key, GetList);
    table::WorkArea* h = table::area(p.header);
    if (!h || !documents::mayChange()) return true;
    table::KeepArea keep;
    if (key == "cli") return customerRule(ctx, *h, GetList);
    if (key == "spe") additionalData(*h);
    return true;
}

QuoteTotals pr61_tot(const documents::DocumentContext& ctx, bool lSilent) {
    const documents::DocumentTotals t = documents::screenTotals(quoteProfile(), ctx, lSilent);
    return {t.totf, t.ivaf};
}

bool pr61_R_ins() { return documents::onActive(quoteProfile(), documents::rowInsert); }
bool pr61_R_valid() { return documents::onActive(quoteProfile(), documents::rowValid); }
bool pr61_R_del() { return documents::onActive(quoteProfile(), documents::rowDelete); }

bool pr61_mag(const documents::DocumentContext& ctx) {
    if (!ctx.company.postsStock()) return true;
    return documents::postDocumentStock(quoteProfile(), ctx);
}

bool pr61_imp_when(documents::DocumentContext& ctx, get::Get& field) {
    return documents::importAllowed(quoteProfile(), ctx, field);
}

bool pr61_importaz(documents::DocumentContext& ctx) {
    documents::importWizard(quoteProfile(), ctx);
    return true;
}

bool pr61_clonaz(const documents::DocumentContext& ctx) {
    documents::duplicateDocument(quoteProfile(), ctx);
    return true;
}

} // namespace orders
