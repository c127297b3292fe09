// The transport document's header rules (pr42_T_valid).
#include <array>

#include "dictionary/z_match.hpp"
#include "documents/context.hpp"
#include "documents/header_rules.hpp"
#include "documents/record_form.hpp"
#include "documents/totals.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr42.hpp"
#include "sales/profiles.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/match_list.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;
using documents::withRecord;
using masters::RecordInput;

// Field positions start at 1, so 0 means the table has no such field.
bool has(const table::WorkArea& w, const char* field) { return w.fieldPos(field) > 0; }
// A missing field reads as empty text, so the rules need no test of their own for it.
std::string text(const table::WorkArea& w, const char* field) {
    return has(w, field) ? w.fieldGet(field).text() : std::string();
}

// Skips a field that either table lacks, leaving the target's value alone. A blank source value is
// copied like any other and overwrites what was there.
template <class Fields>
void copyFields(table::WorkArea& to, const table::WorkArea& from, const Fields& fields) {
    for (const char* f : fields)
        if (has(to, f) && has(from, f)) to.fieldPut(f, from.fieldGet(f));
}
// A braced list cannot deduce the template's Fields, hence this overload. The explicit template
// argument is needed: without it the call would pick this overload again and never end.
void copyFields(table::WorkArea& to, const table::WorkArea& from, std::initializer_list<const char*> fields) {
    copyFields<std::initializer_list<const char*>>(to, from, fields);
}

// What an alternative destination gives the header.
constexpr std::array<const char*, 7> kDestinationFields = {"DESTINA", "DESPRES", "DESINDI", "DESLOCA",
                                                           "DESPROV", "P_IVA",   "COD_FIS"};

// Writes blanks to the field's full length.
void clearDestinationNumbers(table::WorkArea& w) {
    for (const char* f : {"P_IVA", "COD_FIS"})
        if (has(w, f)) w.fieldPut(f, Value(std::string(static_cast<std::size_t>(w.field(w.fieldPos(f)).length), ' ')));
}

// The customer's alternative destinations (Q_DESTIN, scoped to the header's
// TIPO + CODICE) in the lookup list "pr197_righe"; the one chosen gives the
// header its destination and tax numbers, and `list` is shown again.
void chooseDestination(table::WorkArea& w, const get::GetList* list) {
    const dict::MatchEntry* entry = dict::z_match("pr197_righe");
    if (!entry || !ui::GSelect("Q_DESTIN")) return;
    table::WorkArea& d = *table::current();
    d.setOrder(1);
    const Value party(text(w, "TIPO") + text(w, "CODICE"));
    // Equal bounds limit the list to this party's rows; goTop must follow, to land on the first
    // row inside the scope.
    d.setScope(party, party);
    d.goTop();
    if (ui::MatchTab(*entry)) {
        // The list leaves the chosen row in the current area, so it has to be read before Q_DESTIN
        // is selected again below.
        table::WorkArea& chosen = *table::current();
        copyFields(w, chosen, kDestinationFields);
        if (list)
            for (const get::GetPtr& g : *list)
                if (g) g->updateBuffer();
    }
    // The list may have left another area current. The scope must come off Q_DESTIN itself, or
    // later readers would see only this party's rows.
    ui::GSelect("Q_DESTIN");
    table::current()->setScope(std::nullopt, std::nullopt);
}

} // namespace

std::string alternativeDestination(const table::WorkArea& header) {
    const std::string party = text(header, "TIPO") + text(header, "CODICE");
    // A kind without a code, such as "C" followed by blanks, trims to one character and counts as
    // no customer.
    if (base::Trim(party).size() <= 1) return " ";
    // Puts the caller's area back on every return from here on.
    table::KeepArea keep;
    if (!ui::GSelect("Q_DESTIN")) return "N";
    bool found = false;
    // Each row starts as a match and loses that on the first differing field; blanks around the
    // values do not count. The walk must stop at the first match, since the next row would
    // overwrite found. With no rows it stays false, giving "N".
    table::eachOfKey(*table::current(), 1, Value(party), [&](table::WorkArea& row) {
        found = true;
        for (const char* f : kDestinationFields)
            if (has(row, f) && base::Trim(row.fieldGet(f).text()) != base::Trim(text(header, f))) found = false;
        return !found;
    });
    return found ? "S" : "N";
}

