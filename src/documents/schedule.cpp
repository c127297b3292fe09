/*
 * Keeps the payment schedule of a document in step with its totals: the due rows under one year,
 * number and TIPODOC. A rebuild locks the document's old due rows, computes the totals, locks the
 * header, plans the instalments from the payment terms, writes them over the old open rows and
 * last sets the header's paid mark from the result. Rows that settledDueRow accepts are not
 * rewritten by a rebuild; their amounts come off what is still to be scheduled. The remaining
 * functions drop a schedule, explain why settled rows stay, store the header amounts alone, or
 * show the rows in a browse. Keys are compared as the year padded to 4 and the number padded to 6,
 * walked on order 1.
 */
#include "documents/schedule.hpp"

#include <algorithm>
#include <memory>
#include <set>

#include "documents/context.hpp"
#include "documents/own_locks.hpp"
#include "documents/document_screen.hpp"
#include "documents/profile.hpp"
#include "documents/save_intent.hpp"
#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/no_filter.hpp"
#include "platform/table/workspace.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

const char* kTitle = "Scadenziario";

// The rows of one kind of a schedule table, the rest of the key scoped.
class OfKind : public base::CodeBlock {
public:
    // The text is built from the member because the parameter has already been moved from, so
    // tipodoc_ has to stay declared before text_.
    explicit OfKind(std::string tipodoc) : tipodoc_(std::move(tipodoc)), text_("TIPODOC == \"" + tipodoc_ + "\"") {}
    Value eval(std::span<const Value>) const override {
        // The block is evaluated against whichever area is current, so it fits only as a filter of
        // the schedule table itself; with no current area it rejects the row.
        const table::WorkArea* w = table::current();
        return w && w->fieldGet("TIPODOC").text() == tipodoc_;
    }
    const std::string& text() const override { return text_; }

private:
    std::string tipodoc_, text_;
};

// A table without the column counts as zero, so a header that has no ANTICIPO field is planned as
// having no advance.
double numberOf(const table::WorkArea& w, const char* field) {
    return w.fieldPos(field) > 0 ? w.fieldGet(field).number() : 0.0;
}

} // namespace

// Splits `due` less the advance evenly over the instalments, leaving the shares unrounded: write
// rounds them and puts the difference on the last row. With due 100, advance 10 and 3 instalments
// the plan is item 1 of 10, then items 2 to 4 of 30 each.
std::vector<Instalment> planInstalments(const PaymentTerms& terms, base::Date date, double due, double advance) {
    std::vector<Instalment> out;
    DueDateRule rule(terms, date);
    const int n = terms.instalments();
    const double rata = (due - advance) / n;
    const int itemAnt = advance > 0 ? 1 : 0;
    // An advance adds a step k = 0 in front, and itemAnt moves the row numbers up by one so that
    // they still start at 1. The date rule is asked with k, not with the row number, so the first
    // real instalment is 1 with or without an advance.
    for (int k = 1 - itemAnt; k <= n; ++k) {
        Instalment i;
        i.item = k + itemAnt;
        i.scad = rule.next(k);
        if (k == 0) {
            i.tipop = "A";
            i.descriz = "ANTICIPO";
            i.impo = advance;
        } else {
            i.tipop = terms.tipop;
            i.descriz = " ";
            i.impo = rata;
        }
        out.push_back(std::move(i));
    }
    return out;
}

void scheduleFailed() {
    ui::Msg(kTitle, "L'aggiornamento dello scadenziario NON e' riuscito.;Si prega di riprovare piu' avanti.", "K", "!");
}

// Padding here lets the key be compared directly with the fixed-width ANNOFAT and NUM_FAT fields;
// an unpadded number would match no row.
ScheduleRebuild::ScheduleRebuild(ScheduleKey key) : key_(std::move(key)) {
    key_.year = base::Padr(key_.year, 4);
    key_.number = base::Padr(key_.number, 6);
}

// Releases only the locks this object took itself. They last as long as the object does, so the
// rows stay protected from lockRows until the caller has finished with the header too.
ScheduleRebuild::~ScheduleRebuild() {
    if (table::WorkArea* w = table::area(key_.table)) {
        if (w->order() > 0) w->setScope(std::nullopt, std::nullopt);
        for (std::uint32_t rec : taken_) w->unlock(rec);
    }
}

