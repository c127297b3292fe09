/*
 * Posts an invoice and its qualifying instalments as entries of Q_IVA, each found again by invoice
 * key plus instalment number, so a repeated posting rewrites the entry on file instead of adding
 * another. pr41_pp2 reads the header and the rows, lets entryRows divide the document's amounts by
 * account and VAT class, and writes the entry of item 0; pr41_scc writes one entry per instalment.
 * The note prefixes stored there let postedFromInvoice recognise such entries later, and
 * lockJournalEntries locks a document's entries together with their rows. The functions share the
 * current work area, so selection, order and record position matter between steps.
 */
#include "sales/pr41_pp2.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "documents/document_screen.hpp"
#include "documents/due_dates.hpp"
#include "documents/journal.hpp"
#include "documents/own_locks.hpp"
#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

// The notes of the entries the invoice postings write, before the number.
const std::string kInvoiceNote = "DA FATTURA N. ";
// postedFromInvoice compares stored notes with this prefix and the one above. Changing either text
// would leave entries already on file unrecognised.
const std::string kPaymentNote = "PAGAMENTO DA FATT.N. ";

using base::Value;

// This tag and the next have the same number but belong to different tables, so the two constants
// are not interchangeable.
constexpr int kByAccount = 3;      // Q_RIFAK3  ANNOFAT+NUM_FAT+CODICEC+COD_IVA
constexpr int kByDocumentRow = 3;  // Q_IVAK3   ANNOFAT + NDOCUME + STR(ITEMSCAD,3,0)

// The rate classes of the revenue rows, in their order in the entry: twelve
// rates, then the zero-rate rows and the stamp-charge rows of code "E15".
constexpr std::array<int, 12> kRates{20, 21, 22, 19, 10, 16, 13, 15, 4, 5, 6, 9};
// Classes below 12 are positions in kRates, and entryRows takes c < kRates.size() to mean a rated
// class. Adding a rate therefore means moving all three of these numbers.
constexpr std::size_t kZeroRate = 12, kStamp = 13, kClasses = 14;

// The class of a row (kClasses: none, its revenue reaches no revenue row).
std::size_t classOf(const std::string& cod_iva, double rate) {
    // The code is tested before the rate, otherwise an E15 row with rate 0 would end up in the
    // zero-rate class.
    if (base::Trim(cod_iva) == "E15") return kStamp;
    if (rate == 0) return kZeroRate;
    // Rounding absorbs noise in a stored rate: 10.001 matches 10 and gives class 4, while 10.5
    // matches nothing.
    for (std::size_t c = 0; c < kRates.size(); ++c)
        if (base::Round(rate, 2) == kRates[c]) return c;
    return kClasses;
}

// The class code written in ALIQUOT of a rated class: its digits left-aligned.
std::string rateCode(std::size_t c) { return base::Padr(std::to_string(kRates[c]), 3); }

// A field the table does not have reads as empty text here, and as 0 in the function below.
std::string text(const table::WorkArea& w, const char* f) { return w.fieldPos(f) > 0 ? w.fieldGet(f).text() : ""; }
double number(const table::WorkArea& w, const char* f) { return w.fieldPos(f) > 0 ? w.fieldGet(f).number() : 0; }

// A record of `alias` sought exactly on tag 1; `read` sees it when found. The
// caller's work area is current again on return.
template <class F>
void lookUp(const char* alias, const std::string& key, F&& read) {
    // Must stand before GSelect, which changes the current area. When the key is not found `read`
    // is not called, so the caller's variables keep the values they had.
    table::KeepArea keep;
    if (ui::GSelect(alias))
        if (table::WorkArea& t = *table::current(); t.seekIn(1, Value(key), false)) read(t);
}

// The invoice as the entry reads it.
struct Invoice {
    base::Date dat_fat;
    // In the entry `codice` takes the grand total, `codicesb` the totspe amount and `codicest` the
    // spesetr amount.
    std::string codice, codicesb, codicest;
    documents::TotalsHeader amounts;  // what the document's amounts read of it
};

