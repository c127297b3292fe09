// The imports of transport documents into an invoice (importDocument,
// importPartyDocuments).
#include <optional>
#include <vector>

#include "documents/context.hpp"
#include "documents/header_rules.hpp"
#include "documents/document_screen.hpp"
#include "documents/numbering.hpp"
#include "documents/own_locks.hpp"
#include "documents/schedule.hpp"
#include "documents/stock_poster.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "sales/ddt_invoicing.hpp"
#include "sales/pr41_new.hpp"
#include "accounting/invoice_journal.hpp"
#include "sales/pr45.hpp"
#include "sales/profiles.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;

constexpr std::string_view kTitle = "Fatturazione da Bolle";
constexpr double kRowLimit = 997;

std::string text(const table::WorkArea& w, const char* field) { return w.fieldGet(field).text(); }

table::WorkArea* area(const char* alias) {
    if (!ui::GSelect(alias)) return nullptr;
    table::WorkArea* w = table::current();
    w->setOrder(1);
    return w;
}

documents::DocumentContext contextOf(const DdtImport& inv) {
    documents::DocumentContext ctx;
    ctx.profile = &invoiceProfile();
    ctx.company = documents::loadCompanySwitches();
    ctx.fbflg = false;
    ctx.annofat = base::Padr(inv.annofat, 4);
    ctx.num_fat = base::Padr(inv.num_fat, 6);
    return ctx;
}

// What a new header takes from the party (defaults when it is missing).
struct Party {
    bool found = false;
    Value cod_pag{std::string()}, banca{std::string()}, cod_age{std::string()}, ese{std::string("N")};
    Value ese1{std::string()}, ese2{std::string()}, ese3{std::string()};
    double speseba = 0;
    std::string spese = "N";

    static Party of(const std::string& key) {
        Party p;
        const table::KeepArea keep;
        table::WorkArea* c = area("Q_CLIENT");
        if (!c || !c->seek(Value(key), false)) return p;
        p.found = true;
        p.cod_pag = c->fieldGet("COD_PAG");
        p.banca = c->fieldGet("BANCA");
        p.cod_age = c->fieldGet("COD_AGE");
        p.ese = c->fieldGet("ESE");
        p.ese1 = c->fieldGet("ESE1");
        p.ese2 = c->fieldGet("ESE2");
        p.ese3 = c->fieldGet("ESE3");
        p.speseba = c->fieldGet("SPESEBA").number();
        p.spese = base::Trim(text(*c, "SPESE")) == "S" ? "S" : "N";
        return p;
    }
};

// The header fields both imports take from the document and its party: the
// party's block as the invoice form's lookup copies it (charges and their
// accounts included), then what the document sets.
void fillCommon(table::WorkArea& h, const table::WorkArea& b, const Party& p, base::Date dat_fat) {
    h.fieldPut("DAT_FAT", Value(dat_fat));
    h.fieldPut("TIPO", b.fieldGet("TIPO"));
    h.fieldPut("CODICE", b.fieldGet("CODICE"));
    if (p.found) documents::copyCustomerBlock(h, text(b, "TIPO") + text(b, "CODICE"));
    h.fieldPut("RAG_SOC", b.fieldGet("RAG_SOC"));
    h.fieldPut("COD_PAG", p.cod_pag);
    h.fieldPut("BANAPPO", p.banca);
    h.fieldPut("COD_VEN", b.fieldGet("COD_VEN"));
    h.fieldPut("COD_VAL", b.fieldGet("COD_VAL"));
    h.fieldPut("TRASPOR", b.fieldGet("CAUSALE"));
    const std::string agent = text(b, "COD_AGE");
    h.fieldPut("COD_AGE", !p.found ? Value(std::string()) : base::Trim(agent).empty() ? p.cod_age : Value(agent));
    h.fieldPut("MAGASN", Value(std::string("N")));
    h.fieldPut("ESE", p.ese);
    h.fieldPut("ESE1", p.ese1);
    h.fieldPut("ESE2", p.ese2);
    h.fieldPut("ESE3", p.ese3);
}