// Locks every due row of the document and remembers it in old_, which drop and write work from, so
// it has to succeed before either is called. It is all or nothing: one refused lock releases those
// taken so far, tells the user and returns false with no row changed.
bool ScheduleRebuild::lockRows() {
    if (!ui::GSelect(key_.table)) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    const Value key(key_.year + key_.number);
    w.setScope(key, key);
    // The record numbers are gathered first and the scope is cleared before locking, so the second
    // pass goes straight to each record and does not depend on the index walk.
    std::vector<std::uint32_t> recs;
    for (w.goTop(); !w.eof(); w.skip(1))
        if (w.fieldGet("TIPODOC").text() == key_.tipodoc) recs.push_back(w.recNo());
    w.setScope(std::nullopt, std::nullopt);

    for (std::uint32_t rec : recs) {
        w.goTo(rec);
        // Asked before locking: a row this workstation already had locked is left out of taken_,
        // so its earlier holder does not lose the lock when this object ends.
        const bool held = holdsLock(w, rec);
        if (!ui::NetFunz("RLOCK")) {
            for (std::uint32_t r : taken_) w.unlock(r);
            taken_.clear();
            old_.clear();
            scheduleFailed();
            return false;
        }
        if (!held) taken_.push_back(rec);
        // Read again under the lock: another workstation may have paid or removed it meanwhile.
        if (w.deleted() || w.fieldGet("ANNOFAT").text() + w.fieldGet("NUM_FAT").text() != key.text() ||
            w.fieldGet("TIPODOC").text() != key_.tipodoc)
            continue;
        OldRow o;
        o.rec = rec;
        o.item = static_cast<int>(w.fieldGet("ITEM").number());
        o.impo = w.fieldGet("IMPO").number();
        o.kept = settledDueRow(w);
        old_.push_back(o);
    }
    // Row number order decides which old record each new instalment reuses; rows with equal
    // numbers keep the order they were found in.
    std::stable_sort(old_.begin(), old_.end(), [](const OldRow& a, const OldRow& b) { return a.item < b.item; });
    return true;
}

// Deletes the rows lockRows remembered, under the locks it took. With keepSettled the settled ones
// remain, and the result says whether there were any. old_ is emptied, so a second call deletes
// nothing.
bool ScheduleRebuild::drop(bool keepSettled) {
    table::WorkArea* w = table::area(key_.table);
    if (!w) return false;
    bool stayed = false;
    for (const OldRow& o : old_) {
        stayed = stayed || (keepSettled && o.kept);
        if (keepSettled && o.kept) continue;
        w->goTo(o.rec);
        w->deleteRecord();
    }
    old_.clear();
    return stayed;
}

