// The dialog "Fatturazione da bolle" (pr45) and its two imports' options
// (xpr45b, xpr45c).
#include "sales/pr45.hpp"

#include <string>

#include "documents/context.hpp"
#include "parties/finecli.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "sales/pr41_new.hpp"

namespace sales {
namespace {

using base::Value;

// A name that is not declared gives an empty Value, which textVar and dateVar turn into an empty
// string or date, so callers read dialog variables without testing for them.
Value var(const char* name) {
    const Value* v = macro::findVariable(name);
    return v ? *v : Value();
}
std::string textVar(const char* name) {
    const Value v = var(name);
    return v.isText() ? v.text() : std::string();
}
base::Date dateVar(const char* name) {
    const Value v = var(name);
    return v.isDate() ? v.date() : base::Date();
}
void setVar(const char* name, Value v) { macro::assignVariable(name, std::move(v)); }

// One field with its label ending at labelEnd, as the dialog's forms place
// them; `kind` is a GetSet kind, "SN" and "BC" pick lists.
void field(get::GetList& list, int row, int labelEnd, const char* label, const char* name, const char* picture,
           std::string_view kind = {}, get::GetBlock valid = {}) {
    ui::GSay(row, labelEnd, Value(std::string(label)), {.justy = 1});
    get::addGet(list, row, labelEnd + 1, get::varByName(name), std::string("m->") + name, picture, std::move(valid));
    if (kind == "SN" || kind == "BC" || kind == "CF") {
        // The two letters of the kind become the list's two items: "SN" gives "S" and "N". The
        // block keeps its own copy of them, since the local vector is gone by the time the get is
        // edited.
        const std::vector<std::string> items{std::string(1, kind[0]), std::string(1, kind[1])};
        ui::GetSet("list", list, [items](get::Get&) { return ui::CmdList(items); });
    } else if (!kind.empty()) {
        ui::GetSet(kind, list);
    }
}

// The key is the kind followed by the code filled to 8 characters: "C" and "12" are sought as
// "C12" and six blanks. The result is false also when Q_CLIENT cannot be selected.
bool partyOnFile(const std::string& tipo, const std::string& codice) {
    table::KeepArea keep;
    return ui::GSelect("Q_CLIENT") && ui::GSeek(Value(tipo + base::Padr(base::Trim(codice), 8)), false, 1);
}

bool yes(const char* name) { return base::Trim(textVar(name)) == "S"; }

// Reads the variables by name at the time of the call: the key and the date are pr45's, raggr and
// fattc must have been declared by xpr45b or xpr45c, or they read as false.
DdtImport dialogInvoice() {
    return {textVar("annofat"), textVar("num_fat"), dateVar("dat_fat"), yes("raggr"), yes("fattc")};
}

// The invoice entry, numbering without the series: it proposes the year's
// last invoice, the one just written when it is the newest. The dialog's key
// holds the invoice last shown there afterwards.
void enterInvoice() {
    setVar("fbflg", false);
    documents::DocumentContext ctx;
    ctx.fbflg = false;
    // Counts as on unless the variable is a logical false: undeclared or of another type gives
    // true.
    const Value sfflg = var("sfflg");
    ctx.sfflg = !sfflg.isLogical() || sfflg.logical();
    pr41_new(ctx);
    // The invoice entry may end on another invoice than the dialog named. The key written back
    // matters to xpr45b, whose next import reads it again through dialogInvoice and goes into that
    // invoice.
    setVar("annofat", Value(ctx.annofat));
    setVar("num_fat", Value(ctx.num_fat));
}

void pause() {
    event::Inkey(1);
}

// The proposal of a pass: the invoice after the last one (or the next
// accompanying invoice when they share a counter and it is later), the last
// transport document, the working date.
void propose() {
    // With no invoice on file the proposal is a blank year and number 1. Blanks sort before
    // digits, so an accompanying invoice with a year then wins the comparison below.
    std::string annofat = "    ", num_fat = "000001";
    if (ui::GSelect("Q_FATTUR")) {
        table::WorkArea& f = *table::current();
        f.setOrder(1);
        f.goBottom();
        if (!f.eof()) {
            annofat = f.fieldGet("ANNOFAT").text();
            // The number is raised as a figure and filled with zeros again: "000123" gives
            // "000124". The year proposed is that invoice's own, not the working date's.
            num_fat = base::StrZero(base::Val(f.fieldGet("NUM_FAT").text()) + 1, 6);
        }
    }
    if (documents::loadCompanySwitches().sharedCounter() && ui::GSelect("Q_FATACC")) {
        table::WorkArea& a = *table::current();
        a.setOrder(1);
        a.goBottom();
        if (!a.eof()) {
            const std::string annofac = a.fieldGet("ANNOFAC").text();
            const std::string num_fac = base::StrZero(base::Val(a.fieldGet("NUM_FAC").text()) + 1, 6);
            // Year and number are compared as one text, which ranks like the figures because their
            // widths are fixed: "2024000150" is above "2024000149", and "2025000001" is above
            // both.
            if (annofac + num_fac > annofat + num_fat) {
                annofat = annofac;
                num_fat = num_fac;
            }
        }
    }
    setVar("annofat", Value(annofat));
    setVar("num_fat", Value(num_fat));
    if (ui::GSelect("Q_BOLLE")) {
        table::WorkArea& b = *table::current();
        b.setOrder(1);
        b.goBottom();
        // An empty table gives blanks as wide as the two fields' pictures, so that the gets have
        // room for typing.
        setVar("annobol", Value(b.eof() ? std::string(4, ' ') : b.fieldGet("ANNOBOL").text()));
        setVar("num_bol", Value(b.eof() ? std::string(6, ' ') : b.fieldGet("NUM_BOL").text()));
    }
    const Value today = var("sys_data");
    setVar("dat_fat", today.isDate() ? today : Value(base::Date::today()));
}

bool closed(int key) { return key == event::K_ESC || key == event::E_CLOSE; }

} // namespace

// Each PgDn imports one document and opens the invoice entry, then the loop asks for the next
// document; Esc or closing ends it. annobol and num_bol live in pr45's scope and keep what was
// typed between passes.
void xpr45b() {
    macro::PrivateScope scope;
    scope.declare("raggr", Value(std::string("S")));
    scope.declare("fattc", Value(std::string("S")));
    for (;;) {
        get::GetList list;
        field(list, 11, 26, "Raggruppamento Articoli", "raggr", "!", "SN");
        field(list, 13, 26, "Anno bolla", "annobol", "9999", "...");
        field(list, 15, 26, "Numero bolla", "num_bol", "@K 999999", {}, [](get::Get&) { return ui::riempi(); });
        field(list, 17, 26, "Fatturaz. righe commento", "fattc", "!", "SN");
        ui::Getframe(list);
        const int key = ui::GRead(list);
        if (closed(key)) break;
        if (key != event::K_PGDN) continue;
        ui::ElincON();
        documents::SaveIntent intent;  // until the invoice is saved on its screen
        importDocument(dialogInvoice(), textVar("annobol"), textVar("num_bol"), &intent);
        pause();
        ui::Elincoff();
        enterInvoice();
        // Has to follow enterInvoice, because the import's record must last while the user can
        // still save the invoice. Each pass makes its own intent, one for each import.
        intent.finishAfterScreen();
    }
    ui::GForm();
}

// Unlike xpr45b, one import ends these options: the loop repeats just for keys that neither
// confirm nor close. Merging is off by default here and on there.
void xpr45c() {
    macro::PrivateScope scope;
    const Value today = var("sys_data");
    scope.declare("tipo", Value(std::string("C")));
    scope.declare("codice", Value(std::string(8, ' ')));
    scope.declare("data1", today.isDate() ? today : Value(base::Date::today()));
    scope.declare("data2", today.isDate() ? today : Value(base::Date::today()));
    scope.declare("raggr", Value(std::string("N")));
    scope.declare("fattc", Value(std::string("S")));
    for (;;) {
        get::GetList list;
        field(list, 11, 12, "Tipo (C/F)", "tipo", "!", "CF");
        field(list, 11, 40, "Codice", "codice", "@!", "...", [](get::Get& g) {
            if (base::Trim(g.buffer()).empty()) return false;
            // The party of the kind chosen beside it is sought by kind and
            // code; only a code not on file opens the list of parties.
            if (partyOnFile(textVar("tipo"), g.buffer())) return true;
            return ui::PostMatch();
        });
        field(list, 13, 12, "Da data", "data1", "", "date", [](get::Get&) { return dateVar("data1").year() > 1990; });
        // The same day at both ends passes with a difference of 0; an end one day earlier gives -1
        // and is refused.
        field(list, 13, 40, "A data", "data2", "", "date",
              [](get::Get&) { return dateVar("data2") - dateVar("data1") >= 0; });
        field(list, 15, 30, "Raggruppamento Articoli", "raggr", "!", "SN");
        field(list, 17, 30, "Fatturaz.righe commento", "fattc", "!", "SN");
        ui::Getframe(list);
        int key;
        {
            // The inner block ends the F4 binding together with the read, so the import, the
            // message and the invoice entry run without it.
            const event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                return Value(parties::finecli());
            });
            key = ui::GRead(list);
        }
        if (closed(key)) break;
        if (key != event::K_PGDN) continue;
        ui::ElincON();
        documents::SaveIntent intent;  // until the invoice is saved on its screen
        const ImportOutcome got = importPartyDocuments(
            dialogInvoice(), {textVar("tipo"), textVar("codice"), dateVar("data1"), dateVar("data2")}, &intent);
        if (got == ImportOutcome::NotFound) {
            ui::Elincoff();
            ui::Msg({}, "Attenzione : Nessuna Bolla da fatturare", "K", "N");
            break;
        }
        pause();
        ui::Elincoff();
        enterInvoice();
        intent.finishAfterScreen();
        break;
    }
    ui::GForm();
}