// The invoice's header: appended with `fill` when it is missing. The import
// is recorded as a save of the invoice before its first write (see pr45.hpp):
// a header it creates gets its number only after that record, which names
// the header's record. False when it could not be appended or recorded.
bool ensureHeader(documents::DocumentContext& ctx, const std::function<void(table::WorkArea&)>& fill,
                  documents::SaveIntent* intent, bool* created = nullptr) {
    table::WorkArea* h = area("Q_FATTUR");
    if (!h) return false;
    if (h->seek(Value(ctx.key()), false)) {
        if (created) *created = false;
        if (!intent || intent->active() || intent->begin(invoiceScreenKind(), ctx, documents::SaveStep::Edit)) return true;
        documents::tellNoRecord(std::string(kTitle));
        return false;
    }
    if (created) *created = true;
    const auto record = [&](table::WorkArea& w) {
        return intent->begin(invoiceScreenKind(), ctx, documents::SaveStep::Import, w.recNo());
    };
    return documents::appendHeader(invoiceProfile(), ctx, documents::NumberOrigin::Typed, fill,
                                   intent ? std::function<bool(table::WorkArea&)>(record) : nullptr) ==
           documents::NewHeader::Appended;
}

struct RowRules {
    bool raiseOnMerge;      // a merged row takes a row number all the same
    bool skipZeroArticles;  // an article row of quantity 0 is not copied
};

// The rows of document `ref` after the invoice's rows. False when the row
// limit stopped them (the user was told).
bool importRows(const documents::DocumentContext& ctx, const DdtRef& ref, const DdtImport& opt, RowRules rules) {
    std::vector<DdtRow> rows;
    if (table::WorkArea* r = area("Q_RIBOLL")) {
        const Value key(ref.annobol + ref.num_bol);
        r->setScope(key, key);
        for (r->goTop(); !r->eof(); r->skip(1)) rows.push_back(DdtRow::read(*r));
        r->setScope(std::nullopt, std::nullopt);
    }
    bool commented = false;
    for (const DdtRow& row : rows) {
        table::WorkArea* f = area("Q_RIFATT");
        if (!f) return true;
        f->setScope(Value(ctx.key()), Value(ctx.key()));
        double item = 0;
        std::optional<std::uint32_t> target;
        for (f->goTop(); !f->eof(); f->skip(1)) {
            item = f->fieldGet("ITEM").number();
            if (opt.raggr && !target && row.mergesInto(*f)) target = f->recNo();
        }
        bool merged = false;
        if (target) {
            f->goTo(*target);
            if (ui::NetFunz("RLOCK")) {
                f->fieldPut("QUANTIT", f->fieldGet("QUANTIT").number() + row.quantit);
                f->unlock(*target);
                merged = true;
            }
        }
        f->setScope(std::nullopt, std::nullopt);
        if (!opt.raggr && !commented) {
            appendCommentRow(ctx, ++item, std::string(13, '-'), "DDT N." + ref.num_bol + " Del " + base::Dtoc(ref.dat_bol));
            commented = true;
        }
        if (!merged || rules.raiseOnMerge) ++item;
        const bool article = row.tiporeg == "A";
        if (!merged && (article || opt.fattc) && !(rules.skipZeroArticles && article && row.quantit == 0))
            appendCopiedRow(ctx, item, row);
        if (item > kRowLimit) {
            ui::Msg(kTitle,
                    "IMPORTAZIONE BOLLE INTERROTTA.;I documenti selezionati creano una fattura;con un numero di righe "
                    "superiore al consentito.;;Verificare la fattura appena creata e;modificare i parametri di "
                    "importazione.",
                    "K", "!");
            return false;
        }
    }
    return true;
}

DdtRef refOf(const table::WorkArea& b) {
    return {text(b, "ANNOBOL"), text(b, "NUM_BOL"), b.fieldGet("DAT_BOL").date()};
}