// Writes the plan around the settled rows so that kept and written amounts together come to `due`.
// Open old records are overwritten first, further ones appended, and surplus ones deleted.
bool ScheduleRebuild::write(const ScheduleParty& party, const std::vector<Instalment>& plan, double due, bool descriz) {
    if (!ui::GSelect(key_.table)) return false;
    table::WorkArea& w = *table::current();

    // The instalments the kept rows hold: their row numbers, unless an open
    // row of the schedule has the same number (the open rest of a split row
    // takes the number of the instalment after it, which stays open).
    std::vector<const OldRow*> reusable;
    // held is the set of plan numbers to skip. If row 2 was split into a settled part and an open
    // rest that are both numbered 2, the number is not held and the plan's row 2 is written again.
    std::set<int> openItems, held;
    double keptSum = 0;
    int lastItem = plan.empty() ? 0 : plan.back().item;
    for (const OldRow& o : old_) {
        lastItem = std::max(lastItem, o.item);
        if (o.kept) {
            keptSum += o.impo;
        } else {
            reusable.push_back(&o);
            openItems.insert(o.item);
        }
    }
    for (const OldRow& o : old_)
        if (o.kept && !openItems.count(o.item)) held.insert(o.item);

    std::vector<Instalment> rows;
    double written = 0;
    for (const Instalment& i : plan) {
        if (held.count(i.item)) continue;
        rows.push_back(i);
        rows.back().impo = base::Round(i.impo, 2);
        written += rows.back().impo;
    }
    // The last written row absorbs rounding and whatever the kept rows differ from the plan. Due
    // 100 in 3 gives 33.33 three times, rest 0.01, last row 33.34. If row 1 is kept at 40, rows 2
    // and 3 start at 33.33, the rest is -6.66 and row 3 becomes 26.67.
    const double rest = base::Round(base::Round(due, 2) - keptSum - written, 2);
    if (!rows.empty()) {
        // Rounded again because adding two-decimal doubles can leave a tiny binary remainder.
        rows.back().impo = base::Round(rows.back().impo + rest, 2);
    } else if (rest != 0 && !plan.empty()) {
        // Every planned number is held by a settled row but the amount has changed, so the
        // difference gets a row of its own. Two settled rows of 50 with due now 120 give a row 3
        // of 20, with the date and payment type of the last planned instalment.
        Instalment extra = plan.back();
        extra.item = lastItem + 1;
        extra.descriz = " ";
        extra.impo = rest;
        rows.push_back(extra);
    }

    // Every record first: reused ones in row order, then appended ones.
    std::vector<std::uint32_t> recs;
    for (std::size_t i = 0; i < rows.size() && i < reusable.size(); ++i) recs.push_back(reusable[i]->rec);
    const std::size_t reused = recs.size();
    // Appending comes before any field is written, so a refused append can be undone by deleting
    // the new blanks, and the old schedule is still intact when false is returned.
    while (recs.size() < rows.size()) {
        if (!ui::NetFunz("APPEND BLANK")) {
            for (std::size_t i = reused; i < recs.size(); ++i) {
                w.goTo(recs[i]);
                w.deleteRecord();
            }
            scheduleFailed();
            return false;
        }
        recs.push_back(w.recNo());
        // An appended record is listed with the taken locks, so the destructor releases it along
        // with the others.
        taken_.push_back(w.recNo());
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Instalment& r = rows[i];
        w.goTo(recs[i]);
        if (w.deleted()) w.recall();
        w.fieldPut("ANNOFAT", Value(key_.year));
        w.fieldPut("NUM_FAT", Value(key_.number));
        w.fieldPut("ITEM", r.item);
        w.fieldPut("DAT_FAT", Value(party.dat_fat));
        w.fieldPut("TIPOP", Value(r.tipop));
        w.fieldPut("TIPODOC", Value(key_.tipodoc));
        w.fieldPut("TIPO", Value(party.tipo));
        w.fieldPut("CODICE", Value(party.codice));
        w.fieldPut("RAG_SOC", Value(party.rag_soc));
        if (descriz) w.fieldPut("DESCRIZ", Value(r.descriz));
        w.fieldPut("SCAD", Value(r.scad));
        w.fieldPut("IMPO", r.impo);
        // A reused record may still carry marks from its former instalment; an appended one starts
        // blank and needs no reset.
        if (i < reused) {
            w.fieldPut("PAGATO", Value(std::string(" ")));
            w.fieldPut("EMESSO", Value(std::string(" ")));
        }
    }
    // Old open rows beyond the new plan go, as when terms change from 4 instalments to 2: two
    // records are reused and two deleted.
    for (std::size_t i = reused; i < reusable.size(); ++i) {
        w.goTo(reusable[i]->rec);
        w.deleteRecord();
    }
    w.goTo(w.recNo());
    // Cleared only now, because `reusable` points into old_.
    old_.clear();
    return true;
}

