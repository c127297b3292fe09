// The accompanying-invoice screen: the document screen of documents/ with the
// accompanying invoice's key proposal, header layout with the transport data,
// delete set and postings (stock, orders, schedule).
#include "documents/document_screen.hpp"
#include "documents/save_intent.hpp"
#include "documents/leave_posting.hpp"
#include "documents/numbering.hpp"
#include "documents/profile.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "accounting/invoice_journal.hpp"
#include "sales/pr46.hpp"
#include "sales/pr46_sca.hpp"
#include "sales/profiles.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;
using documents::DocumentContext;
using documents::HeaderLayout;

// Shared by the left-hand fields of headerFields and by the key form's keyLabelEnd, so changing it
// moves both.
constexpr int c = 18;

// The key form's proposal: the next number of the year of the last document on file.
void propose(DocumentContext& ctx) {
    // Stays empty when Q_FATACC cannot be selected or has no records; the padding below then makes
    // it four blanks.
    std::string year;
    if (ui::GSelect("Q_FATACC")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        w.goBottom();
        // After goBottom, eof holds only for an empty table, so the year is read only from a real
        // record.
        if (!w.eof()) year = table::fieldText(w, "ANNOFAC");
        w.goTop();
    }
    ctx.annofat = base::Padr(year, 4);
    ctx.num_fat = "999999";
    // Year and number must both be in ctx by now, because pr46_num works from the key it finds
    // there.
    pr46_num(ctx);
    ctx.old_dat_fat = base::Date();
}

