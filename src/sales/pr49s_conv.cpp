// The conversion of a till receipt into a sales invoice: one invoice row per
// receipt row, prices taken back to net of VAT, the receipt's only second
// discount (what the rounding leaves) made the invoice row's first. The
// invoice is numbered in the receipt's year in series "0", through the
// invoice numbering; then the receipt goes and the invoice entry completes
// the invoice. The invoice is stored whole as any invoice leaves its entry:
// its IMPORTO and IVA the totals of its rows, its schedule written, its
// goods posted; the cashier may complete it at once or never. It states what
// was paid at the till: marked as made of a receipt, with the takings
// (documents::tillTakings), its rows of each VAT code hold the taxable part
// of what the till took at that code, and its VAT is what is left
// (documents::documentAmounts), so its total and its due rows are the
// takings to the cent.
//
// All or nothing: the receipt's rows are locked first, the conversion is
// recorded (an intent file of program "pr49s_conv") before the invoice is
// numbered, the header and rows of the invoice stay locked until all are
// written, and a step that fails takes back what was written before it. The
// record lists, before each write, the invoice's header and each of its rows
// with the bytes written there, and once the invoice is whole says so before
// the receipt's rows go: the next start (or the next conversion, or the
// invoice screen opening that invoice) takes back an invoice left without all
// its rows or its totals, removing only what still holds what the conversion
// wrote, and finishes a conversion cut after that (the receipt's rows it was
// made of gone, both stocks posted, the schedule written).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/numbering.hpp"
#include "documents/save_intent.hpp"
#include "documents/stock_poster.hpp"
#include "documents/totals.hpp"
#include "masters/company.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_new.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/pr49s.hpp"
#include "sales/pr49s_rows.hpp"
#include "sales/profiles.hpp"
#include "shell/log_add.hpp"
#include "stock/movement.hpp"
#include "shell/look_again.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;

constexpr const char* kFailTitle = "Conversione in fattura";
constexpr const char* kConversionProgram = "pr49s_conv";

// One entry of the conversion list.
struct Entry {
    std::string cod_art, descriz, unimis, cod_iva, des_agg, descri2;
    double quantit = 0, prezzo = 0, sconto = 0, sconto1 = 0;
    double incasso = 0;  // what the till took for the row
};

Entry entryOf(const table::WorkArea& s) {
    Entry e;
    e.cod_art = s.fieldGet("COD_ART").text();
    e.descriz = s.fieldGet("DESCRIZ").text();
    e.unimis = s.fieldGet("UNIMIS").text();
    e.quantit = s.fieldGet("QUANTIT").number();
    e.cod_iva = s.fieldGet("COD_IVA").text();
    // As the row's price field keeps it, to 4 decimals.
    e.prezzo = base::Round(s.fieldGet("PREZZO").number() / (1 + vatRate(e.cod_iva) / 100), 4);
    e.incasso = s.fieldGet("INCASSO").number();
    e.des_agg = s.fieldGet("DES_AGG").text();
    e.descri2 = s.fieldGet("DESCRI2").text();
    const double sc = s.fieldGet("SCONTO").number(), sc1 = s.fieldGet("SCONTO1").number();
    const bool onlySecond = sc == 0 && sc1 > 0;
    e.sconto = onlySecond ? sc1 : sc;
    e.sconto1 = onlySecond ? 0 : sc1;
    return e;
}

// The row as the invoice's totals read it.
documents::TotalsRow totalsRow(const Entry& e) {
    documents::TotalsRow r;
    r.quantit = e.quantit;
    r.prezzo = e.prezzo;
    r.sconto = e.sconto;
    r.sconto1 = e.sconto1;
    r.cambio = 1;
    r.cod_iva = base::Padr(e.cod_iva, 3);
    return r;
}
double amountOf(const Entry& e) { return documents::rowAmount(documents::kDocumentAmounts, totalsRow(e)); }