// The account stays outside TotalsRow because the amounts are worked out without it; entryRows
// uses it only to group the revenue.
struct AccountRow {
    documents::TotalsRow row;
    std::string codicec;
};

// The invoice's rows in the order of tag 3 (account, then VAT code).
std::vector<AccountRow> rowsByAccount(table::WorkArea& rows, const std::string& key, documents::VatRates& rates) {
    table::KeepArea keep;
    keep.position(rows);
    std::vector<AccountRow> out;
    rows.setOrder(kByAccount);
    // The key is only the leading part of tag 3, so the scan starts at the invoice's first account
    // and stops at the first row of another invoice. An invoice without rows gives an empty list.
    rows.seek(Value(key), true);
    for (; !rows.eof() && text(rows, "ANNOFAT") + text(rows, "NUM_FAT") == key; rows.skip(1)) {
        AccountRow r;
        r.row.quantit = number(rows, "QUANTIT");
        r.row.prezzo = number(rows, "PREZZO");
        r.row.sconto = number(rows, "SCONTO");
        r.row.sconto1 = number(rows, "SCONTO1");
        r.row.sconto2 = number(rows, "SCONTO2");
        r.row.cambio = number(rows, "CAMBIO");
        r.row.cod_iva = text(rows, "COD_IVA");
        r.codicec = text(rows, "CODICEC");
        out.push_back(std::move(r));
    }
    // Rates are filled in after the scan, so no rate lookup runs while the loop still depends on
    // the table's position.
    for (AccountRow& r : out) r.row.ali_iva = rates.rate(r.row.cod_iva);
    return out;
}

