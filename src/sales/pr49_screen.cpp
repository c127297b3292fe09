// The receipt screen: the document screen of documents/ with the receipt's
// key proposal, header layout, stored total and postings (stock, orders).
#include "documents/document_screen.hpp"
#include "documents/save_intent.hpp"
#include "documents/leave_posting.hpp"
#include "documents/numbering.hpp"
#include "documents/profile.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr49.hpp"
#include "sales/profiles.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;
using documents::DocumentContext;
using documents::HeaderLayout;

// Both the left-hand fields of headerFields and, through keyLabelEnd, the key form take this
// column, so one change moves the two together.
constexpr int c0 = 29;

// The key form's proposal: the working year and its next number.
void propose(DocumentContext& ctx) {
    // The year goes in first because proposeNumber gets it only through ctx; StrZero makes it
    // four-character text, 2024 becoming "2024".
    ctx.annofat = base::StrZero(masters::workingDate().year(), 4);
    ctx.num_fat = "999999";
    documents::proposeNumber(receiptProfile(), ctx);
    if (ui::GSelect("Q_RICEVU")) table::current()->goTop();
    ctx.old_dat_fat = base::Date();
}

void headerFields(DocumentContext& ctx, get::GetList& list) {
    HeaderLayout h(receiptProfile(), list);
    const get::GetList* fields = &list;
    // The callbacks outlive this function: they refer to ctx and the list, which must live as long
    // as the fields, and copy only the key pointer, which is why the keys are string literals.
    auto rule = [&ctx, fields](const char* key) {
        return [&ctx, fields, key](get::Get&) { return pr49_T_valid(ctx, key, fields); };
    };
    h.at(1, c0, "Anno,Numero", "ANNORIC", "", true);
    h.kind("false");
    h.next(2, "NUM_RIC");
    h.kind("false");
    // Decided once, while the form is built: the source is shown only when Q_RICEVU is open and
    // its ORD_OP holds more than blanks.
    if (table::WorkArea* w = table::area("Q_RICEVU"); w && !base::Trim(w->fieldGet("ORD_OP").text()).empty()) {
        h.at(1, 73, "Creata da", "ORD_OP", "", true);
        h.kind("false");
    }
    h.at(1, 49, "Data", "DAT_RIC", "@K", true);
    h.kind("date", rule("data"));

    h.at(4, c0, "Codice Cliente", "TIPO", "@K!");
    h.next(2, "CODICE", "@K!");
    h.kind("...", rule("cli"));
    h.next(2, "RAG_SOC", "@K");

    h.at(6, c0, "Pagamento", "COD_PAG", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_PAG", 35);

    h.at(8, c0, "Banca di appoggio", "COD_CCP", "@K!");
    h.kind("...", rule("ccp"));
    h.next(2, "BANAPPO", "@K");

    h.at(10, c0, "Causale", "COD_VEN", "@K!");
    h.kind("...", rule("cau"));
    h.next(2, "TRASPOR", "@K!");
    h.at(10, 103, "Esenzioni", "ESE", "!");
    h.kind("list", rule("ese"));
}

// What follows leaving a receipt, in order: its stored total (kept with PgDn,
// or with Esc on a receipt that existed), stock, orders.
bool post(DocumentContext& ctx, const documents::Leaving& l) {
    // A delete, asked or done, never stores a total, nor does Esc on a new receipt: with wasNew
    // true, only PgDn passes.
    const bool kept = !l.deleted && !l.deleteRequested &&
                      (l.key == event::K_PGDN || (l.key == event::K_ESC && !l.wasNew));
    if (kept) {
        // Silent, since the form is being left and only the figure is wanted; beforeRead makes the
        // same call to draw it.
        const double total = PR49_tot_new(ctx, true);
        if (table::WorkArea* w = table::area("Q_RICEVU")) w->fieldPut("IMPORTO", Value(total));
    }
    // Runs however the receipt was left, deletes included; only the total above depends on `kept`.
    return documents::postOnLeave({&receiptProfile(), {}, {}, {}}, ctx, l);
}

const documents::ScreenKind& receiptScreen() {
    // Built on the first call and shared by every later run, so the callbacks capture nothing and
    // take all state from ctx.
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &receiptProfile();
        k.title = "Inserimento Ricevute";
        k.helpKey = "pr49";
        k.info = k.title;
        k.keyLabelEnd = c0;
        k.importColumn = 73;
        k.logName = "RICEV.: ";
        k.deleteLog = "Cancellazione RICEVUTA n. ";
        k.noun = "la ricevuta";
        k.rowsBrowse = "pr49_righe";
        k.browseTop = 12;
        k.printProgram = "pr491xe";
        k.yearName = "annoric";
        k.numberName = "num_ric";
        // Ten characters each, padded with blanks; importInto compares ord_op with them exactly,
        // so a change of text or padding must be made there too.
        k.sources = {"          ", "RICEVUTA  ", "ORDINE    ", "PREV./PROF"};
        k.propose = propose;
        // 1991 is refused and 1992 accepted; a blank year counts as 0 and is refused.
        k.yearValid = [](DocumentContext& ctx) { return base::Val(ctx.annofat) >= 1992; };
        k.importWhen = pr49_imp_when;
        k.fillNew = [](DocumentContext& ctx, table::WorkArea& w) { documents::fillNewHeader(receiptProfile(), ctx, w); };
        k.importInto = [](DocumentContext& ctx) {
            if (ctx.ord_op == "RICEVUTA  ") {
                pr49_clonaz(ctx);
            } else {
                // Set before pr49_importaz, which receives nothing but ctx: true for "ORDINE    ",
                // false for "PREV./PROF".
                ctx.IsOrdine = ctx.ord_op == "ORDINE    ";
                pr49_importaz(ctx);
            }
        };
        k.fulfil = [](DocumentContext& ctx, bool apply) { return pr49_ord_new(ctx, apply); };
        k.headerFields = headerFields;
        k.beforeRead = [](DocumentContext& ctx, get::GetList& list) {
            ctx.old_dat_fat = base::Date();  // the date is checked against the year only
            // Called by hand for its effects before the user reaches the field; the result is
            // ignored, so a customer that fails the rule does not stop the form from opening.
            pr49_T_valid(ctx, "cli", &list);
            PR49_tot_new(ctx);
        };
        k.bindings = {{event::K_F4, "prcomm_F4CliArt"}, {event::K_F6, "prcomm_R_F6"}};
        k.deleteOrder = {"Q_RIRICE"};
        k.post = post;
        return k;
    }();
    return kind;
}

} // namespace

const documents::ScreenKind& receiptScreenKind() { return receiptScreen(); }

bool pr49() {
    // A fresh context for each run, alive until the screen returns; nothing of one receipt session
    // stays in the shared ScreenKind.
    documents::DocumentContext ctx;
    ctx.fbflg = true;
    return documents::runDocumentScreen(receiptScreen(), ctx);
}

} // namespace sales