// Moves the net price of `e`, a ten-thousandth at a time, until its amount is
// `wanted`; false (the price as it was) when no price within reach gives it.
bool priceFor(Entry& e, double wanted) {
    const double was = e.prezzo, from = amountOf(e);
    const std::int64_t goal = documents::cents(wanted);
    if (goal == documents::cents(from)) return true;
    // The amount grows with the price for a sale, falls for a return.
    const double q = e.quantit == 0 ? 1 : e.quantit;
    const double step = (goal > documents::cents(from)) == (q > 0) ? 0.0001 : -0.0001;
    for (int k = 1; k <= 100000; ++k) {
        e.prezzo = base::Round(was + k * step, 4);
        const std::int64_t now = documents::cents(amountOf(e));
        if (now == goal) return true;
        if ((goal - now) * (goal - documents::cents(from)) < 0) break;  // gone past it
    }
    e.prezzo = was;
    return false;
}

// The rows of each VAT code made to hold the taxable part of what the till
// took at that code (documents::taxableOfTakings): the price of one of them,
// the one of the smallest quantity that can reach it, moved by what the
// rounding of the net prices and discounts (and a rounding of the receipt's
// total, which its rows' takings carry) left. The invoice's VAT of the code
// is then, within the tolerance of the electronic invoice, what the till
// took less that taxable, and the invoice's total what was paid. Returns
// what the till took in all.
double holdTakings(std::vector<Entry>& entries) {
    std::vector<std::string> codes;
    double paid = 0;
    for (const Entry& e : entries) {
        paid += e.incasso;
        if (std::find(codes.begin(), codes.end(), e.cod_iva) == codes.end()) codes.push_back(e.cod_iva);
    }
    for (const std::string& code : codes) {
        double gross = 0, taxable = 0;
        std::vector<Entry*> rows;
        for (Entry& e : entries)
            if (e.cod_iva == code) {
                gross += e.incasso;
                taxable += amountOf(e);
                rows.push_back(&e);
            }
        const double off = documents::taxableOfTakings(documents::toCent(gross), vatRate(code)) - documents::toCent(taxable);
        if (documents::cents(off) == 0) continue;
        std::stable_sort(rows.begin(), rows.end(), [](const Entry* a, const Entry* b) {
            return std::abs(a->quantit == 0 ? 1 : a->quantit) < std::abs(b->quantit == 0 ? 1 : b->quantit);
        });
        for (Entry* e : rows)
            if (priceFor(*e, documents::toCent(amountOf(*e) + off))) break;
    }
    return documents::toCent(paid);
}

void fillRow(table::WorkArea& w, const documents::DocumentContext& inv, int item, const Entry& e) {
    w.fieldPut("ANNOFAT", Value(inv.annofat));
    w.fieldPut("NUM_FAT", Value(inv.num_fat));
    w.fieldPut("ITEM", item);
    w.fieldPut("TIPOREG", Value(std::string("A")));
    w.fieldPut("COD_ART", Value(e.cod_art));
    w.fieldPut("DESCRIZ", Value(e.descriz));
    w.fieldPut("UNIMIS", Value(e.unimis));
    w.fieldPut("QUANTIT", e.quantit);
    w.fieldPut("PREZZO", e.prezzo);
    w.fieldPut("COD_IVA", Value(e.cod_iva));
    w.fieldPut("SCONTO", e.sconto);
    w.fieldPut("SCONTO1", e.sconto1);
    w.fieldPut("DES_AGG", Value(e.des_agg));
    w.fieldPut("DESCRI2", Value(e.descri2));
    w.fieldPut("CAMBIO", 1.0);
}

std::string fieldOf(const char* table, const std::string& key, const char* field) {
    const table::KeepArea keep;
    std::string v;
    if (ui::GSelect(table)) {
        table::WorkArea& w = *table::current();
        if (w.seekIn(1, Value(key), false)) v = w.fieldGet(field).text();
    }
    return v;
}

// Takes back an invoice whose rows could not all be written: its rows and
// header, all still locked by this workstation, are deleted.
void dropInvoice(std::uint32_t header, const std::vector<std::uint32_t>& rows) {
    if (ui::GSelect("Q_RIFATT")) {
        table::WorkArea& w = *table::current();
        for (std::uint32_t rec : rows) {
            w.goTo(rec);
            w.deleteRecord();
        }
        w.goTop();
        w.unlock();
    }
    if (ui::GSelect("Q_FATTUR")) {
        table::WorkArea& w = *table::current();
        w.goTo(header);
        w.deleteRecord();
        w.goTop();
        w.unlock();
    }
}