// An existing invoice of the key goes with everything it carries (rows, due
// rows, links, movements, journal entries, its own and its payments'), whole
// or nothing: every record is locked first, and when one is held elsewhere,
// or a due row of it was paid or presented to the bank (scheduleStays),
// nothing is deleted, the user is told, and the result is false.
bool replaceInvoice(const documents::DocumentContext& ctx) {
    table::WorkArea* h = area("Q_FATTUR");
    const std::string key = ctx.key();
    if (!h || !h->seek(Value(key), false)) return true;
    const std::uint32_t rec = h->recNo();
    const bool heldBefore = documents::holdsLock(*h, rec);
    documents::DeleteLocks locks;
    bool ok = heldBefore || ui::NetFunz("RLOCK");
    ok = ok && accounting::lockJournalEntries(locks, key, [](const table::WorkArea&) { return true; });
    ok = ok && locks.lockRange("Q_FATBOL", 1, key, [&](const table::WorkArea& l) {
             return text(l, "ANNOFAT") + text(l, "NUM_FAT") == key;
         });
    ok = ok && locks.lockDocument(invoiceProfile(), ctx, "Q_SCARIG", "FT");
    // Its due rows held: one paid or presented to the bank keeps the invoice (told).
    const bool settled =
        ok && documents::scheduleStays({"Q_SCARIG", ctx.annofat, ctx.num_fat, "FT"}, documents::ScheduleLoss::Delete);
    ok = ok && !settled;
    if (ok) {
        locks.deleteAll({"Q_MOVMAG", "Q_SCARIG", "Q_MOVIVA", "Q_IVA", "Q_FATBOL", "Q_RIFATT"});
        h = area("Q_FATTUR");
        h->goTo(rec);
        h->deleteRecord();
    }
    locks.release();
    if (!heldBefore) area("Q_FATTUR")->unlock(rec);
    if (!ok && !settled)
        ui::Msg(kTitle,
                "La fattura " + base::Trim(ctx.annofat) + "/" + ctx.num_fat +
                    " NON e' stata sostituita:;la fattura o una sua parte e' in uso presso un'altra "
                    "postazione.;;Importazione annullata: la fattura e' rimasta com'era.",
                "K", "!");
    return ok;
}

// The imports write invoices: not at a read-only level (told).
bool readOnly() {
    if (documents::mayChange()) return false;
    ui::Msg(kTitle, "Fatturazione non eseguita:;l'utente ha solo diritti di consultazione.", "K", "!");
    return true;
}

} // namespace

ImportOutcome importDocument(const DdtImport& inv, const std::string& annobol, const std::string& num_bol,
                             documents::SaveIntent* intent) {
    if (readOnly()) return ImportOutcome::Stopped;
    const table::KeepArea keep;
    documents::DocumentContext ctx = contextOf(inv);
    table::WorkArea* b = area("Q_BOLLE");
    if (!b || !b->seek(Value(base::Padr(annobol, 4) + base::Padr(num_bol, 6)), false)) return ImportOutcome::NotFound;
    const DdtRef ref = refOf(*b);
    if (InvoicedDocuments().holds(ref.num_bol, ref.dat_bol)) {
        ui::Msg(kTitle, "Bolla gia' fatturata.", "K", "!");
        return ImportOutcome::Invoiced;
    }
    // An invoice there already keeps its currency: a document in another
    // is refused, not mixed in.
    b = area("Q_BOLLE");
    b->seek(Value(ref.annobol + ref.num_bol), false);
    const std::string currency = documentCurrency(*b);
    if (table::WorkArea* h = area("Q_FATTUR"); h && h->seek(Value(ctx.key()), false)) {
        if (const std::string theirs = documentCurrency(*h); theirs != currency) {
            ui::Msg(kTitle, currencyRefusal(ref, currency, theirs), "K", "!");
            return ImportOutcome::Currency;
        }
    }
    b = area("Q_BOLLE");
    b->seek(Value(ref.annobol + ref.num_bol), false);
    const Party party = Party::of(text(*b, "TIPO") + text(*b, "CODICE"));
    TransportAccount account;
    account.take(*b);
    bool created = false;
    const bool header = ensureHeader(
        ctx,
        [&](table::WorkArea& h) {
            fillCommon(h, *b, party, inv.dat_fat);
            if (!account.code().empty()) h.fieldPut("CODICEST", Value(account.code()));
            h.fieldPut("ANNOORD", b->fieldGet("ANNOORD"));
            h.fieldPut("ORDINE", b->fieldGet("ORDINE"));
            h.fieldPut("DATAOR", b->fieldGet("DATAOR"));
            h.fieldPut("SPESETR", b->fieldGet("SPESETR"));
        },
        intent, &created);
    if (!header) return ImportOutcome::Stopped;
    // The document's transport charge joins the invoice's, in their one
    // currency (the totals convert it at the header's rate).
    if (const double spesetr = b->fieldGet("SPESETR").number(); !created && spesetr != 0 && ui::NetFunz("RLOCK")) {
        table::WorkArea& h = *table::current();
        h.fieldPut("SPESETR", h.fieldGet("SPESETR").number() + spesetr);
    }
    linkDocument(ctx, ref);
    const bool all = importRows(ctx, ref, inv, {true, false});
    if (intent) intent->step(documents::SaveStep::Edit);
    return all ? ImportOutcome::Done : ImportOutcome::RowLimit;
}