// The rows of the invoice's entry from its rows and charges.
std::vector<documents::JournalRow> entryRows(const Invoice& inv, const std::vector<AccountRow>& rows,
                                             const std::string& causal, const std::string& vatAccount) {
    using documents::JournalRow;
    // The amounts are the document's own (documents::documentAmounts), in the
    // home currency already; each row of the entry carries its part of them.
    std::vector<documents::TotalsRow> plain;
    // The order is kept, because t.amounts[i] is later matched to rows[i] by position.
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
    // Each call uses up part of the code's taxable and VAT, so it must run exactly once per part.
    // Three parts of 10.10 at 22% with a group VAT of 6.67 give 2.22, 2.22 and then the remaining
    // 2.23, not 2.22 again. A code without a group gives 0.
    const auto vatOf = [&](const std::string& code, double amount) {
        for (Left& l : left)
            if (l.code == code) {
                // Repeated subtraction of doubles leaves tiny residues, so the last part is
                // recognised within half a cent rather than by equality.
                const double v = std::abs(l.taxable - amount) < 0.005 ? l.vat : base::Round(amount * l.rate / 100, 2);
                l.taxable -= amount;
                l.vat -= v;
                return v;
            }
        return 0.0;
    };

    // Per account (ascending, as tag 3 met them) the classes' totals.
    std::vector<std::string> accounts;
    // Both vectors run parallel to `accounts`. An empty optional means no row fell in that class
    // and none is written, while a class whose amounts cancel to 0 still gets its row.
    std::vector<std::array<std::optional<double>, kClasses>> classes, classVat;
    std::string zeroCode;
    // The contribution is revenue of the first row of the main supply that
    // has an account (the first of them when none has).
    std::optional<std::size_t> contributionRow;
    // A row with an account is preferred because blank accounts write no revenue row below. With
    // matching rows whose accounts are blank, A and B, the choice goes to index 0, then 1, and
    // stays at 1.
    if (t.contr != 0)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].row.cod_iva == t.codcontr &&
                (!contributionRow || (base::Trim(rows[*contributionRow].codicec).empty() &&
                                      !base::Trim(rows[i].codicec).empty())))
                contributionRow = i;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AccountRow& r = rows[i];
        auto at = std::find(accounts.begin(), accounts.end(), r.codicec);
        if (at == accounts.end()) {
            accounts.push_back(r.codicec);
            classes.emplace_back();
            classVat.emplace_back();
            // push_back may have moved the vector's storage, so the iterator from find is replaced
            // before it is used for the index.
            at = accounts.end() - 1;
        }
        const std::size_t c = classOf(r.row.cod_iva, r.row.ali_iva);
        if (c == kClasses) continue;
        if (c == kZeroRate) zeroCode = r.row.cod_iva;
        const std::size_t a = static_cast<std::size_t>(at - accounts.begin());
        // An empty contributionRow equals no index, so without a contribution nothing is added.
        const double amount = t.amounts[i] + (contributionRow == i ? t.contr : 0);
        classes[a][c] = classes[a][c].value_or(0) + amount;
        classVat[a][c] = classVat[a][c].value_or(0) + vatOf(r.row.cod_iva, amount);
    }

    std::vector<JournalRow> out;
    // The customer's total stands on side D against the other rows on side A. For 100.00 at 22%
    // that is D 122.00 against A 100.00 of revenue and A 22.00 on the VAT account; the 22.00
    // carried inside the revenue row is information, not a further amount.
    out.push_back({"C", inv.codice, "D", t.grandTotal(), 0, "", ""});
    // These two calls of vatOf come after the goods, so charges sharing a VAT code with them draw
    // on what the goods left, and the last part takes the rounding difference.
    if (t.totspe != 0) out.push_back({"P", inv.codicesb, "A", t.totspe, vatOf(t.codivac, t.totspe), t.codivac, ""});
    if (t.spesetr != 0) out.push_back({"P", inv.codicest, "A", t.spesetr, vatOf(t.codivat, t.spesetr), t.codivat, ""});
    for (std::size_t a = 0; a < accounts.size(); ++a) {
        if (base::Trim(accounts[a]).empty()) continue;
        for (std::size_t c = 0; c < kClasses; ++c) {
            if (!classes[a][c]) continue;
            const bool rated = c < kRates.size();
            out.push_back({"P", accounts[a], "A", base::Round(*classes[a][c], 2),
                           rated ? base::Round(*classVat[a][c], 2) : 0,
                           rated ? rateCode(c) : c == kStamp ? std::string("E15") : zeroCode, ""});
        }
    }
    if (causal != "40") out.push_back({"P", vatAccount, "A", t.ivaf, 0, "", ""});
    return out;
}

// Q_FATTUR on the invoice `key`: the current record when it is the invoice,
// else found by its key. False when it is not on file.
bool onInvoice(table::WorkArea& h, const std::string& key) {
    // Staying on the current record avoids a needless move. The deleted test matters because a
    // deleted record can still show the same key.
    if (!h.eof() && !h.deleted() && text(h, "ANNOFAT") + text(h, "NUM_FAT") == key) return true;
    return h.seekIn(1, Value(key), false);
}

// Three characters, right-aligned as in tag 3: item 2 becomes "  2". Item 0 is the key of the
// invoice's own entry, other numbers belong to instalments.
std::string itemKey(int item) { return base::Str(item, 3, 0); }

} // namespace

std::string pr41_c01(const std::string& ann_iva) { return documents::nextJournalNumber(ann_iva); }