// Q_RIFATT current on the rows of `inv` (order 1, scoped to its key, on its
// first row), its order and scope as they were remembered by `keep`. False
// when the table cannot be opened.
bool selectInvoiceRows(table::KeepArea& keep, const documents::DocumentContext& inv) {
    if (!ui::GSelect("Q_RIFATT")) return false;
    table::WorkArea& rows = *table::current();
    keep.order(rows);
    rows.setOrder(1);
    rows.setScope(Value(inv.key()), Value(inv.key()));
    rows.goTop();
    return true;
}

// What follows the whole invoice once the receipt's rows are gone: the goods
// leave the stock once (the receipt's movements go, the invoice's are
// posted) when the company keeps a warehouse, and the invoice's schedule is
// written unless its causal is that of a credit note. False when a posting
// was given up (the user was told).
bool postConversion(const std::string& receiptKey, const documents::DocumentContext& inv) {
    table::KeepArea keep;
    bool ok = !inv.company.postsStock() || postReceiptStock(receiptKey, inv.company);
    if (!selectInvoiceRows(keep, inv)) return false;
    if (inv.company.postsStock()) ok = documents::postDocumentStock(invoiceProfile(), inv) && ok;
    if (base::Trim(fieldOf("Q_FATTUR", inv.key(), "COD_VEN")) != "NC") ok = pr41_sca(inv) && ok;
    return ok;
}

// Deletes the records `recs` of `w`, each locked first (false, with none
// deleted, when a lock is refused).
bool lockAndDelete(table::WorkArea& w, const std::vector<std::uint32_t>& recs) {
    for (std::uint32_t rec : recs)
        if (!w.rlock(rec)) {
            w.unlock();
            return false;
        }
    for (std::uint32_t rec : recs) {
        w.goTo(rec);
        w.deleteRecord();
    }
    w.commit();
    w.unlock();
    return true;
}

// Deletes the records of `alias` whose key on tag 1 is `key` (each locked
// first; false, with none deleted, when a lock is refused). Given `only`,
// those among them alone: the others stay, named in `later`.
bool deleteKeyed(const char* alias, const std::string& key, const char* year, const char* number,
                 const std::vector<std::uint32_t>* only = nullptr, shell::LaterChanges* later = nullptr) {
    if (!ui::GSelect(alias)) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    std::vector<std::uint32_t> recs;
    for (w.seek(Value(key), true); !w.eof() && w.fieldGet(year).text() + w.fieldGet(number).text() == key; w.skip(1)) {
        if (only && std::find(only->begin(), only->end(), w.recNo()) == only->end()) {
            if (later) later->add(w.alias(), w.recNo());
            continue;
        }
        recs.push_back(w.recNo());
    }
    return lockAndDelete(w, recs);
}

// Whether record `rec` of `w` stands undeleted holding `image`, the bytes
// this conversion wrote there (its delete flag aside).
bool holdsImage(table::WorkArea& w, std::uint32_t rec, const std::string& image) {
    if (rec < 1 || rec > w.recCount() || image.empty()) return false;
    w.goTo(rec);
    const std::string_view now = w.record().bytes();
    return !w.deleted() && now.size() == image.size() && now.substr(1) == std::string_view(image).substr(1);
}

// Whether the current record of `w` carries the key `key` (year and number fields).
bool keyed(const table::WorkArea& w, const char* year, const char* number, const std::string& key) {
    return !w.deleted() && w.fieldGet(year).text() + w.fieldGet(number).text() == key;
}

// What a conversion's record says it wrote of its invoice.
struct Written {
    std::string receipt, invoice;
    std::vector<std::string> headerImages;  // each listed before its write: the header holds one of them
    std::uint32_t header = 0;
    bool whole = false, imaged = false;  // imaged: the record lists what it wrote (else: one of the release before)
    std::vector<std::uint32_t> converted;                         // the receipt's rows
    std::vector<std::pair<std::uint32_t, std::string>> rows;      // the invoice's rows and their bytes
};