ImportOutcome importPartyDocuments(const DdtImport& inv, const PartyDocuments& party, documents::SaveIntent* intent) {
    if (readOnly()) return ImportOutcome::Stopped;
    const table::KeepArea keep;
    documents::DocumentContext ctx = contextOf(inv);
    const std::string tipo = base::Padr(party.tipo, 1), codice = base::Padr(party.codice, 8);
    const InvoicedDocuments invoiced;
    std::vector<std::string> keys;
    bool any = false;
    if (table::WorkArea* b = area("Q_BOLLE")) {
        for (b->goTop(); !b->eof(); b->skip(1)) {
            const base::Date d = b->fieldGet("DAT_BOL").date();
            if (d.empty() || d - party.data1 < 0 || party.data2 - d < 0 || text(*b, "TIPO") != tipo ||
                text(*b, "CODICE") != codice || invoiced.holds(text(*b, "NUM_BOL"), d))
                continue;
            any = true;
            bool invoiceable = true;
            {
                const table::KeepArea k;
                if (table::WorkArea* c = area("Q_CAUVEN"); c && c->seek(b->fieldGet("COD_VEN"), false))
                    invoiceable = base::Trim(text(*c, "FATTUR")) != "N";
            }
            if (invoiceable) keys.push_back(text(*b, "ANNOBOL") + text(*b, "NUM_BOL"));
        }
    }
    if (!any) return ImportOutcome::NotFound;
    if (keys.empty()) return ImportOutcome::NoneInvoiceable;
    // The invoice is in the first document's currency: a document in another
    // is left out, not mixed in, and the clerk is told which.
    {
        std::string currency, refused;
        std::vector<std::string> kept;
        for (const std::string& key : keys) {
            table::WorkArea* b = area("Q_BOLLE");
            if (!b || !b->seek(Value(key), false)) continue;
            const std::string own = documentCurrency(*b);
            if (kept.empty()) currency = own;
            if (own == currency) {
                kept.push_back(key);
                continue;
            }
            refused += (refused.empty() ? "" : ";") + currencyRefusal(refOf(*b), own, currency);
        }
        if (!refused.empty()) ui::Msg(kTitle, refused, "K", "!");
        keys = kept;
    }
    const Party p = Party::of(tipo + codice);
    double totspese = 0;
    TransportAccount account;
    bool first = true;
    for (const std::string& key : keys) {
        table::WorkArea* b = area("Q_BOLLE");
        if (!b || !b->seek(Value(key), false)) continue;
        const DdtRef ref = refOf(*b);
        totspese += b->fieldGet("SPESETR").number();
        if (first) {
            // The invoice of the key goes first, and a new one is built: an
            // import cut short on the way takes back what is left of both.
            table::WorkArea* h = area("Q_FATTUR");
            if (intent && h && h->seek(Value(ctx.key()), false) &&
                !intent->begin(invoiceScreenKind(), ctx, documents::SaveStep::Import)) {
                documents::tellNoRecord(std::string(kTitle));
                return ImportOutcome::Stopped;
            }
            if (!replaceInvoice(ctx)) {
                if (intent) intent->end();
                return ImportOutcome::Stopped;
            }
        }
        b = area("Q_BOLLE");
        b->seek(Value(key), false);
        const bool ownAccount = account.take(*b);
        bool created = false;
        const bool header = ensureHeader(
            ctx,
            [&](table::WorkArea& h) {
                fillCommon(h, *b, p, inv.dat_fat);
                h.fieldPut("TIPO", Value(tipo));
                h.fieldPut("CODICE", Value(codice));
                h.fieldPut("SPESE", Value(std::string(p.spese == "S" || base::Trim(text(*b, "SPESE")) == "S" ? "S" : "N")));
                h.fieldPut("SPESEBA", p.speseba);
                h.fieldPut("SPESETR", totspese);
                if (!account.code().empty()) h.fieldPut("CODICEST", Value(account.code()));
            },
            intent, &created);
        if (!header) return ImportOutcome::Stopped;
        if (!created && ui::NetFunz("RLOCK")) {
            table::current()->fieldPut("SPESETR", totspese);
            if (ownAccount) table::current()->fieldPut("CODICEST", Value(account.code()));
        }
        first = false;
        linkDocument(ctx, ref);
        if (!importRows(ctx, ref, inv, {false, true})) {
            if (intent) intent->step(documents::SaveStep::Edit);
            return ImportOutcome::RowLimit;
        }
    }
    if (intent) intent->step(documents::SaveStep::Edit);
    return ImportOutcome::Done;
}

} // namespace sales
