#include "accounting/invoice_journal.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "documents/document_screen.hpp"
#include "documents/due_dates.hpp"
#include "documents/journal.hpp"
#include "documents/own_locks.hpp"
#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/picture.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace accounting {
namespace {

// The notes of the entries the invoice postings write, before the number.
const std::string kInvoiceNote = "DA FATTURA N. ";
const std::string kPaymentNote = "PAGAMENTO DA FATT.N. ";

using base::Value;

constexpr int kByAccount = 3;      // Q_RIFAK3  ANNOFAT+NUM_FAT+CODICEC+COD_IVA
constexpr int kByDocumentRow = 3;  // Q_IVAK3   ANNOFAT + NDOCUME + STR(ITEMSCAD,3,0)

// The order of the revenue rows of one account: the rates in the order the
// entry has always given them, then any other rate (ascending), the
// zero-rate codes and last the stamp-charge code "E15"; codes of one rate in
// ascending order. Every VAT code posts a row of its own under its own code,
// whatever its rate, so that the VAT books find every taxable amount again.
constexpr std::array<int, 12> kRates{20, 21, 22, 19, 10, 16, 13, 15, 4, 5, 6, 9};

std::pair<int, double> rateOrder(const std::string& cod_iva, double rate) {
    if (base::Trim(cod_iva) == "E15") return {3, 0};
    if (rate == 0) return {2, 0};
    for (std::size_t c = 0; c < kRates.size(); ++c)
        if (base::Round(rate, 2) == kRates[c]) return {0, static_cast<double>(c)};
    return {1, rate};
}

std::string text(const table::WorkArea& w, const char* f) { return w.fieldPos(f) > 0 ? w.fieldGet(f).text() : ""; }
double number(const table::WorkArea& w, const char* f) { return w.fieldPos(f) > 0 ? w.fieldGet(f).number() : 0; }

// A record of `alias` sought exactly on tag 1; `read` sees it when found. The
// caller's work area is current again on return.
template <class F>
void lookUp(const char* alias, const std::string& key, F&& read) {
    table::KeepArea keep;
    if (ui::GSelect(alias))
        if (table::WorkArea& t = *table::current(); t.seekIn(1, Value(key), false)) read(t);
}

// The invoice as the entry reads it.
struct Invoice {
    base::Date dat_fat;
    std::string codice, codicesb, codicest, cod_ven;
    documents::TotalsHeader amounts;  // what the document's amounts read of it
};

struct AccountRow {
    documents::TotalsRow row;
    std::string codicec, cod_art;
    int item = 0;
};

// The invoice's rows in the order of tag 3 (account, then VAT code).
std::vector<AccountRow> rowsByAccount(table::WorkArea& rows, const std::string& key, documents::VatRates& rates) {
    table::KeepArea keep;
    keep.position(rows);
    std::vector<AccountRow> out;
    const documents::TotalsRowFields amounts(rows);
    rows.setOrder(kByAccount);
    rows.seek(Value(key), true);
    for (; !rows.eof() && text(rows, "ANNOFAT") + text(rows, "NUM_FAT") == key; rows.skip(1)) {
        AccountRow r;
        r.row = amounts.read(rows);
        r.codicec = text(rows, "CODICEC");
        r.cod_art = text(rows, "COD_ART");
        r.item = static_cast<int>(number(rows, "ITEM"));
        out.push_back(std::move(r));
    }
    for (AccountRow& r : out) r.row.ali_iva = rates.rate(r.row.cod_iva);
    return out;
}

// The revenue account of a row: its own, else its article's (CODICEP, as the
// row's posting form proposes it), else the sales causal's (as the batch
// posting stamps it); blank when none of them gives one.
std::string revenueAccount(const AccountRow& r, const std::string& causalAccount) {
    if (!base::Trim(r.codicec).empty()) return r.codicec;
    std::string account;
    if (!base::Trim(r.cod_art).empty())
        lookUp("Q_ARTICO", r.cod_art, [&](table::WorkArea& a) { account = text(a, "CODICEP"); });
    if (base::Trim(account).empty()) account = causalAccount;
    return base::Padr(account, 8);
}

// The entry of an invoice, or why it cannot be posted.
struct BuiltEntry {
    std::vector<documents::JournalRow> rows;
    std::string refusal;  // the message when the invoice cannot be posted
};

using documents::cents;

// The rows of the invoice's entry from its rows and charges.
BuiltEntry entryRows(const Invoice& inv, const std::vector<AccountRow>& rows, const std::string& causal,
                     const std::string& vatAccount) {
    using documents::JournalRow;
    // The amounts are the document's own (documents::documentAmounts), in the
    // home currency already; each row of the entry carries its part of them.
    std::vector<documents::TotalsRow> plain;
    for (const AccountRow& r : rows) plain.push_back(r.row);
    const documents::DocumentTotals t = documents::documentAmounts(inv.amounts, plain);

    // The VAT of a part of a code's taxable: its rate to the cent, the last
    // part of the code what the code's VAT leaves, so the parts add up to it.
    struct Left {
        std::string code;
        double rate, taxable, vat;
    };
    std::vector<Left> left;
    for (const documents::VatGroup& g : t.groups) left.push_back({g.cod_iva, g.ali_iva, g.taxable, g.vat});
    const auto vatOf = [&](const std::string& code, double amount) {
        for (Left& l : left)
            if (l.code == code) {
                const double v = cents(l.taxable) == cents(amount) ? l.vat : documents::vatAt(amount, l.rate);
                l.taxable -= amount;
                l.vat -= v;
                return v;
            }
        return 0.0;
    };

    // Per revenue account and VAT code, the taxable total and its VAT.
    struct Revenue {
        std::string account, code;
        double rate = 0, total = 0, vat = 0;
    };
    std::vector<Revenue> revenues;
    std::string causalAccount;
    lookUp("Q_CAUVEN", base::Padr(inv.cod_ven, 2), [&](table::WorkArea& c) { causalAccount = text(c, "CODICE"); });
    BuiltEntry built;
    // The contribution is revenue of the first row of the main supply.
    std::optional<std::size_t> contributionRow;
    for (std::size_t i = 0; i < rows.size() && t.contr != 0 && !contributionRow; ++i)
        if (rows[i].row.cod_iva == t.codcontr && t.amounts[i] != 0) contributionRow = i;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AccountRow& r = rows[i];
        const double a = t.amounts[i] + (contributionRow == i ? t.contr : 0);
        if (a == 0) continue;  // a comment row (or a free one) adds nothing
        const std::string account = revenueAccount(r, causalAccount);
        if (base::Trim(account).empty()) {
            built.refusal = "La riga " + std::to_string(r.item) +
                            " non ha un conto ricavi:;ne' la riga, ne' l'articolo, ne' la causale di vendita ne indicano uno.";
            return built;
        }
        const std::string code = base::Padr(r.row.cod_iva, 3);
        auto at = std::find_if(revenues.begin(), revenues.end(),
                               [&](const Revenue& v) { return v.account == account && v.code == code; });
        if (at == revenues.end()) at = revenues.insert(revenues.end(), {account, code, r.row.ali_iva, 0, 0});
        at->total += a;
        at->vat += vatOf(r.row.cod_iva, a);
    }
    std::stable_sort(revenues.begin(), revenues.end(), [](const Revenue& x, const Revenue& y) {
        if (x.account != y.account) return x.account < y.account;
        const auto ox = rateOrder(x.code, x.rate), oy = rateOrder(y.code, y.rate);
        if (ox != oy) return ox < oy;
        return x.code < y.code;
    });