Written writtenOf(const documents::IntentLines& lines) {
    Written w;
    for (const auto& [name, value] : lines) {
        if (name == "SCONTRINO") w.receipt = value;
        else if (name == "FATTURA") w.invoice = value;
        else if (name == "TESTATA") w.header = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "IMMAGINE") w.headerImages.push_back(value), w.imaged = true;
        else if (name == "COMPLETA") w.whole = true;
        else if (name == "RIGA") w.converted.push_back(static_cast<std::uint32_t>(base::Val(value)));
        else if (name == "RIGAFAT") {
            const std::vector<std::string> parts = shell::partsOf(value, '|');
            const std::size_t bar = value.find('|');
            w.rows.emplace_back(static_cast<std::uint32_t>(base::Val(parts[0])),
                                bar == std::string::npos ? std::string() : value.substr(bar + 1));
            w.imaged = true;
        }
    }
    return w;
}

// Whether anything but this conversion wrote on invoice `key`: a row of its
// key the record does not list or that changed since, its stock movements or
// its due rows (which a save posts). A record of the release before lists no
// rows: each of the key counts as its.
bool savedSince(const Written& c, const std::string& shown, shell::LaterChanges& later) {
    const table::KeepArea keep;
    bool since = false;
    if (ui::GSelect("Q_RIFATT")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        for (w.seek(Value(c.invoice), true); !w.eof() && keyed(w, "ANNOFAT", "NUM_FAT", c.invoice); w.skip(1)) {
            const auto listed = std::find_if(c.rows.begin(), c.rows.end(), [&](const auto& r) { return r.first == w.recNo(); });
            const std::uint32_t rec = w.recNo();
            const bool ours = !c.imaged || (listed != c.rows.end() && holdsImage(w, rec, listed->second));
            w.goTo(rec);
            if (!ours) {
                since = true;
                later.add(w.alias(), rec);
            }
        }
    }
    // Its movements (year, kind "4", number on the document tag) and its due rows.
    if (ui::GSelect("Q_MOVMAG")) {
        table::WorkArea& w = *table::current();
        const int order = w.order();
        w.setOrder(stock::kMovByDocument);
        const std::string key = c.invoice.substr(0, 4) + "4" + c.invoice.substr(4);
        if (w.seek(Value(key), true) && w.fieldGet("ANNOMAG").text() + w.fieldGet("ZZ").text() + w.fieldGet("NUM_BOL").text() == key) {
            since = true;
            later.add("i movimenti di magazzino della fattura " + shown);
        }
        w.setOrder(order);
    }
    if (ui::GSelect("Q_SCARIG")) {
        table::WorkArea& w = *table::current();
        const int order = w.order();
        w.setOrder(1);
        for (w.seek(Value(c.invoice), true); !w.eof() && keyed(w, "ANNOFAT", "NUM_FAT", c.invoice); w.skip(1))
            if (w.fieldGet("TIPODOC").text() == "FT") {
                since = true;
                later.add("le scadenze della fattura " + shown);
                break;
            }
        w.setOrder(order);
    }
    return since;
}

// Deletes the records `recs` of `alias`, each locked first (false, with none
// deleted, when a lock is refused).
bool deleteRecords(const char* alias, const std::vector<std::uint32_t>& recs) {
    if (recs.empty()) return true;
    if (!ui::GSelect(alias)) return false;
    table::WorkArea& w = *table::current();
    return lockAndDelete(w, recs);
}

