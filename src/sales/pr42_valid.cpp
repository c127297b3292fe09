// The transport document's header rules (pr42_T_valid).
#include "documents/context.hpp"
#include "documents/header_rules.hpp"
#include "documents/record_form.hpp"
#include "documents/totals.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr42.hpp"
#include "sales/profiles.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;
using documents::withRecord;
using masters::RecordInput;

bool has(const table::WorkArea& w, const char* field) { return w.fieldPos(field) > 0; }
std::string text(const table::WorkArea& w, const char* field) {
    return has(w, field) ? w.fieldGet(field).text() : std::string();
}

void copyFields(table::WorkArea& to, const table::WorkArea& from, std::initializer_list<const char*> fields) {
    for (const char* f : fields)
        if (has(to, f) && has(from, f)) to.fieldPut(f, from.fieldGet(f));
}

} // namespace

bool pr42_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList) {
    const documents::DocumentProfile& p = transportProfile();
    const std::string key = base::Lower(cCosa);
    if (key == "data" || key == "val") {
        // The date is checked against the document's year only.
        documents::DocumentContext plain = ctx;
        plain.old_dat_fat = base::Date();
        const bool ok = documents::headerValid(p, plain, key, OldGetList);
        ctx.cambio = plain.cambio;
        return ok;
    }
    table::WorkArea* w = table::area(p.header);
    if (!w || !documents::mayChange()) return true;
    table::KeepArea keep;
    table::select(p.header);
    bool result = true, refresh = false;
    const get::GetPtr active = get::GETACTIVE();
    if (key == "cli") {
        if (!documents::partyCodeValid(*w)) return false;
        if (base::Trim(text(*w, "RAG_SOC")).empty())
            refresh = withRecord("Q_CLIENT", text(*w, "TIPO") + text(*w, "CODICE"), [&](table::WorkArea& c) {
                copyFields(*w, c,
                           {"RAG_SOC", "CODICEST", "SPESETR", "DESTINA", "DESPRES", "DESINDI", "COD_AGE", "DESLOCA",
                            "DESPROV", "COD_VET", "VETTORE", "VETTOR2", "VETTOR3", "RESA", "COD_VAL"});
            });
    } else if (key == "vet") {
        return documents::headerValid(p, ctx, key, OldGetList);
    } else if (key == "cau") {
        ui::PostMatch(nullptr, true, true);
        table::select(p.header);
        if (active && ui::fieldChanged(*active)) {
            const Value code = active->varGet();
            refresh = withRecord("Q_CAUVEN", code.isText() ? base::Padr(code.text(), 2) : std::string(),
                                 [&](table::WorkArea& c) { w->fieldPut("CAUSALE", c.fieldGet("DES_VEN")); });
        }
    } else if (key == "spe") {
        result = ui::CmdList({"N", "S"});
        table::select(p.header);
        if (active && active->exitState != get::GE_NOEXIT &&
            !(active->exitState == get::GE_JUMP && !ui::fieldChanged(*active))) {
            if (text(*w, "SPESE") != "S") {
                w->fieldPut("SPESETR", Value(0.0));
                w->fieldPut("CODICEST", Value(std::string(8, ' ')));
            } else {
                documents::recordFormKeeping(
                    p.header, "Spese", 9, 75, "M",
                    {RecordInput::at(2, "Spese Trasporto", 16, "SPESETR", "@K 9999999.99"),
                     documents::accountInput(4, "CODICEST", 16)});
                pr42_tot(ctx);
            }
        }
    }
    if (refresh && OldGetList)
        for (const get::GetPtr& g : *OldGetList)
            if (g) g->updateBuffer();
    return result;
}

} // namespace sales