// "data" and "val" go to the engine on a copy of ctx; the other keys work on the selected header.
// An unknown key falls through all branches and returns true.
bool pr42_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList) {
    const documents::DocumentProfile& p = transportProfile();
    const std::string key = base::Lower(cCosa);
    if (key == "data" || key == "val") {
        // The date is checked against the document's year only.
        documents::DocumentContext plain = ctx;
        // Clearing the earlier date on the copy leaves ctx's own untouched.
        plain.old_dat_fat = base::Date();
        const bool ok = documents::headerValid(p, plain, key, OldGetList);
        // The only thing taken back from the copy; for "val" it is the rule's whole result for
        // ctx.
        ctx.cambio = plain.cambio;
        return ok;
    }
    table::WorkArea* w = table::area(p.header);
    // With no header open or no change allowed, the field is accepted and nothing is written.
    if (!w || !documents::mayChange()) return true;
    table::KeepArea keep;
    table::select(p.header);
    bool result = true, refresh = false;
    // May be null, as when the screen applies rules before reading starts, so the branches that
    // use it test it first.
    const get::GetPtr active = get::GETACTIVE();
    if (key == "cli") {
        if (!documents::partyCodeValid(*w)) return false;
        // Must be read before the copy fills RAG_SOC, otherwise a new header would look as if it
        // already had a customer.
        const bool named = !base::Trim(text(*w, "RAG_SOC")).empty();
        switch (documents::customerTake(*w, "ragione sociale,;destinazione, vettore, porto, spese")) {
        case documents::CustomerTake::Refused: return false;
        case documents::CustomerTake::Keep: break;
        case documents::CustomerTake::Copy:
            refresh = withRecord("Q_CLIENT", text(*w, "TIPO") + text(*w, "CODICE"), [&](table::WorkArea& c) {
                copyFields(*w, c,
                           {"RAG_SOC", "CODICEST", "SPESETR", "DESTINA", "DESPRES", "DESINDI", "COD_AGE", "DESLOCA",
                            "DESPROV", "COD_VET", "VETTORE", "VETTOR2", "VETTOR3", "RESA", "COD_VAL"});
            });
            // Another customer's block replaces the destination by its own:
            // the alternative one's tax numbers go with it.
            if (refresh && named) {
                // P_IVA and COD_FIS are not among the fields copied above, so they would otherwise
                // outlive the destination they came with.
                clearDestinationNumbers(*w);
                if (ctx.alt_dest == "S") ctx.alt_dest = "N";
            }
            break;
        }
    } else if (key == "dest") {
        result = ui::CmdList({"N", "S"});
        table::select(p.header);
        // Only a newly typed "S" opens the destinations; passing over one already there does not
        // ask again.
        if (!active || active->exitState == get::GE_NOEXIT || !ui::fieldChanged(*active)) return true;
        const Value v = active->varGet();
        if (!v.isText() || v.text() != "S") return true;
        chooseDestination(*w, OldGetList);
        refresh = true;
    } else if (key == "vet") {
        return documents::headerValid(p, ctx, key, OldGetList);
    } else if (key == "cau") {
        // A causal the postings read back must be on file: the lookup's
        // refusal stands.
        result = ui::PostMatch(nullptr, true, true);
        table::select(p.header);
        // An unchanged code leaves CAUSALE alone, keeping any text edited by hand.
        if (active && ui::fieldChanged(*active)) {
            const Value code = active->varGet();
            // The key is two characters wide, so "1" is looked up as "1 ".
            refresh = withRecord("Q_CAUVEN", code.isText() ? base::Padr(code.text(), 2) : std::string(),
                                 [&](table::WorkArea& c) { w->fieldPut("CAUSALE", c.fieldGet("DES_VEN")); });
        }
    } else if (key == "spe") {
        result = ui::CmdList({"N", "S"});
        table::select(p.header);
        // Jumping past an unchanged field does nothing, but leaving it any other way with "S" in
        // it opens the form again, so existing charges can be edited.
        if (active && active->exitState != get::GE_NOEXIT &&
            !(active->exitState == get::GE_JUMP && !ui::fieldChanged(*active))) {
            if (text(*w, "SPESE") != "S") {
                // Without charges, neither the amount nor the account may stay behind from an
                // earlier "S".
                w->fieldPut("SPESETR", Value(0.0));
                w->fieldPut("CODICEST", Value(std::string(8, ' ')));
            } else {
                documents::recordFormKeeping(
                    p.header, "Spese", 9, 75, "M",
                    {RecordInput::at(2, "Spese Trasporto", 16, "SPESETR", "@K 9999999.99"),
                     documents::accountInput(4, "CODICEST", 16)});
                // Runs after the form closes, so the totals are drawn with the charge as it was
                // left.
                pr42_tot(ctx);
            }
        }
    }
    // The rules write straight to the header, so the fields on screen must reload their buffers
    // from it.
    if (refresh && OldGetList)
        for (const get::GetPtr& g : *OldGetList)
            if (g) g->updateBuffer();
    return result;
}

} // namespace sales