    // The charges as the amounts count them, each at the code it was counted under.
    const bool collection = t.totspe != 0, transport = t.spesetr != 0;
    // A charge, like a row, posts only to an account.
    const auto noAccount = [](const std::string& a) { return base::Trim(a).empty(); };
    if ((collection && noAccount(inv.codicesb)) || (transport && noAccount(inv.codicest))) {
        built.refusal = std::string("Le spese ") + (collection && noAccount(inv.codicesb) ? "d'incasso" : "di trasporto") +
                        " non hanno un conto.";
        return built;
    }
    std::vector<JournalRow>& out = built.rows;
    out.push_back({"C", inv.codice, "D", t.grandTotal(), 0, "", ""});
    if (collection) out.push_back({"P", inv.codicesb, "A", t.totspe, vatOf(t.codivac, t.totspe), t.codivac, ""});
    if (transport) out.push_back({"P", inv.codicest, "A", t.spesetr, vatOf(t.codivat, t.spesetr), t.codivat, ""});
    for (const Revenue& r : revenues)
        out.push_back({"P", r.account, "A", base::Round(r.total, 2), base::Round(r.vat, 2), r.code, ""});
    if (causal != "40") out.push_back({"P", vatAccount, "A", t.ivaf, 0, "", ""});

    // The entry goes to the books only when its debits and credits agree
    // to the cent, as they are stored. The margin scheme's entry (causal
    // "40") has no VAT row by its nature: the VAT of the margin is settled
    // apart, so its customer row exceeds its credits by that VAT.
    std::int64_t balance = 0;
    for (const JournalRow& r : out) balance += (r.segno == "D" ? 1 : -1) * cents(r.importo);
    if (causal == "40") balance -= cents(t.ivaf);
    if (balance != 0)
        built.refusal = "La registrazione non quadra:;differenza Dare - Avere " +
                        base::Alltrim(base::Transform(Value(static_cast<double>(balance) / 100), "@E 999,999,999.99")) +
                        ".";
    return built;
}