void pr45() {
    macro::PrivateScope scope;
    // The dialog and its two choices share these variables: propose fills them, the gets edit
    // them, dialogInvoice and enterInvoice reach them by name. They are declared before the first
    // propose, which itself just assigns.
    for (const char* v : {"annofat", "num_fat", "dat_fat", "annofac", "num_fac", "annobol", "num_bol", "lav"})
        scope.declare(v, Value(std::string()));
    scope.declare("fbflg", true);
    scope.declare("sfflg", true);
    // Set outside the loop, so the choice of one pass is offered again in the next, while propose
    // renews the invoice key, the date and the document.
    setVar("lav", Value(std::string("C")));
    for (;;) {
        propose();
        // Opened at each pass because the pass before has closed it: xpr45b and xpr45c both end
        // with GForm(), and a lav other than "B" or "C" closes it below.
        ui::GForm("Fatturazione da bolle", 27, 75, "L");
        ui::Puli("DN");
        window::Form* form = ui::currentForm();
        ui::Ubarra(9, 0, 9, form ? form->MaxCol() : 74);
        get::GetList list;
        field(list, 1, 21, "Anno fattura", "annofat", "9999", "...");
        field(list, 3, 21, "Numero fattura", "num_fat", "@K !!!!!!", {}, [](get::Get&) { return ui::riempi(); });
        field(list, 5, 21, "Data fattura", "dat_fat", "", "date");
        field(list, 7, 28, "Da Bolle o Da Cliente", "lav", "!", "BC");
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::PBUTT("match");
        ui::Getframe(list);
        const int key = ui::GRead(list);
        if (closed(key)) {
            ui::GForm();
            return;
        }
        const std::string lav = base::Trim(textVar("lav"));
        if (lav == "B") xpr45b();
        else if (lav == "C") xpr45c();
        else ui::GForm();
    }
}

} // namespace sales