// An invoice not yet whole taken back: of its rows and header those alone
// that still hold what the conversion wrote (listed in its record before each
// write, so a header a power cut lost leaves no row standing); an invoice
// that a save wrote on since (a row of its own, a row changed, its movements
// or due rows) stays whole, named, and so does the receipt.
bool takeBackInvoice(const Written& c, bool tell) {
    const std::string shown = c.receipt.substr(0, 4) + "/" + c.receipt.substr(4),
                      made = c.invoice.substr(0, 4) + "/" + c.invoice.substr(4);
    if (!ui::GSelect("Q_FATTUR") || !ui::GSelect("Q_RIFATT")) return false;
    table::WorkArea& h = *table::area("Q_FATTUR");
    const bool headerOurs = c.imaged ? std::any_of(c.headerImages.begin(), c.headerImages.end(),
                                                   [&](const std::string& i) { return holdsImage(h, c.header, i); })
                                     : c.header >= 1 && c.header <= h.recCount() &&
                                           (h.goTo(c.header), keyed(h, "ANNOFAT", "NUM_FAT", c.invoice));
    const bool headerKeyed = c.header >= 1 && c.header <= h.recCount() &&
                             (h.goTo(c.header), keyed(h, "ANNOFAT", "NUM_FAT", c.invoice));
    shell::LaterChanges later;
    if ((headerKeyed && !headerOurs) || (headerKeyed && savedSince(c, made, later))) {
        if (tell)
            ui::Msg("Ripristino", "La conversione dello scontrino " + shown + " era incompleta:;la fattura " + made +
                                      " e' stata salvata dopo ed e' rimasta com'era,;lo scontrino anche." + later.told(),
                    "K", "!");
        return true;
    }
    std::vector<std::uint32_t> rows;
    table::WorkArea& r = *table::area("Q_RIFATT");
    if (c.imaged) {
        for (const auto& [rec, image] : c.rows)
            if (holdsImage(r, rec, image)) rows.push_back(rec);
    } else if (headerOurs) {
        r.setOrder(1);
        for (r.seek(Value(c.invoice), true); !r.eof() && keyed(r, "ANNOFAT", "NUM_FAT", c.invoice); r.skip(1))
            rows.push_back(r.recNo());
    }
    if (headerOurs && !h.rlock(c.header)) return false;
    if (!deleteRecords("Q_RIFATT", rows)) {
        if (headerOurs) h.unlock(c.header);
        return false;
    }
    if (headerOurs) {
        h.goTo(c.header);
        h.deleteRecord();
        h.commit();
        h.unlock(c.header);
    }
    if (tell && (headerOurs || !rows.empty()))
        ui::Msg("Ripristino", "La conversione dello scontrino " + shown + " era incompleta:;la fattura " + made +
                                  " e' stata tolta, lo scontrino e' rimasto com'era.", "K", "!");
    return true;
}

// A conversion a kill cut short, from its record: one whose invoice is not
// yet whole is taken back (takeBackInvoice) and the receipt stays; one whole
// (its invoice on the record named) has the receipt's rows it was made of
// removed and both stocks posted. A row the receipt took after the kill was
// never invoiced: it stays, named (a record of the release before, without
// its rows, removes every row of the receipt).
bool finishConversion(const documents::IntentLines& lines, const std::string&, bool tell) {
    const table::KeepArea keep;
    const Written c = writtenOf(lines);
    if (c.invoice.size() != 10 || c.receipt.size() != 10) return true;
    if (!c.whole) return takeBackInvoice(c, tell);
    if (!ui::GSelect("Q_FATTUR")) return true;
    table::WorkArea& h = *table::current();
    if (c.header < 1 || c.header > h.recCount()) return true;
    h.goTo(c.header);
    if (!keyed(h, "ANNOFAT", "NUM_FAT", c.invoice)) return true;
    const std::string shown = c.receipt.substr(0, 4) + "/" + c.receipt.substr(4),
                      made = c.invoice.substr(0, 4) + "/" + c.invoice.substr(4);
    shell::LaterChanges later;
    if (!deleteKeyed("SCONTRI", c.receipt, "ANNOSCO", "NUM_SCO", c.converted.empty() ? nullptr : &c.converted, &later))
        return false;
    documents::DocumentContext inv;
    inv.profile = &invoiceProfile();
    inv.company = documents::loadCompanySwitches();
    inv.annofat = c.invoice.substr(0, 4);
    inv.num_fat = c.invoice.substr(4);
    if (!postConversion(c.receipt, inv)) return false;
    if (tell)
        ui::Msg("Ripristino", "Conversione scontrino " + shown + " in fattura " + made +
                                  ";completata dopo un'interruzione." + later.told(), "K", "!");
    return true;
}