// Q_FATTUR on the invoice `key`: the current record when it is the invoice,
// else found by its key. False when it is not on file.
bool onInvoice(table::WorkArea& h, const std::string& key) {
    if (!h.eof() && !h.deleted() && text(h, "ANNOFAT") + text(h, "NUM_FAT") == key) return true;
    return h.seekIn(1, Value(key), false);
}

std::string itemKey(int item) { return base::Str(item, 3, 0); }

// Puts `iva` (Q_IVA) on the entry of `key` (tag 3) and says whether there is
// one. A header of that key without its year and number is not an entry: an
// append killed after writing what links it to the document and before its
// number reached it (the number is what stores a new header whole). It goes,
// so the posting appends the entry again, instead of rewriting a header the
// start's sweep of unnumbered records takes away with the rows written under
// its blank key. *givenUp when its lock was given up.
bool ownHeader(table::WorkArea& iva, const Value& key, bool& givenUp) {
    for (std::uint32_t dropped = 0; iva.seekIn(kByDocumentRow, key, false) && iva.recNo() != dropped;) {
        if (!base::Trim(text(iva, "ANN_IVA")).empty() && !base::Trim(text(iva, "NUM_IVA")).empty()) return true;
        dropped = iva.recNo();
        const bool held = documents::holdsLock(iva, dropped);
        if (!ui::NetFunz("RLOCK")) return givenUp = true, false;
        iva.deleteRecord();
        documents::releaseOwnLock(iva, dropped, held);
    }
    return false;
}

} // namespace

std::string pr41_c01(const std::string& ann_iva) { return documents::nextJournalNumber(ann_iva); }

