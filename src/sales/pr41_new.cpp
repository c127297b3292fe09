// The sales-invoice screen: the document screen of documents/ with the
// invoice's key proposal, header layout, delete set and posting sequence.
#include "sales/pr41_new.hpp"

#include "documents/document_screen.hpp"
#include "documents/save_intent.hpp"
#include "documents/header_rules.hpp"
#include "documents/leave_posting.hpp"
#include "documents/numbering.hpp"
#include "documents/profile.hpp"
#include "masters/field_checks.hpp"
#include "documents/schedule.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "ui/cmd_list.hpp"
#include "ui/lookup.hpp"
#include "ui/table_access.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_pag.hpp"
#include "accounting/invoice_journal.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr49s.hpp"
#include "sales/profiles.hpp"

namespace sales {
namespace {

using base::Value;
using documents::DocumentContext;
using documents::HeaderLayout;

// The key form's proposal: the next number of the year of the last invoice on file.
void propose(DocumentContext& ctx) {
    std::string year;
    if (ui::GSelect("Q_FATTUR")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        w.goTop();
        w.goBottom();
        if (!w.eof()) year = table::fieldText(w, "ANNOFAT");
    }
    ctx.annofat = base::Padr(year, 4);
    ctx.num_fat = "999999";
    pr41_num(ctx);
    table::WorkArea* w = table::area("Q_FATTUR");
    ctx.old_dat_fat = w && !w->eof() ? w->fieldGet("DAT_FAT").date() : base::Date();
}

void headerFields(DocumentContext& ctx, get::GetList& list) {
    HeaderLayout h(invoiceProfile(), list);
    const get::GetList* fields = &list;
    auto rule = [&ctx, fields](const char* key) {
        return [&ctx, fields, key](get::Get&) { return pr41_T_valid(ctx, key, fields); };
    };
    auto pick = [](std::vector<std::string> items) {
        return [items](get::Get&) { return ui::CmdList(items); };
    };
    h.at(1, 22, "Anno,Numero", "ANNOFAT", "", true);
    h.kind("false");
    h.next(2, "NUM_FAT");
    h.kind("false");
    if (table::WorkArea* w = table::area("Q_FATTUR"); w && !base::Trim(table::fieldText(*w, "ORD_OP")).empty()) {
        h.at(1, 66, "Creata da", "ORD_OP", "", true);
        h.kind("false");
    }
    h.at(1, 42, "Data", "DAT_FAT", "@K", true);
    h.kind("date", rule("data"));

    h.at(4, 22, "Codice Cliente", "TIPO", "@K!");
    h.next(2, "CODICE", "@K!");
    h.kind("...", rule("cli"));
    h.next(2, "RAG_SOC", "@K");
    h.at(4, h.end() + 10, "Causale", "COD_VEN", "@K!");
    h.kind("...", rule("cau"));
    h.next(2, "TRASPOR", "@K!");

    h.at(6, 22, "Pagamento e Scadenze", "COD_PAG", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_PAG", 35);
    masters::tellWhenNotOnFile(*list.back(), "Pagamento e Scadenze", "Q_TABE02");
    h.at(6, 84, "Valuta", "COD_VAL", "@K!");
    h.kind("...", rule("val"));
    h.at(6, 113, "Esenzioni", "ESE", "!");
    h.kind("list", rule("ese"));

    h.at(8, 22, "Banca di appoggio", "COD_CCP", "@K!");
    h.kind("...", rule("ccp"));
    h.next(3, "BANAPPO", "@K!");
    h.at(8, 84, "Agente ", "COD_AGE", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_AGE", 35);
    masters::tellWhenNotOnFile(*list.back(), "Agente", "Q_AGENTE");

    h.at(10, 22, "Scarico Magazzino/Ordini", "MAGASN", "!");
    h.kind("list", pick({" ", "S", "N"}));
    h.at(10, 38, "Magazzino", "NMAG", "@K!");
    h.kind("...");
    ui::Descriz(list, "DES_MAG", 30);
    masters::tellWhenNotOnFile(*list.back(), "Magazzino", "MAGAZZ");
    h.at(10, 86, "Spese", "SPESE", "!");
    h.kind("list", rule("spe"));
    h.at(10, 99, "Pagato", "PAGATO", "!");
    h.kind("list", pick({" ", "S", "N"}));
    h.at(10, 113, "Anticipo", "ANTICSN", "!");
    h.kind("list", rule("ant"));
}

// The invoice's journal entries (its own and its payments') with their rows,
// and its links to transport documents. An entry that the invoice postings
// did not write belongs to an accompanying invoice of the same number when
// there is one, and stays.
bool lockRelated(DocumentContext& ctx, documents::DeleteLocks& locks) {
    const std::string key = ctx.key();
    const bool sibling = documents::withRecord("Q_FATACC", key, [](table::WorkArea&) {});
    const bool entries = accounting::lockJournalEntries(
        locks, key, [sibling](const table::WorkArea& e) { return !sibling || accounting::postedFromInvoice(e); });
    return entries && locks.lockRange("Q_FATBOL", 1, key, [&](const table::WorkArea& l) {
        return table::fieldText(l, "ANNOFAT") + table::fieldText(l, "NUM_FAT") == key;
    });
}

// The invoice's own postings on leaving: its journal entry, its schedule, or
// for a credit note its stored amounts.
const documents::LeavePostings& invoicePostings() {
    static const documents::LeavePostings p{
        &invoiceProfile(),
        [](DocumentContext& ctx) {
            if (ui::GSelect("Q_RIFATT")) table::current()->goTop();
            // An invoice the journal refuses was told to the clerk and stays
            // without its entry (the check of the books lists it); the save
            // itself is whole. Only a lock given up leaves it to be finished.
            const bool posted = accounting::pr41_pp2(ctx) != accounting::Posting::GivenUp;
            ui::GSelect("Q_FATTUR");
            return posted;
        },
        [](DocumentContext& ctx) { return pr41_sca(ctx); },
        // a credit note: no schedule (postOnLeave drops it and stores its
        // amounts) and no entry of the invoice postings (one it had, saved
        // before with another causal, goes)
        [](DocumentContext& ctx) { return accounting::unpostInvoice(ctx.key()); },
        &invoiceSchedule()};
    return p;
}

// What follows leaving an invoice, in order: stock, orders, journal,
// schedule (documents::postOnLeave), then the payment of a kept invoice
// whose terms are paid at once (TIPOP "D").
bool post(DocumentContext& ctx, const documents::Leaving& l) {
    std::string codPag, codice;
    if (!l.deleted) {
        if (table::WorkArea* w = table::area("Q_FATTUR")) {
            codPag = table::fieldText(*w, "COD_PAG");
            codice = table::fieldText(*w, "CODICE");
        }
    }
    const bool done = documents::postOnLeave(invoicePostings(), ctx, l);
    if (l.deleted || l.deleteRequested || l.key != event::K_PGDN) return done;
    std::string tipop;
    if (ui::GSelect("Q_TABE02") && table::current()->seekIn(1, Value(base::Padr(codPag, 3)), false))
        tipop = table::fieldText(*table::current(), "TIPOP");
    ui::GSelect("Q_FATTUR");
    if (tipop == "D") pr41_pagam(PaymentRequest{true, codice, ctx.annofat, ctx.num_fat});
    return done;
}

const documents::ScreenKind& invoiceScreen() {
    static const documents::ScreenKind kind = [] {
        documents::ScreenKind k;
        k.profile = &invoiceProfile();
        k.title = "Inserimento Fatture";
        k.helpKey = "pr41";
        k.info = "Inserimento Fatture di vendita";
        k.keyLabelEnd = 22;
        k.importColumn = 66;
        k.logName = "FATT. : ";
        k.deleteLog = "Cancellazione FATTURA n. ";
        k.noun = "la fattura";
        k.rowsBrowse = "pr41_righe";
        k.browseTop = 13;
        k.printProgram = "pr43xe";
        k.sources = {"          ", "FATTURA   ", "ORDINE    ", "PREV./PROF"};
        k.propose = propose;
        k.yearValid = [](DocumentContext& ctx) {
            pr41_num(ctx);
            return true;
        };
        k.importWhen = pr41_imp_when;
        k.fillNew = [](DocumentContext& ctx, table::WorkArea& w) {
            documents::fillNewHeader(invoiceProfile(), ctx, w);
        };
        k.importInto = [](DocumentContext& ctx) {
            if (ctx.ord_op == "FATTURA   ") {
                pr41_clonaz(ctx);
            } else {
                ctx.IsOrdine = ctx.ord_op == "ORDINE    ";
                pr41_importaz(ctx);
            }
        };
        k.lookAtOtherMakers = [](const DocumentContext& ctx) { return lookAtConversionOf(ctx.key()); };
        k.fulfil = [](DocumentContext& ctx, bool apply) { return pr41_ord(ctx, apply); };
        k.headerFields = headerFields;
        k.beforeRead = [](DocumentContext& ctx, get::GetList& list) {
            pr41_T_valid(ctx, "cli", &list);
            pr41_T_valid(ctx, "val", &list);
            pr41_tot(ctx);
        };
        k.bindings = {{event::K_F4, "prcomm_F4CliArt"},
                      {event::K_CTRL_F4, "pr41_viscad"},
                      {event::K_F6, "prcomm_R_F6"},
                      {event::K_CTRL_F6, "prcomm_R_CTRLF6"}};
        k.lockRelated = lockRelated;
        k.scheduleTable = "Q_SCARIG";
        k.scheduleTipodoc = "FT";
        k.deleteOrder = {"Q_MOVIVA", "Q_IVA", "Q_FATBOL", "Q_RIFATT"};
        k.post = post;
        return k;
    }();
    return kind;
}

} // namespace

const documents::ScreenKind& invoiceScreenKind() { return invoiceScreen(); }

bool pr41_new(documents::DocumentContext& ctx) { return documents::runDocumentScreen(invoiceScreen(), ctx); }

bool pr41_menu() {
    documents::DocumentContext ctx;
    ctx.fbflg = true;
    ctx.sfflg = true;
    return pr41_new(ctx);
}

} // namespace sales