namespace {

// The totals of `kind` over the visible rows of `rows` for the header's
// current record; the row table's record is put back.
DocumentTotals kindTotals(const ScheduleKind& kind, table::WorkArea& h, table::WorkArea& rows, TotalsHeader& th) {
    const std::uint32_t rowRec = rows.recNo();
    VatRates rates;
    // Header and rows are read with the same `rates` object. `th` goes back to the caller, which
    // needs its exchange rate to convert the advance.
    th = readTotalsHeader(h, rates);
    const std::vector<TotalsRow> r = readTotalsRows(rows, rates);
    rows.goTo(rowRec);
    return computeTotals(*kind.totals, th, r);
}

// A document's own amounts store every row, the charges and the
// contribution in IMPORTO and schedule what the customer pays; the
// supplier's schedule has no contribution or withholding.
bool ownAmounts(const ScheduleKind& kind) { return kind.totals->vat == RoundingProfile::Vat::ByCode; }

// The header's current record locked for what a posting writes there, and
// let go with the guard (a lock the caller holds stays with it).
class HeaderLock {
public:
    // Whether the lock was already held is noted before RLOCK is tried, since afterwards the two
    // cases look the same. The initialisers rely on rec_ being declared before held_.
    explicit HeaderLock(table::WorkArea& h) : h_(h), rec_(h.recNo()), held_(holdsLock(h, rec_)) {
        // RLOCK works on the current area, so the header's has to be selected first; it is still
        // selected after construction.
        table::select(h.alias());
        locked_ = ui::NetFunz("RLOCK");
    }
    ~HeaderLock() {
        if (locked_) releaseOwnLock(h_, rec_, held_);
    }
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;
    bool locked() const { return locked_; }

private:
    table::WorkArea& h_;
    std::uint32_t rec_;
    bool held_, locked_ = false;
};

// IMPORTO and IVA of `t` into the header's current record, which the caller
// holds locked.
void putAmounts(const ScheduleKind& kind, table::WorkArea& h, const DocumentTotals& t) {
    h.fieldPut("IMPORTO", ownAmounts(kind) ? t.importo() : t.totf);
    h.fieldPut("IVA", t.ivaf);
}

// The header's paid mark as its rows now give it, for a kind whose mark
// follows them; the header is current in `h` and locked.
void putPaidMark(const ScheduleKind& kind, table::WorkArea& h, const std::string& year, const std::string& number) {
    // Selecting the schedule table changes the current area, so the header is reached through `h`
    // from here on. The field is written only when the mark really differs.
    if (!kind.paidMark || !ui::GSelect(kind.table)) return;
    const std::string mark = paidMark(*table::current(), {kind.table, year, number, kind.tipodoc},
                                      table::fieldText(h, "PAGATO"));
    if (mark != table::fieldText(h, "PAGATO")) h.fieldPut("PAGATO", Value(mark));
}

} // namespace

// Brings header amounts, due rows and paid mark into line with the document as stored. False means
// a lock or an append was refused; true also covers a header or row table that could not be
// selected, where nothing is touched.
bool rebuildSchedule(const DocumentProfile& profile, const ScheduleKind& kind, const std::string& year,
                     const std::string& number) {
    // The rebuild puts the caller's work area back when it ends.
    ScheduleRebuild run({kind.table, year, number, kind.tipodoc});
    if (!ui::GSelect(profile.header) || !ui::GSelect(profile.rows)) return true;
    table::WorkArea& h = *table::area(profile.header);
    table::WorkArea& rows = *table::area(profile.rows);
    const bool present = h.seekIn(1, Value(base::Padr(year, 4) + base::Padr(number, 6)), false);
    if (!run.lockRows()) return false;
    // The header is gone, so there is nothing to plan from and the due rows left under its key are
    // dropped.
    if (!present) {
        run.drop();
        return true;
    }

    ui::ElincON();
    TotalsHeader th;
    const DocumentTotals t = kindTotals(kind, h, rows, th);
    // The header stays locked until its paid mark follows the rows written.
    HeaderLock header(h);
    // Nothing has been written yet, so leaving here keeps the old schedule as it was. The wait
    // notice has to be closed on this exit as well.
    if (!header.locked()) {
        ui::Elincoff();
        return false;
    }
    putAmounts(kind, h, t);
    // Kinds that store their own amounts schedule what t.due() gives. The others take totf plus
    // ivaf less totrite: 1000 + 220 - 200 schedules 1020.
    const double due = ownAmounts(kind) ? t.due() : t.totf + t.ivaf - t.totrite;
    const ScheduleParty party{h.fieldGet(profile.dateField).date(), h.fieldGet("TIPO").text(),
                              h.fieldGet("CODICE").text(), h.fieldGet("RAG_SOC").text()};
    const PaymentTerms terms = readPaymentTerms(h.fieldGet("COD_PAG").text());
    // The advance is typed in the document's currency, as its other amounts.
    const double advance = base::Round(inEuro(numberOf(h, "ANTICIPO"), th.cambio), 2);
    const bool written = run.write(party, planInstalments(terms, party.dat_fat, due, advance), due, kind.descriz);
    if (written) putPaidMark(kind, h, year, number);
    ui::Elincoff();
    return written;
}