Posting pr41_pp2(const documents::DocumentContext& ctx, base::Date* datac, const InvoicePosting& how) {
    const std::string key = ctx.key();
    if (!ui::GSelect("Q_FATTUR")) return Posting::GivenUp;
    table::WorkArea& h = *table::current();
    if (!onInvoice(h, key)) {
        ui::GSelect("Q_RIFATT");
        return Posting::Done;
    }
    documents::VatRates rates;
    Invoice inv{h.fieldGet("DAT_FAT").date(), text(h, "CODICE"), text(h, "CODICESB"), text(h, "CODICEST"),
                text(h, "COD_VEN"), documents::readTotalsHeader(h, rates)};
    const base::Date registration = how.registration.value_or(inv.dat_fat);
    if (datac) *datac = registration;
    if (!ui::GSelect("Q_RIFATT")) return Posting::GivenUp;
    table::WorkArea& rows = *table::current();

    // The entry's causal: the current row's, or the invoice's first row's.
    std::string causal;
    if (!rows.eof() && text(rows, "ANNOFAT") + text(rows, "NUM_FAT") == key) {
        causal = text(rows, "COD_CAU");
    } else {
        const std::uint32_t rec = rows.recNo();
        if (rows.seekIn(1, Value(key), false)) causal = text(rows, "COD_CAU");
        rows.goTo(rec);
    }
    if (base::Trim(causal).empty()) causal = "01";
    std::string des_cau, vatAccount;
    lookUp("Q_CAUCON", causal, [&](table::WorkArea& c) {
        des_cau = c.fieldGet("DES_CAU").text();
        vatAccount = c.fieldGet("CODICE").text();
    });

    ui::ElincON();
    const std::vector<AccountRow> invoiceRows = rowsByAccount(rows, key, rates);
    BuiltEntry built;
    if (!invoiceRows.empty()) {
        built = entryRows(inv, invoiceRows, causal, vatAccount);
    } else if (const documents::DocumentTotals t = documents::documentAmounts(inv.amounts, {});
               cents(t.grandTotal()) != 0) {
        // Charges alone: an entry is made of the invoice's rows, so there is
        // none, and the books would miss an amount that is due.
        built.refusal = "La fattura non ha righe: le sue spese (" +
                        base::Alltrim(base::Transform(Value(t.grandTotal()), "@E 999,999,999.99")) +
                        ") vanno registrate a mano in prima nota.";
    }
    if (!built.refusal.empty()) {
        // Nothing is written: an entry that does not balance never reaches
        // the books, and the user learns which invoice and why.
        ui::Elincoff();
        ui::Msg("Contabilizzazione Fatture", "Fattura " + base::Trim(ctx.annofat) + "/" + base::Trim(ctx.num_fat) +
                                                 " non contabilizzata.;" + built.refusal,
                "K", "X");
        ui::GSelect("Q_RIFATT");
        return Posting::Unposted;
    }

    std::optional<documents::JournalEntryKey> entry;
    bool heldBefore = true, givenUp = false;
    if (ui::GSelect("Q_IVA")) {
        table::WorkArea& iva = *table::current();
        if (ownHeader(iva, Value(key + itemKey(0)), givenUp)) {
            heldBefore = documents::holdsLock(iva, iva.recNo());
            if (ui::NetFunz("RLOCK")) entry = {text(iva, "ANN_IVA"), text(iva, "NUM_IVA"), text(iva, "PROTIVA")};
            else givenUp = true;
        } else if (!givenUp && !invoiceRows.empty()) {
            heldBefore = false;
            entry = documents::appendJournalEntry(base::StrZero(registration.year(), 4), causal, "000000",
                                                  [&](table::WorkArea& w) {
                                                      w.fieldPut("ANNOFAT", Value(ctx.annofat));
                                                      w.fieldPut("NDOCUME", Value(ctx.num_fat));
                                                  });
            givenUp = !entry;
        }
    }
    if (entry) {
        table::WorkArea& iva = *table::area("Q_IVA");
        const std::uint32_t rec = iva.recNo();
        iva.fieldPut("DAT_IVA", Value(registration));
        iva.fieldPut("COD_CAU", Value(causal));
        iva.fieldPut("CAUSALE", Value(des_cau));
        iva.fieldPut("SCADENZ", Value(inv.dat_fat));
        iva.fieldPut("DATA", Value(inv.dat_fat));
        iva.fieldPut("ANNOFAT", Value(ctx.annofat));
        iva.fieldPut("NDOCUME", Value(ctx.num_fat));
        iva.fieldPut("NOTE", Value(kInvoiceNote + base::Padr(ctx.num_fat, 6)));
        std::vector<documents::JournalRow> entryOf = std::move(built.rows);
        if (how.creditNote)
            for (documents::JournalRow& r : entryOf) r.segno = r.segno == "D" ? "A" : "D";
        givenUp = !documents::writeJournalRows(entry->ann_iva, entry->num_iva, entryOf);
        documents::releaseOwnLock(iva, rec, heldBefore);
    }
    ui::Elincoff();
    ui::GSelect("Q_RIFATT");
    return givenUp ? Posting::GivenUp : Posting::Done;
}