// The invoice entry, to complete the new invoice: without fbflg its key form
// proposes the year's last invoice.
void enterInvoice() {
    documents::DocumentContext ctx;
    ctx.fbflg = false;
    ctx.sfflg = true;
    pr41_new(ctx);
}

} // namespace

void registerConversionRecovery() {
    documents::registerIntentRecovery(kConversionProgram,
                                      {shell::textLine("SCONTRINO", 10).needed(), shell::recordLine("RIGA"),
                                       shell::textLine("FATTURA", 10), shell::recordLine("TESTATA"),
                                       shell::imageLine("IMMAGINE"),
                                       shell::partsLine("RIGAFAT", '|', {shell::recordLine("record"), shell::imageLine("immagine")}),
                                       shell::choiceLine("COMPLETA", {"S"})},
                                      finishConversion);
}

int lookAtConversionOf(const std::string& invoiceKey) {
    return shell::lookAgainAfterLocks(kConversionProgram, [&invoiceKey](const documents::IntentLines& l) {
        return shell::lineOf(l, "FATTURA") == invoiceKey;
    });
}

bool convertReceipt(TillReceipt& r, bool* failed) {
    if (failed) *failed = false;
    event::ClearTypeahead();
    if (ui::Msg("Conversione", "Vuoi convertire questo scontrino in fattura?;(lo scontrino verra' cancellato)", "SN",
                "!", 2) != "S")
        return false;
    auto fail = [failed](const std::string& text) {
        ui::Msg(kFailTitle, text, "K", "X");
        if (failed) *failed = true;
        return false;
    };

    table::WorkArea& s = receipts();
    s.goTop();
    if (s.eof()) return fail("Scontrino vuoto!");
    for (; !s.eof(); s.skip(1))
        if (!ui::NetFunz("RLOCK")) return fail("Scontrino bloccato.");
    // A conversion another workstation left half-way is taken back or
    // finished under these locks, before the rows are read and the invoice
    // numbered: one of this receipt finished, the receipt is gone and is
    // converted once; an invoice taken back leaves its number to this one.
    shell::lookAgainAfterLocks(kConversionProgram);
    receipts();
    const auto thisReceipt = [&r](const documents::IntentLines& l) { return shell::lineOf(l, "SCONTRINO") == r.typedKey(); };
    if (shell::intentLeft(kConversionProgram, thisReceipt)) {
        // Its recovery waits for a table held elsewhere: this receipt may
        // already be an invoice.
        s.unlock();
        s.goTop();
        return fail("Conversione non eseguita: una conversione interrotta;dello scontrino non si e' potuta "
                    "completare ne' annullare.;;Lo scontrino e' rimasto com'era, riprovare piu' tardi.");
    }
    s.goTop();
    if (s.eof()) return fail("Scontrino vuoto!");
    const std::string customer = s.fieldGet("CODICE").text();
    std::vector<Entry> entries;
    std::vector<std::uint32_t> receiptRows;
    for (; !s.eof(); s.skip(1)) {
        receiptRows.push_back(s.recNo());
        entries.push_back(entryOf(s));
    }
    const double paid = holdTakings(entries);
    const std::string ragSoc = fieldOf("Q_CLIENT", "C" + base::Padr(customer, 8), "RAG_SOC");
    const masters::Company company = masters::company();
    const std::string desVen = fieldOf("Q_CAUVEN", base::Padr(company.cod_ven, 2), "DES_VEN");

    documents::DocumentContext inv;
    inv.profile = &invoiceProfile();
    inv.company = documents::loadCompanySwitches();
    inv.company.serieft = "0";
    inv.fbflg = true;
    inv.annofat = r.year();
    inv.num_fat = std::string(6, ' ');
    pr41_num(inv);

    const bool stock = inv.company.postsStock();
    // The receipt and the rows it is made of: those alone go once the invoice is whole.
    documents::IntentLines record{{"SCONTRINO", r.typedKey()}};
    for (std::uint32_t rec : receiptRows) record.emplace_back("RIGA", std::to_string(rec));
    documents::SaveIntent intent;
    if (!intent.begin(kConversionProgram, record)) {
        receipts();
        return fail("Impossibile registrare la conversione nella cartella dei dati.;Lo scontrino e' rimasto com'era.");
    }
    const documents::NewHeader got =
        documents::appendHeader(invoiceProfile(), inv, documents::NumberOrigin::Proposed, [&](table::WorkArea& h) {
            documents::fillNewHeader(invoiceProfile(), inv, h);
            h.fieldPut("TIPO", Value(std::string("C")));
            h.fieldPut("CODICE", Value(customer));
            h.fieldPut("RAG_SOC", Value(ragSoc));
            h.fieldPut("COD_VEN", Value(company.cod_ven));
            h.fieldPut("TRASPOR", Value(desVen));
            h.fieldPut("MAGASN", Value(std::string(stock ? "S" : " ")));
            h.fieldPut("NMAG", Value(stock ? inv.company.nmag : std::string("  ")));
            // What the till took: the invoice states it (documents::tillTakings).
            h.fieldPut("ORD_OP", Value(std::string(documents::kFromTillReceipt)));
            h.fieldPut("SPESEBO", paid);
            // Named, with the bytes it is stored with, before its key is
            // stored, under the numbering lock.
            record.emplace_back("FATTURA", inv.key());
            record.emplace_back("TESTATA", std::to_string(h.recNo()));
            record.emplace_back("IMMAGINE", std::string(h.record().bytes()));
            intent.lines(record);
        });
    if (got != documents::NewHeader::Appended) {
        intent.end();
        receipts();
        return fail("Database fatture bloccato.");
    }
    const std::uint32_t header = table::current()->recNo();

    std::vector<std::uint32_t> invoiceRows;
    ui::GSelect("Q_RIFATT");
    table::WorkArea& rows = *table::current();
    rows.setOrder(1);
    int item = 0;
    for (const Entry& e : entries) {
        if (!ui::NetFunz("APPEND BLANK")) {
            dropInvoice(header, invoiceRows);
            intent.end();
            receipts();
            return fail("Database RIGHE fattura bloccato.;la fattura non e' stata creata, lo scontrino e' rimasto "
                        "com'era.");
        }
        invoiceRows.push_back(rows.recNo());
        fillRow(rows, inv, ++item, e);
        // Listed with its bytes before they are stored (the blank an append
        // left the start's sweep removes).
        record.emplace_back("RIGAFAT", std::to_string(rows.recNo()) + "|" + std::string(rows.record().bytes()));
        intent.lines(record);
    }
    rows.commit();
    {
        // Its amounts, as the invoice entry stores them, from its rows.
        table::KeepArea keep;
        selectInvoiceRows(keep, inv);
        ui::GSelect("Q_FATTUR");
        table::current()->goTo(header);
        documents::prcomm_totfatt();
        record.emplace_back("IMMAGINE", std::string(table::current()->record().bytes()));
        intent.lines(record);
        table::current()->commit();
    }
    // The invoice is whole: from here on the conversion is finished, never taken back.
    record.emplace_back("COMPLETA", "S");
    intent.lines(record);
    rows.goTop();
    rows.unlock();
    ui::GSelect("Q_FATTUR");
    table::current()->goTo(header);
    table::current()->unlock();

    table::WorkArea& sc = receipts();
    for (std::uint32_t rec : receiptRows) {
        sc.goTo(rec);
        sc.deleteRecord();
    }
    sc.unlock();
    sc.goTop();
    const std::string receipt = r.year() + "/" + r.number(), invoice = inv.annofat + "/" + inv.num_fat;
    shell::LogAdd(Value("SCONTRINO " + receipt + " -> FATTURA " + invoice));
    ui::Msg("Conversione", "Conversione scontrino " + receipt + " in fattura " + invoice, "K", "I");

    // The goods leave the stock once and the schedule is written now,
    // whether or not the invoice is opened next. A posting given up keeps
    // the record: the next start posts again.
    if (postConversion(r.typedKey(), inv)) intent.end();
    else intent.keep();
    enterInvoice();
    receipts();
    return true;
}

} // namespace sales