// Order matters here: next() continues the row begun by at(), and kind() applies to the field
// added just before it. A field put between a field and its kind() would take over that field's
// rule.
void headerFields(DocumentContext& ctx, get::GetList& list) {
    HeaderLayout h(accompanyingProfile(), list);
    const get::GetList* fields = &list;
    // Builds the validator for one header rule. The returned lambda holds ctx by reference and the
    // list by pointer, so both must outlive the reading of the fields; rule itself need not, since
    // key and pointer are copied.
    auto rule = [&ctx, fields](const char* key) {
        return [&ctx, fields, key](get::Get&) { return pr46_T_valid(ctx, key, fields); };
    };
    h.at(1, c, "Anno,Numero", "ANNOFAC", "", true);
    h.kind("false");
    h.next(2, "NUM_FAC");
    h.kind("false");
    // The origin is shown only when the record has one; a blank ORD_OP leaves that place on the
    // row empty.
    if (table::WorkArea* w = table::area("Q_FATACC"); w && !base::Trim(table::fieldText(*w, "ORD_OP")).empty()) {
        h.at(1, 66, "Creata da", "ORD_OP", "", true);
        h.kind("false");
    }
    h.at(1, 38, "Data", "DAT_FAC", "@K", true);
    h.kind("date", rule("data"));

    h.at(4, c, "Codice Cliente", "TIPO", "@K!");
    h.next(2, "CODICE", "@K!");
    h.kind("...", rule("cli"));
    h.next(2, "RAG_SOC", "@K");
    h.at(4, 81, "Causale", "COD_VEN", "@K!");
    h.kind("...", rule("cau"));
    h.next(2, "CAUSALE", "@K!");
    h.at(4, 116, "Agente ", "COD_AGE", "@K!");
    h.kind("...");

    h.at(6, c, "Destinazione", "DESTINA", "@K");
    h.at(6, 65, "Presso", "DESPRES", "@K");
    h.at(8, c, "Indirizzo", "DESINDI", h.filled("DESINDI", 'X'));
    h.at(8, 65, "Localita'", "DESLOCA", h.filled("DESLOCA", 'X'));
    h.next(2, "DESPROV", "@K!");
    h.at(8, 108, "Porto", "RESA", h.filled("RESA", '!'));

    h.at(10, c, "Vettore: tipo", "TRASPOR", h.filled("TRASPOR", '!'));
    // The entries are blank-padded to eight characters, so each choice has the same width.
    h.kind("list", [](get::Get&) { return ui::CmdList({"DESTIN. ", "MITTENTE", "VETTORE "}); });
    h.at(10, 27, "Cod.", "COD_VET", "@K!");
    h.kind("...", rule("vet"));
    h.next(3, "VETTORE", "@K");
    h.at(10, 88, "Pagam.", "COD_PAG", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_PAG", 28);

    h.at(12, c, "Banca di appoggio", "COD_CCP", "@K!");
    h.kind("...", rule("ccp"));
    h.next(2, "BANAPPO", "@S28");
    // From here on the columns are computed from where the previous field ends, so widening or
    // inserting a field shifts those after it on this row.
    h.at(12, h.end() + 6, "Peso", "PESO", "@K 99999");
    h.at(12, h.end() + 8, "Aspetto", "ASPETTO", "@K!");
    h.at(12, h.end() + 8, "Colli", "NCOLLI", "@K 999");
    h.kind("spin");
    h.at(12, h.past() + 4, "Sp", "SPESE", "!");
    h.kind("list", rule("spe"));
    h.at(12, h.past() + 4, "Es.", "ESE", "!");
    h.kind("list", rule("ese"));
}

// The journal entries of the document with their rows: those of its year and
// number that the sales invoice postings did not write (a sales invoice of the
// same number keeps its own).
bool lockRelated(DocumentContext& ctx, documents::DeleteLocks& locks) {
    return accounting::lockJournalEntries(locks, ctx.key(),
                                          [](const table::WorkArea& e) { return !accounting::postedFromInvoice(e); });
}

// What follows leaving a document, in order: stock, orders, schedule.
bool post(DocumentContext& ctx, const documents::Leaving& l) {
    // Built once and reused for every document. That works because the lambda captures nothing and
    // receives the current context on each call.
    static const documents::LeavePostings p{
        &accompanyingProfile(), {}, [](DocumentContext& c) { return pr46_sca(c); }, {}, &accompanyingSchedule()};
    return documents::postOnLeave(p, ctx, l);
}

const documents::ScreenKind& accompanyingScreen() {
    // The initializer runs on the first call only, and later calls return the same object. Nothing
    // about a particular document may therefore be stored in it; the hooks get their context as an
    // argument.
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &accompanyingProfile();
        k.title = "Inserimento Fatture Accompagnatorie";
        k.helpKey = "pr46";
        k.info = k.title;
        k.keyLabelEnd = c;
        k.importColumn = 66;
        k.logName = "FAT.AC: ";
        k.deleteLog = "Cancellazione FATT.ACC n. ";
        k.noun = "la fattura";
        k.rowsBrowse = "pr46_righe";
        k.browseTop = 14;
        k.printProgram = "pr47xe";
        k.yearName = "annofac";
        k.numberName = "num_fac";
        // Each entry is ten characters wide, trailing blanks included. importInto compares
        // ctx.ord_op with these exact texts, so a changed entry must be changed there too.
        k.sources = {"          ", "FATT. ACC.", "ORDINE    ", "PREV./PROF"};
        k.propose = propose;
        // Accepts any year; its work is the side effect of proposing a number again for the year
        // just entered.
        k.yearValid = [](DocumentContext& ctx) {
            pr46_num(ctx);
            return true;
        };
        k.importWhen = pr46_imp_when;
        k.fillNew = [](DocumentContext& ctx, table::WorkArea& w) {
            documents::fillNewHeader(accompanyingProfile(), ctx, w);
        };
        k.importInto = [](DocumentContext& ctx) {
            if (ctx.ord_op == "FATT. ACC.") {
                pr46_clonaz(ctx);
            } else {
                // Set before the wizard starts, as it receives only ctx: "ORDINE    " gives true,
                // while "PREV./PROF" or the blank entry gives false.
                ctx.IsOrdine = ctx.ord_op == "ORDINE    ";
                pr46_importaz(ctx);
            }
        };
        k.fulfil = [](DocumentContext& ctx, bool apply) { return pr46_ord(ctx, apply); };
        k.headerFields = headerFields;
        k.beforeRead = [](DocumentContext& ctx, get::GetList& list) {
            ctx.old_dat_fat = base::Date();  // the date is checked against the year only
            // The rule's result is dropped, so a customer that fails it does not keep the document
            // from being opened.
            pr46_T_valid(ctx, "cli", &list);
            PR46_tot(ctx);
        };
        // The routines are bound by name as text, so renaming one means changing it here as well;
        // the compiler will not notice a mismatch.
        k.bindings = {{event::K_F4, "prcomm_F4CliArt"}, {event::K_CTRL_F4, "pr46_viscad"}, {event::K_F6, "prcomm_R_F6"}};
        k.lockRelated = lockRelated;
        // Table and type must agree with accompanyingSchedule(), which pr46_sca uses to write the
        // due rows; otherwise the screen would look for them under another type.
        k.scheduleTable = "Q_SCARIG";
        k.scheduleTipodoc = "FC";
        k.deleteOrder = {"Q_MOVIVA", "Q_IVA", "Q_RIFFAC"};
        k.post = post;
        return k;
    }();
    return kind;
}

} // namespace

// Hands out the very object pr46 runs on, so recovery and normal use share the same hooks and
// delete set.
const documents::ScreenKind& accompanyingScreenKind() { return accompanyingScreen(); }

bool pr46(documents::DocumentContext& ctx) { return documents::runDocumentScreen(accompanyingScreen(), ctx); }

bool pr46_menu() {
    // A fresh context for each run from the menu, so no key or date carries over from an earlier
    // one; callers with a prepared context use pr46 directly.
    documents::DocumentContext ctx;
    ctx.fbflg = true;
    ctx.sfflg = true;
    return pr46(ctx);
}

} // namespace sales