std::vector<std::string> pr41_scc(const PaymentPosting& p) {
    const std::string key = base::Padr(p.annofat, 4) + base::Padr(p.num_fat, 6);
    std::vector<std::string> left;
    if (!ui::GSelect("Q_SCARIG")) return left;

    struct Due {
        int item;
        base::Date scad;
        double impo;
        std::string cod_ccp;
    };
    std::vector<Due> dues;
    {
        table::WorkArea& s = *table::current();
        table::KeepArea keep;
        keep.order(s);
        s.setOrder(1);
        s.seek(Value(key), true);
        for (; !s.eof() && text(s, "ANNOFAT") + text(s, "NUM_FAT") == key; s.skip(1))
            if (text(s, "TIPODOC") == "FT" && text(s, "TIPOP") == "R")
                dues.push_back({static_cast<int>(number(s, "ITEM")), s.fieldGet("SCAD").date(), number(s, "IMPO"),
                                text(s, "COD_CCP")});
    }

    std::string ann_iva = base::StrZero(p.datac.year(), 4), protiva = "000000";
    for (const Due& d : dues) {
        // The row's bank, else the invoice's: a row on no bank account is not posted.
        const std::string cod_ccp = base::Trim(d.cod_ccp).empty() ? p.cod_ccp : d.cod_ccp;
        std::string banca;
        if (!base::Trim(cod_ccp).empty())
            lookUp("CCPCO", base::Padr(cod_ccp, 5), [&](table::WorkArea& c) { banca = c.fieldGet("CODICE").text(); });
        if (base::Trim(banca).empty()) {
            left.push_back("rata " + std::to_string(d.item) + " del " + base::Dtoc(d.scad) + ": " +
                           (base::Trim(cod_ccp).empty() ? std::string("senza banca d'appoggio")
                                                        : "la banca " + base::Trim(cod_ccp) +
                                                              " non ha un conto in archivio"));
            continue;
        }
        if (!ui::GSelect("Q_IVA")) break;
        table::WorkArea& iva = *table::current();
        std::optional<documents::JournalEntryKey> entry;
        bool heldBefore = false, givenUp = false;
        if (ownHeader(iva, Value(key + itemKey(d.item)), givenUp)) {
            ann_iva = text(iva, "ANN_IVA");
            protiva = text(iva, "PROTIVA");
            heldBefore = documents::holdsLock(iva, iva.recNo());
            if (ui::NetFunz("RLOCK")) entry = {ann_iva, text(iva, "NUM_IVA"), protiva};
        } else if (!givenUp) {
            entry = documents::appendJournalEntry(ann_iva, "08", protiva, [&](table::WorkArea& w) {
                w.fieldPut("ANNOFAT", Value(p.annofat));
                w.fieldPut("NDOCUME", Value(p.num_fat));
                w.fieldPut("ITEMSCAD", d.item);
            });
        }
        if (!entry) break;
        const std::uint32_t rec = iva.recNo();
        iva.fieldPut("DAT_IVA", Value(p.datac));
        iva.fieldPut("COD_CAU", Value(std::string("08")));
        iva.fieldPut("CAUSALE", Value(std::string("PAGAMENTO")));
        iva.fieldPut("PROTIVA", Value(entry->protiva));
        iva.fieldPut("SCADENZ", Value(d.scad));
        iva.fieldPut("DATA", Value(p.dat_fat));
        iva.fieldPut("NDOCUME", Value(p.num_fat));
        iva.fieldPut("ANNOFAT", Value(p.annofat));
        iva.fieldPut("NOTE", Value(kPaymentNote + base::Padr(p.num_fat, 6)));
        iva.fieldPut("ITEMSCAD", d.item);
        const bool written = documents::writeJournalRows(
            entry->ann_iva, entry->num_iva,
            {{"C", p.codice, "A", d.impo, 0, "", ""}, {"P", banca, "D", d.impo, 0, "", ""}});
        documents::releaseOwnLock(iva, rec, heldBefore);
        if (!written) break;
    }
    ui::GSelect("Q_SCARIG");
    return left;
}

bool postedFromInvoice(const table::WorkArea& iva) {
    const base::Value v = iva.fieldGet("NOTE");
    const std::string note = v.isText() ? v.text() : std::string();
    return note.starts_with(kInvoiceNote) || note.starts_with(kPaymentNote);
}

bool unpostInvoice(const std::string& key) {
    const table::KeepArea keep;
    documents::DeleteLocks locks;
    const bool locked = lockJournalEntries(locks, key, [](const table::WorkArea& e) {
        const base::Value v = e.fieldGet("NOTE");
        return v.isText() && v.text().starts_with(kInvoiceNote);
    });
    const bool done = locked && locks.deleteAll({"Q_MOVIVA", "Q_IVA"});
    locks.release();
    return done;
}

bool lockJournalEntries(documents::DeleteLocks& locks, const std::string& key,
                        const std::function<bool(const table::WorkArea&)>& own) {
    const auto text = [](const table::WorkArea& w, const char* f) {
        const base::Value v = w.fieldGet(f);
        return v.isText() ? v.text() : std::string();
    };
    std::vector<std::string> entries;
    if (ui::GSelect("Q_IVA")) {
        table::KeepArea keep;
        table::WorkArea& e = *table::current();
        keep.order(e);
        e.setOrder(kByDocumentRow);
        for (e.seek(base::Value(key), true); !e.eof() && text(e, "ANNOFAT") + text(e, "NDOCUME") == key; e.skip(1))
            if (own(e)) entries.push_back(text(e, "ANN_IVA") + text(e, "NUM_IVA"));
    }
    for (const std::string& entry : entries) {
        const auto same = [&](const table::WorkArea& w) { return text(w, "ANN_IVA") + text(w, "NUM_IVA") == entry; };
        if (!locks.lockRange("Q_IVA", 1, entry, same) || !locks.lockRange("Q_MOVIVA", 1, entry, same)) return false;
    }
    return true;
}

} // namespace accounting