// Removes the open due rows and leaves the settled ones. It returns true even when some stayed,
// after telling the user; false means only that the rows could not be locked.
bool dropSchedule(const ScheduleKind& kind, const std::string& year, const std::string& number) {
    const ScheduleKey key{kind.table, year, number, kind.tipodoc};
    bool stayed = false;
    {
        ScheduleRebuild run(key);
        if (!run.lockRows()) return false;
        stayed = run.drop(true);
    }
    if (stayed) scheduleStays(key, ScheduleLoss::CreditNote);
    return true;
}

// Derives the mark from the due rows: "S" when all are paid, "P" when paid and open ones are
// mixed. With no rows the mark held stays; with only open rows an "S" or "P" is blanked and any
// other mark is left alone. `planned` gives, by record number, PAGATO values to be used instead of
// the stored ones, and openToCome counts an open row not yet in the table.
std::string paidMark(table::WorkArea& s, const ScheduleKey& key, const std::string& held,
                     const std::map<std::uint32_t, std::string>& planned, bool openToCome) {
    const std::string k = base::Padr(key.year, 4) + base::Padr(key.number, 6);
    bool paid = false, open = openToCome;
    {
        table::KeepArea keep;
        keep.position(s);
        const table::NoFilter all(s);
        s.setOrder(1);
        s.setScope(std::nullopt, std::nullopt);
        // A soft seek lands on the first key at or after the wanted one, so the loop condition
        // also covers a document with no rows.
        for (s.seek(Value(k), true); !s.eof() && table::fieldText(s, "ANNOFAT") + table::fieldText(s, "NUM_FAT") == k;
             s.skip(1)) {
            if (s.deleted() || table::fieldText(s, "TIPODOC") != key.tipodoc) continue;
            const auto p = planned.find(s.recNo());
            ((p != planned.end() ? p->second : table::fieldText(s, "PAGATO")) == "S" ? paid : open) = true;
        }
    }
    if (paid) return open ? "P" : "S";
    if (!open) return held;
    return held == "S" || held == "P" ? std::string(" ") : held;
}

// The one test of what a rebuild must leave alone: paid, presented to the bank, or the open
// remainder left by a part payment, which is known only by how its description begins.
bool settledDueRow(const table::WorkArea& w) {
    return table::fieldText(w, "PAGATO") == "S" || table::fieldText(w, "EMESSO") == "S" ||
           table::fieldText(w, "DESCRIZ").starts_with(kOpenRemainderText);
}