// Returns true on every way out, also when the invoice is not found or its entry cannot be locked,
// so the result does not tell whether anything was posted. `datac` is filled only once the invoice
// has been found.
bool pr41_pp2(const documents::DocumentContext& ctx, base::Date* datac, const InvoicePosting& how) {
    const std::string key = ctx.key();
    if (!ui::GSelect("Q_FATTUR")) return true;
    table::WorkArea& h = *table::current();
    if (!onInvoice(h, key)) {
        ui::GSelect("Q_RIFATT");
        return true;
    }
    documents::VatRates rates;
    Invoice inv{h.fieldGet("DAT_FAT").date(), text(h, "CODICE"), text(h, "CODICESB"), text(h, "CODICEST"),
                documents::readTotalsHeader(h, rates)};
    const base::Date registration = how.registration.value_or(inv.dat_fat);
    if (datac) *datac = registration;
    if (!ui::GSelect("Q_RIFATT")) return true;
    table::WorkArea& rows = *table::current();

    // The entry's causal: the current row's, or the invoice's first row's.
    std::string causal;
    if (!rows.eof() && text(rows, "ANNOFAT") + text(rows, "NUM_FAT") == key) {
        causal = text(rows, "COD_CAU");
    } else {
        // The seek moves the caller's table, so its record number is remembered and restored after
        // the causal is read.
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

    // No return may be added between here and Elincoff, since the two calls form a pair.
    ui::ElincON();
    const std::vector<AccountRow> invoiceRows = rowsByAccount(rows, key, rates);

    std::optional<documents::JournalEntryKey> entry;
    bool heldBefore = true;
    if (ui::GSelect("Q_IVA")) {
        table::WorkArea& iva = *table::current();
        // An entry on file keeps its year and number even when the registration date has moved to
        // another year. If the invoice has no rows, an existing entry is rewritten with an empty
        // list, but no new one is created.
        if (iva.seekIn(kByDocumentRow, Value(key + itemKey(0)), false)) {
            // Asked before RLOCK, because afterwards the record would be held in either case and
            // the caller's own lock could not be told apart.
            heldBefore = documents::holdsLock(iva, iva.recNo());
            if (ui::NetFunz("RLOCK")) entry = {text(iva, "ANN_IVA"), text(iva, "NUM_IVA"), text(iva, "PROTIVA")};
        } else if (!invoiceRows.empty()) {
            heldBefore = false;
            entry = documents::appendJournalEntry(base::StrZero(registration.year(), 4), causal, "000000",
                                                  [&](table::WorkArea& w) {
                                                      // The new record gets the invoice's key as part of
                                                      // the append, which is what lets the next posting
                                                      // find it on tag 3.
                                                      w.fieldPut("ANNOFAT", Value(ctx.annofat));
                                                      w.fieldPut("NDOCUME", Value(ctx.num_fat));
                                                  });
        }
    }
    if (entry) {
        table::WorkArea& iva = *table::area("Q_IVA");
        // Noted before the rows are written, so the release below names this record wherever the
        // table stands by then.
        const std::uint32_t rec = iva.recNo();
        iva.fieldPut("DAT_IVA", Value(registration));
        iva.fieldPut("COD_CAU", Value(causal));
        iva.fieldPut("CAUSALE", Value(des_cau));
        iva.fieldPut("SCADENZ", Value(inv.dat_fat));
        iva.fieldPut("DATA", Value(inv.dat_fat));
        iva.fieldPut("ANNOFAT", Value(ctx.annofat));
        iva.fieldPut("NDOCUME", Value(ctx.num_fat));
        iva.fieldPut("NOTE", Value(kInvoiceNote + base::Padr(ctx.num_fat, 6)));
        std::vector<documents::JournalRow> entryOf;
        if (!invoiceRows.empty()) entryOf = entryRows(inv, invoiceRows, causal, vatAccount);
        // A credit note swaps the sides and keeps the amounts positive: the customer's D 122.00
        // becomes A 122.00.
        if (how.creditNote)
            for (documents::JournalRow& r : entryOf) r.segno = r.segno == "D" ? "A" : "D";
        documents::writeJournalRows(entry->ann_iva, entry->num_iva, entryOf);
        documents::releaseOwnLock(iva, rec, heldBefore);
    }
    ui::Elincoff();
    ui::GSelect("Q_RIFATT");
    return true;
}

// Posts the instalments of type FT with TIPOP "R", one entry each. Like pr41_pp2 it returns true
// on every way out, whether or not entries were written.
bool pr41_scc(const PaymentPosting& p) {
    // Padding to the field widths 4 and 6 is needed for the comparison with the stored fields:
    // number "12" is sought as "12" and four blanks.
    const std::string key = base::Padr(p.annofat, 4) + base::Padr(p.num_fat, 6);
    if (!ui::GSelect("Q_SCARIG")) return true;

    struct Due {
        int item;
        base::Date scad;
        double impo;
        std::string cod_ccp;
    };
    // The instalments are copied first, because the posting loop below selects other tables.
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

    // Both values carry over between instalments. If instalment 1 is on file with PROTIVA
    // "000042", a new entry for instalment 2 is requested with that year and "000042"; appended
    // entries leave the two variables unchanged.
    std::string ann_iva = base::StrZero(p.datac.year(), 4), protiva = "000000";
    for (const Due& d : dues) {
        std::string banca;
        lookUp("CCPCO", base::Padr(d.cod_ccp, 5), [&](table::WorkArea& c) { banca = c.fieldGet("CODICE").text(); });
        if (!ui::GSelect("Q_IVA")) break;
        table::WorkArea& iva = *table::current();
        std::optional<documents::JournalEntryKey> entry;
        bool heldBefore = false;
        if (iva.seekIn(kByDocumentRow, Value(key + itemKey(d.item)), false)) {
            ann_iva = text(iva, "ANN_IVA");
            protiva = text(iva, "PROTIVA");
            heldBefore = documents::holdsLock(iva, iva.recNo());
            if (ui::NetFunz("RLOCK")) entry = {ann_iva, text(iva, "NUM_IVA"), protiva};
        } else {
            entry = documents::appendJournalEntry(ann_iva, "08", protiva, [&](table::WorkArea& w) {
                w.fieldPut("ANNOFAT", Value(p.annofat));
                w.fieldPut("NDOCUME", Value(p.num_fat));
                // The instalment number completes the tag 3 key, keeping this entry apart from the
                // invoice's own and from the other instalments.
                w.fieldPut("ITEMSCAD", d.item);
            });
        }
        // A refused lock or append ends the whole run: earlier instalments stay posted, later ones
        // are not attempted. A repeated call finds the earlier entries by key and rewrites them.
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
        // The two rows balance: an instalment of 50.00 gives A 50.00 for the customer and D 50.00
        // for the account found through COD_CCP.
        const bool written = documents::writeJournalRows(
            entry->ann_iva, entry->num_iva,
            {{"C", p.codice, "A", d.impo, 0, "", ""}, {"P", banca, "D", d.impo, 0, "", ""}});
        // Comes before the test of `written`, so the lock is given back after a failed write too.
        documents::releaseOwnLock(iva, rec, heldBefore);
        if (!written) break;
    }
    ui::GSelect("Q_SCARIG");
    return true;
}

// Only the start of the note counts, so text after the prefix does not matter. A note that is not
// text counts as empty and gives false.
bool postedFromInvoice(const table::WorkArea& iva) {
    const base::Value v = iva.fieldGet("NOTE");
    const std::string note = v.isText() ? v.text() : std::string();
    return note.starts_with(kInvoiceNote) || note.starts_with(kPaymentNote);
}

// Collects the document's entries accepted by `own`, then locks each one in Q_IVA along with its
// rows in Q_MOVIVA. The first refusal returns false without releasing what `locks` took before it;
// with no accepted entry the result is true.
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
        // The key leaves out the instalment number, so the scan meets the invoice's entry and
        // those of all its instalments.
        for (e.seek(base::Value(key), true); !e.eof() && text(e, "ANNOFAT") + text(e, "NDOCUME") == key; e.skip(1))
            if (own(e)) entries.push_back(text(e, "ANN_IVA") + text(e, "NUM_IVA"));
    }
    // Locking starts only after the scan has ended, so lockRange cannot disturb the position the
    // scan relies on.
    for (const std::string& entry : entries) {
        const auto same = [&](const table::WorkArea& w) { return text(w, "ANN_IVA") + text(w, "NUM_IVA") == entry; };
        if (!locks.lockRange("Q_IVA", 1, entry, same) || !locks.lockRange("Q_MOVIVA", 1, entry, same)) return false;
    }
    return true;
}

} // namespace sales