std::vector<std::string> settledDueRows(const ScheduleKey& key) {
    table::KeepArea keep;
    std::vector<std::pair<int, std::string>> found;
    if (!ui::GSelect(key.table)) return {};
    table::WorkArea& w = *table::current();
    keep.position(w);
    const std::string k = base::Padr(key.year, 4) + base::Padr(key.number, 6);
    w.setOrder(1);
    w.setScope(std::nullopt, std::nullopt);
    for (w.seek(Value(k), true); !w.eof() && table::fieldText(w, "ANNOFAT") + table::fieldText(w, "NUM_FAT") == k;
         w.skip(1)) {
        if (w.deleted() || table::fieldText(w, "TIPODOC") != key.tipodoc || !settledDueRow(w)) continue;
        const int item = static_cast<int>(w.fieldGet("ITEM").number());
        // A row that is both paid and presented is described as paid; what is neither got here
        // through its description.
        const std::string state = table::fieldText(w, "PAGATO") == "S"   ? "pagata"
                                  : table::fieldText(w, "EMESSO") == "S" ? "presentata in banca"
                                                                         : "sospesa dopo un acconto";
        found.emplace_back(item, "rata " + std::to_string(item) + " del " + base::Dtoc(w.fieldGet("SCAD").date()) +
                                     " di " +
                                     base::Alltrim(base::Transform(w.fieldGet("IMPO"), "@E 999,999,999.99")) + " " +
                                     state);
    }
    // Order 1 is searched by year and number only, so the lines are put in row number order here.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

// Returns true when settled rows stand in the way, after listing them to the user; with none it
// returns false and shows nothing. `loss` changes only the wording.
bool scheduleStays(const ScheduleKey& key, ScheduleLoss loss) {
    const std::vector<std::string> rows = settledDueRows(key);
    if (rows.empty()) return false;
    std::string text = "Il documento " + base::Trim(key.year) + "/" + base::Trim(key.number) +
                       " ha scadenze gia' pagate o presentate in banca:";
    for (const std::string& r : rows) text += ";" + r;
    text += loss == ScheduleLoss::Delete ? ";;NON puo' essere cancellato" : ";;NON puo' diventare una nota di credito";
    text += ": si corregge con una nota di credito a parte.";
    ui::Msg(kTitle, text, "K", "!");
    return true;
}

// Finds the registered document kind that feeds this schedule table and TIPODOC, then looks at its
// header: true only if the header exists and its COD_VEN is "NC". The first matching kind decides.
bool creditNoteDue(const std::string& table, const std::string& tipodoc, const std::string& year,
                   const std::string& number) {
    for (const ScreenKind* kind : saveKinds()) {
        if (kind->scheduleTable != table || kind->scheduleTipodoc != tipodoc) continue;
        table::KeepArea keep;
        if (!ui::GSelect(kind->profile->header)) return false;
        table::WorkArea& h = *table::current();
        keep.position(h);
        return h.seekIn(1, Value(base::Padr(year, 4) + base::Padr(number, 6)), false) &&
               table::fieldText(h, "COD_VEN") == "NC";
    }
    return false;
}

// Stores the same header amounts as a rebuild but leaves the due rows alone. A missing header
// counts as done; false means the header could not be locked.
bool storeDocumentAmounts(const DocumentProfile& profile, const ScheduleKind& kind, const std::string& year,
                          const std::string& number) {
    table::KeepArea keep;
    if (!ui::GSelect(profile.header) || !ui::GSelect(profile.rows)) return true;
    table::WorkArea& h = *table::area(profile.header);
    table::WorkArea& rows = *table::area(profile.rows);
    if (!h.seekIn(1, Value(base::Padr(year, 4) + base::Padr(number, 6)), false)) return true;
    TotalsHeader th;
    const DocumentTotals t = kindTotals(kind, h, rows, th);
    HeaderLock header(h);
    if (!header.locked()) return false;
    putAmounts(kind, h, t);
    // The settled rows a credit note's drop kept give the mark.
    putPaidMark(kind, h, year, number);
    return true;
}

void viewSchedule(const ScheduleKey& key, const std::string& lookup) {
    table::KeepArea keep;
    if (!ui::GSelect(key.table)) return;
    table::WorkArea& w = *table::current();
    const int order = w.order();
    w.setOrder(1);
    const Value k(base::Padr(key.year, 4) + base::Padr(key.number, 6));
    w.setScope(k, k);
    // The scope covers year and number only, so the filter is needed to hide rows of another
    // TIPODOC under the same number.
    w.setFilter(std::make_shared<OfKind>(key.tipodoc));
    w.goTop();
    if (w.eof()) {
        ui::Msg(kTitle, "Per questo documento NON sono presenti righe di scadenziario.", "K", "I");
    } else {
        ui::GForm(std::string(kTitle), 15, 54, "M");
        ui::Puli("DN");
        get::GetList list;
        ui::GetBrowse(list, 1, 1, Value(), Value(), Value(lookup), Value(std::string("N")));
        ui::PBUTT("exit");
        while (ui::GRead(list) != event::K_ESC) {
        }
        ui::GForm();
    }
    // The form may have left another area current, so the table is selected again before its view
    // is undone. The earlier order comes back, while filter and scope are cleared, not restored.
    table::select(key.table);
    w.setFilter(nullptr);
    w.setScope(std::nullopt, std::nullopt);
    w.setOrder(order);
    w.goTop();
}

bool viewActiveSchedule(const DocumentProfile& profile, const ScheduleKind& kind) {
    const DocumentContext* ctx = activeDocument();
    const table::WorkArea* w = table::current();
    // Acts only while a document is active and its header table is the current area. The key comes
    // from the active document, not from the header's current record.
    if (!ctx || !w || w->alias() != profile.header) return false;
    viewSchedule({kind.table, ctx->annofat, ctx->num_fat, kind.tipodoc}, kind.view);
    return true;
}

} // namespace documents
