// The payment of open items (pr41_pag_menu, pr41_pagam, pr41_pagam_calc,
// pr41_pag_st).
#include "sales/pr41_pag.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "documents/context.hpp"
#include "documents/own_locks.hpp"
#include "documents/save_intent.hpp"
#include "documents/schedule.hpp"
#include "documents/totals.hpp"
#include "shell/intent_record.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "shell/look_again.hpp"

namespace sales {
namespace {

// The amount of a payment, in its field and in the question that confirms it.
constexpr const char* kAmountPicture = "999,999,999.99";

using base::Value;

constexpr const char* kCRLF = "\r\n";
constexpr const char* kAmount = "999,999,999.99";
const std::string kHeading =
    "Anno/N.Fatt.  I Scadenza   Descrizione                               Importo      Subtotale";

// A schedule row belongs to a sales invoice of Q_FATTUR unless it is of
// another document kind (an accompanying invoice's "FC" rows).
bool ofInvoice(const OpenItem& i) { return i.tipodoc == "FT" || base::Trim(i.tipodoc).empty(); }

// What the form shows and edits.
struct PaymentForm {
    PaymentRequest request;
    Value codice, pagato{std::string(" ")}, nSaldo{0.0};
    std::string rag_soc;
    std::string cMemo;
    double nTotale = 0;
    window::Mle* oMemo = nullptr;
    std::string annofat, num_fat;  // the texts written into paid rows
    std::vector<std::pair<std::uint32_t, double>> shown;  // the open rows listed: record, amount
};

std::vector<std::pair<std::uint32_t, double>> listed(const std::vector<OpenItem>& items) {
    std::vector<std::pair<std::uint32_t, double>> out;
    for (const OpenItem& i : items) out.emplace_back(i.rec, base::Round(i.impo, 2));
    return out;
}

// pr41_pagam_calc: the list of the customer's open rows and its total, which
// the amount takes.
bool pagamCalc(PaymentForm& f, const get::GetList& list) {
    const std::string codice = f.codice.isText() ? f.codice.text() : std::string();
    const std::vector<OpenItem> items = openItems(codice);
    // The print's heading names the customer, in invoice mode too.
    f.rag_soc.clear();
    if (!items.empty())
        if (table::WorkArea* s = table::area("Q_SCARIG")) {
            s->goTo(items.front().rec);
            f.rag_soc = table::fieldText(*s, "RAG_SOC");
        }
    f.shown = listed(items);
    f.cMemo = openItemsText(items, f.nTotale);
    f.nSaldo = Value(f.nTotale);
    if (f.oMemo) f.oMemo->setText(f.cMemo);
    for (const get::GetPtr& g : list)
        if (g && g->name() == "nSaldo") {
            g->updateBuffer();
            g->display();
        }
    return true;
}

// The locks a payment takes, released whatever way it ends.
class PaymentLocks {
public:
    ~PaymentLocks() { release(); }
    bool lockSchedule() {
        if (!ui::GSelect("Q_SCARIG")) return false;
        table::WorkArea& s = *table::current();
        scheduleHeld_ = s.fileLocked();
        if (!scheduleHeld_ && !ui::NetFunz("FLOCK")) return false;
        scheduleTaken_ = !scheduleHeld_;
        return true;
    }
    // The invoice `key` on Q_FATTUR's tag 1: its record (0 when none) and
    // whether its lock is had.
    bool lockInvoice(const std::string& key, std::uint32_t& rec) {
        rec = 0;
        table::WorkArea* w = table::area("Q_FATTUR");
        if (!w) return false;
        if (!w->seekIn(1, Value(key), false)) return true;
        rec = w->recNo();
        if (documents::holdsLock(*w, rec)) return true;
        if (!w->rlock(rec)) return false;
        invoices_.push_back(rec);
        return true;
    }
    void release() {
        if (table::WorkArea* w = table::area("Q_FATTUR"))
            for (std::uint32_t rec : invoices_) w->unlock(rec);
        invoices_.clear();
        if (scheduleTaken_)
            if (table::WorkArea* s = table::area("Q_SCARIG")) s->unlock();
        scheduleTaken_ = false;
    }

private:
    std::vector<std::uint32_t> invoices_;
    bool scheduleHeld_ = false, scheduleTaken_ = false;
};

// Closed: paid, the form goes; Back: to the form; Changed: to the form with
// its list read again (the open rows changed since it was shown).
enum class Outcome { Closed, Back, Changed };

// The next free instalment number of the document `key` in the schedule
// (the remainder of a split row takes it: never a second row of one key).
int nextItem(table::WorkArea& s, const std::string& key) {
    int last = 0;
    const int order = s.order();
    s.setOrder(1);
    for (s.seek(Value(key), true); !s.eof() && table::fieldText(s, "ANNOFAT") + table::fieldText(s, "NUM_FAT") == key;
         s.skip(1))
        last = std::max(last, static_cast<int>(table::fieldNumber(s, "ITEM")));
    s.setOrder(order);
    return last + 1;
}

// The fields a payment writes on one record: what each held before and what
// the payment writes there.
struct Change {
    const char* table;
    std::uint32_t rec;
    std::vector<std::pair<const char*, Value>> fields;  // field, value written
};

// The invoice's paid mark once the payment is written (documents::paidMark):
// read before the writes, under the schedule's lock and the invoice's, where
// every row the payment changes is paid and a split leaves its remainder
// open. `held` is what the invoice's header holds now.
std::string stateAfter(table::WorkArea& s, const OpenItem& i, const std::string& held,
                       const std::vector<std::uint32_t>& changed, const std::optional<OpenItem>& split) {
    std::map<std::uint32_t, std::string> planned;
    for (std::uint32_t rec : changed) planned[rec] = "S";
    const bool rest = split && split->annofat + split->num_fat == i.annofat + i.num_fat && split->tipodoc == i.tipodoc;
    return documents::paidMark(s, {"Q_SCARIG", i.annofat, i.num_fat, i.tipodoc}, held, planned, rest);
}

void write(table::WorkArea& w, const Change& c) {
    w.goTo(c.rec);
    for (const auto& [field, v] : c.fields) w.fieldPut(field, v);
}

// The record of a payment under way: the customer, then, for every field of
// every record it changes, the record's number, the field and what it held
// before ("Q_SCARIG", "Q_FATTUR") and what the payment writes there (the same
// names with ":dopo"), and what the remainder of a split row will hold
// ("Q_SCARIG:resto"); then the remainder's record once appended. A payment
// cut short is taken back from it.
std::string fieldLine(std::uint32_t rec, const char* field, const Value& v) {
    return std::to_string(rec) + "|" + field + "|" + shell::heldText(v);
}

documents::IntentLines paymentRecord(const std::string& codice, const std::vector<Change>& changes,
                                     const std::vector<std::pair<const char*, Value>>& remainder) {
    documents::IntentLines lines{{"cliente", codice}};
    for (const Change& c : changes) {
        table::WorkArea& w = *table::area(c.table);
        w.goTo(c.rec);
        for (const auto& [field, v] : c.fields) {
            lines.emplace_back(c.table, fieldLine(c.rec, field, w.fieldGet(field)));
            lines.emplace_back(std::string(c.table) + ":dopo", fieldLine(c.rec, field, v));
        }
    }
    for (const auto& [field, v] : remainder) lines.emplace_back("Q_SCARIG:resto", std::string(field) + "|" + shell::heldText(v));
    return lines;
}

Outcome pay(PaymentForm& f) {
    PaymentLocks locks;
    if (!locks.lockSchedule()) return Outcome::Closed;
    // A payment another workstation left half-way is taken back first: its
    // rows are not paid on again as it left them.
    shell::lookAgainAfterLocks(kPaymentProgram);
    const std::string codice = f.codice.isText() ? f.codice.text() : std::string();
    std::vector<OpenItem> items;
    std::map<std::string, std::uint32_t> invoices;  // key -> record in Q_FATTUR (0: none)
    try {
        items = openItems(codice);
        for (const OpenItem& i : items) {
            if (!ofInvoice(i) || invoices.count(i.annofat + i.num_fat)) continue;
            std::uint32_t rec = 0;
            if (!locks.lockInvoice(i.annofat + i.num_fat, rec)) throw std::runtime_error("lock");
            invoices[i.annofat + i.num_fat] = rec;
        }
    } catch (const std::exception&) {
        locks.release();
        ui::Msg("Archivi", "Una delle fatture in pagamento e' in fase di modifica", "K", "!");
        return Outcome::Back;
    }
    // The rows are read again under the lock: paid or changed meanwhile at
    // another workstation, the amount typed no longer matches what is open,
    // and nothing is paid.
    if (listed(items) != f.shown) {
        locks.release();
        ui::Msg("Pagamento",
                "Le scadenze aperte del cliente sono state modificate;da un'altra postazione.;;Il pagamento NON e' "
                "stato registrato: controllare l'elenco aggiornato;e l'importo del saldo.",
                "K", "!");
        return Outcome::Changed;
    }

    // The plan: which rows are paid with which text, and the row split.
    double nSaldo = f.nSaldo.isNumber() ? f.nSaldo.number() : 0;
    std::vector<std::pair<OpenItem, const char*>> paid;
    std::optional<OpenItem> split;
    double splitPaid = 0;
    std::vector<OpenItem> rest = items;
    if (f.request.fbflg && f.pagato.isText() && f.pagato.text() == "S") {
        const std::string current = base::Padr(f.request.annofat, 4) + base::Padr(f.request.num_fat, 6);
        auto first = rest.end();
        for (auto it = rest.begin(); it != rest.end(); ++it)
            if (it->annofat + it->num_fat == current && ofInvoice(*it) &&
                (first == rest.end() || it->item < first->item))
                first = it;
        if (first != rest.end()) {
            if (documents::cents(nSaldo) < documents::cents(first->impo)) {
                locks.release();
                ui::Msg("Importo errato",
                        "Per poter chiudere la fattura corrente occorre inserire un importo;maggiore o uguale a "
                        "quello della fattura.",
                        "K", "X");
                return Outcome::Back;
            }
            nSaldo -= first->impo;
            paid.emplace_back(*first, "Pagato  in FT/");
            rest.erase(first);
        }
    }
    for (const OpenItem& i : rest) {
        nSaldo = base::Round(nSaldo, 2);
        if (nSaldo == 0) break;
        if (documents::cents(nSaldo) >= documents::cents(i.impo)) {
            nSaldo -= i.impo;
            paid.emplace_back(i, "Saldo   in FT/");
            continue;
        }
        split = i;
        splitPaid = nSaldo;
        break;
    }

    table::WorkArea& s = *table::area("Q_SCARIG");
    table::select("Q_SCARIG");
    // Every field the payment writes, known before its first write.
    const base::Date today = masters::workingDate();
    std::vector<Change> changes;
    std::vector<std::uint32_t> changed;
    std::map<std::string, const OpenItem*> touched;
    for (const auto& [i, what] : paid) {
        changes.push_back({"Q_SCARIG", i.rec,
                           {{"PAGATO", Value(std::string("S"))},
                            {"SCAD", Value(today)},
                            {"DESCRIZ", Value(what + f.num_fat + "/" + f.annofat)}}});
        changed.push_back(i.rec);
        touched[i.annofat + i.num_fat] = &i;
    }
    std::vector<std::pair<const char*, Value>> remainderFields;
    if (split) {
        changes.push_back({"Q_SCARIG", split->rec,
                           {{"PAGATO", Value(std::string("S"))},
                            {"SCAD", Value(today)},
                            {"IMPO", Value(splitPaid)},
                            {"DESCRIZ", Value("Acconto in FT/" + f.num_fat + "/" + f.annofat)}}});
        changed.push_back(split->rec);
        const std::string key = split->annofat + split->num_fat;
        double total = 0;
        if (table::WorkArea* h = table::area("Q_FATTUR"); h && invoices.count(key) && invoices[key]) {
            h->goTo(invoices[key]);
            total = table::fieldNumber(*h, "IMPORTO") + table::fieldNumber(*h, "IVA");
        }
        remainderFields = {{"ANNOFAT", Value(split->annofat)},
                {"NUM_FAT", Value(split->num_fat)},
                {"SCAD", Value(today)},
                {"ITEM", Value(static_cast<double>(nextItem(s, key)))},
                {"IMPO", Value(base::Round(split->impo - splitPaid, 2))},
                {"DESCRIZ", Value(base::Left(std::string(documents::kOpenRemainderText) +
                                                 base::Alltrim(base::Transform(Value(total), "999999999999999.99")),
                                             34))}};
        touched[key] = &*split;
    }
    const std::string stamp = documents::timeStamp();
    for (const auto& [key, item] : touched) {
        if (!ofInvoice(*item) || !invoices.count(key) || !invoices[key]) continue;
        table::WorkArea& h = *table::area("Q_FATTUR");
        h.goTo(invoices[key]);
        const std::string mark = stateAfter(s, *item, table::fieldText(h, "PAGATO"), changed, split);
        changes.push_back({"Q_FATTUR", invoices[key], {{"TIMESTAMP", Value(stamp)}, {"PAGATO", Value(mark)}}});
    }
    // Recorded as under way before its first write: a workstation that stops
    // half-way leaves the record, and the next start takes the payment back.
    documents::IntentLines record = paymentRecord(codice, changes, remainderFields);
    if (split) record.emplace_back("righe", std::to_string(s.recCount()));  // before the remainder's append
    documents::SaveIntent intent;
    if (!intent.begin(kPaymentProgram, record)) {
        locks.release();
        ui::Msg("Pagamento", "Il pagamento NON e' stato registrato:;impossibile scrivere nella cartella dei dati.", "K",
                "X");
        return Outcome::Back;
    }
    table::select("Q_SCARIG");
    std::uint32_t remainder = 0;
    std::vector<Value> copy;
    if (split) {
        s.goTo(split->rec);
        for (int n = 1; n <= s.fieldCount(); ++n) copy.push_back(s.fieldGet(s.field(n).name));
        // The remainder's record first: a refused append changes nothing.
        if (!ui::NetFunz("APPEND BLANK")) {
            intent.end();
            locks.release();
            return Outcome::Back;
        }
        remainder = s.recNo();
        record.emplace_back("resto", std::to_string(remainder));
        intent.lines(record);
    }
    for (const Change& c : changes)
        if (std::string(c.table) == "Q_SCARIG") write(s, c);
    if (split) {
        s.goTo(remainder);
        for (int n = 1; n <= s.fieldCount(); ++n) s.fieldPut(s.field(n).name, copy[static_cast<std::size_t>(n - 1)]);
        for (const auto& [field, v] : remainderFields) s.fieldPut(field, v);
    }
    if (table::WorkArea* h = table::area("Q_FATTUR"))
        for (const Change& c : changes)
            if (std::string(c.table) == "Q_FATTUR") write(*h, c);
    if (table::WorkArea* h = table::area("Q_FATTUR")) h->commit();
    s.commit();
    intent.end();
    locks.release();
    ui::Msg("Pagamento", "Scadenziario aggiornato con successo.");
    return Outcome::Closed;
}

} // namespace

shell::IntentLineRules paymentLines() {
    using shell::fieldLine, shell::heldLine, shell::partsLine, shell::recordLine;
    shell::IntentLineRules l{shell::textLine("cliente"), recordLine("resto"), recordLine("righe"),
                             partsLine("Q_SCARIG:resto", '|', {fieldLine("campo"), heldLine("valore")})};
    for (const char* name : {"Q_SCARIG", "Q_FATTUR", "Q_SCARIG:dopo", "Q_FATTUR:dopo"})
        l.push_back(partsLine(name, '|', {recordLine("record"), fieldLine("campo"), heldLine("valore")}));
    return l;
}

bool takeBackPayment(const documents::IntentLines& lines, const std::string& host, bool tell) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_FATTUR") || !ui::GSelect("Q_SCARIG")) return false;
    table::WorkArea& s = *table::area("Q_SCARIG");
    table::WorkArea& h = *table::area("Q_FATTUR");
    const bool scheduleHeld = s.fileLocked();
    if (!scheduleHeld && !s.flock()) return false;
    std::vector<std::uint32_t> taken;  // the invoices locked here
    const auto release = [&] {
        for (std::uint32_t rec : taken) h.unlock(rec);
        if (!scheduleHeld) s.unlock();
    };
    // Each record's fields: what they held before and (in records of this
    // release) what the payment wrote there.
    struct Field {
        std::string name;
        Value before, after;
        bool written = false;  // `after` known
    };
    std::map<std::pair<table::WorkArea*, std::uint32_t>, std::vector<Field>> records;
    std::vector<std::pair<table::WorkArea*, std::uint32_t>> order;
    std::vector<std::pair<std::string, Value>> rest;
    std::string codice;
    std::uint32_t remainder = 0, rowsBefore = 0;
    for (const auto& [name, value] : lines) {
        if (name == "cliente") codice = value;
        if (name == "resto") remainder = static_cast<std::uint32_t>(base::Val(value));
        if (name == "righe") rowsBefore = static_cast<std::uint32_t>(base::Val(value));
        if (name == "Q_SCARIG:resto") {
            const std::size_t bar = value.find('|');
            if (bar != std::string::npos) rest.emplace_back(value.substr(0, bar), shell::heldValue(value.substr(bar + 1)));
            continue;
        }
        const bool after = name == "Q_SCARIG:dopo" || name == "Q_FATTUR:dopo";
        if (name != "Q_SCARIG" && name != "Q_FATTUR" && !after) continue;
        const std::size_t bar = value.find('|'), bar2 = bar == std::string::npos ? bar : value.find('|', bar + 1);
        if (bar2 == std::string::npos || bar2 + 1 >= value.size()) continue;
        table::WorkArea* w = name.rfind("Q_SCARIG", 0) == 0 ? &s : &h;
        const auto rec = static_cast<std::uint32_t>(base::Val(value.substr(0, bar)));
        if (rec == 0 || rec > w->recCount()) continue;
        const std::string field = value.substr(bar + 1, bar2 - bar - 1);
        const Value v = shell::heldValue(value.substr(bar2 + 1));
        std::vector<Field>& fields = records[{w, rec}];
        if (fields.empty()) order.emplace_back(w, rec);
        auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& x) { return x.name == field; });
        if (it == fields.end()) it = fields.insert(fields.end(), Field{field, Value(), Value(), false});
        if (after) {
            it->after = v;
            it->written = true;
        } else {
            it->before = v;
        }
    }
    for (const auto& [w, rec] : order)
        if (w == &h && !documents::holdsLock(h, rec)) {
            if (!h.rlock(rec)) {
                release();
                return false;
            }
            taken.push_back(rec);
        }
    // A record goes back only while it holds, field by field, what it held
    // before or what the payment wrote: one changed since (paid or changed
    // at another workstation after the cut) stays as it is, and is named.
    shell::LaterChanges later;
    const std::string stamp = documents::timeStamp();
    const auto restore = [&](table::WorkArea& w, std::uint32_t rec) {
        const std::vector<Field>& fields = records[{&w, rec}];
        w.goTo(rec);
        const bool ours = std::all_of(fields.begin(), fields.end(), [&](const Field& f) {
            return !f.written || shell::stores(w, f.name, f.before) || shell::stores(w, f.name, f.after);
        });
        if (!ours) later.add(w.alias(), rec);
        else
            for (const Field& f : fields) w.fieldPut(f.name, f.before);
        return ours;
    };
    for (const auto& [w, rec] : order)
        if (w == &s) restore(s, rec);
    // A remainder appended and cut before the record named it: blank, past
    // the rows there were (under the schedule's lock nobody else appends).
    const auto blank = [&] { return s.record().bytes().find_first_not_of(' ', 1) == std::string_view::npos; };
    if (remainder == 0 && rowsBefore > 0)
        for (std::uint32_t r = rowsBefore + 1; r <= s.recCount(); ++r) {
            s.goTo(r);
            if (!s.deleted() && blank()) s.deleteRecord();
        }
    if (remainder > 0 && remainder <= s.recCount()) {
        // The remainder goes while it is as the payment made it: blank (the
        // append cut short) or holding the split row's rest.
        s.goTo(remainder);
        const bool ours = blank() || (!rest.empty() && std::all_of(rest.begin(), rest.end(), [&](const auto& f) {
                                        return shell::stores(s, f.first, f.second);
                                    }) && table::fieldText(s, "PAGATO") != "S");
        if (!s.deleted() && (ours || rest.empty())) s.deleteRecord();
        else if (!s.deleted()) later.add(s.alias(), remainder);
    }
    // Each invoice, put back or changed since, takes the paid mark its
    // schedule now gives (rows kept as another workstation changed them).
    for (const auto& [w, rec] : order) {
        if (w != &h) continue;
        const bool ours = restore(h, rec);
        const std::string held = table::fieldText(h, "PAGATO");
        const std::string mark = documents::paidMark(
            s, {"Q_SCARIG", table::fieldText(h, "ANNOFAT"), table::fieldText(h, "NUM_FAT"), "FT"}, held);
        h.goTo(rec);
        if (!ours && mark == held) continue;
        h.fieldPut("PAGATO", Value(mark));
        h.fieldPut("TIMESTAMP", Value(stamp));
    }
    h.commit();
    s.commit();
    release();
    if (tell)
        ui::Msg("Pagamento interrotto",
                "Il pagamento del cliente " + base::Trim(codice) + ";era stato interrotto" +
                    (host.empty() ? std::string() : " sulla postazione " + host) +
                    ".;;Scadenze e fatture sono tornate come prima:;il pagamento va registrato di nuovo." + later.told(),
                "K", "!");
    return true;
}

std::vector<OpenItem> openItems(const std::string& codice) {
    std::vector<OpenItem> out;
    table::KeepArea keep;
    if (!ui::GSelect("Q_SCARIG")) return out;
    table::WorkArea& s = *table::current();
    keep.order(s);
    const std::string key = base::Padr(codice, 8);
    s.setOrder(3);
    for (s.seek(Value(key), true); !s.eof() && table::fieldText(s, "CODICE") == key; s.skip(1)) {
        if (table::fieldText(s, "PAGATO") == "S") continue;
        OpenItem i;
        i.rec = s.recNo();
        i.annofat = table::fieldText(s, "ANNOFAT");
        i.num_fat = table::fieldText(s, "NUM_FAT");
        i.tipodoc = table::fieldText(s, "TIPODOC");
        i.descriz = table::fieldText(s, "DESCRIZ");
        i.item = static_cast<int>(table::fieldNumber(s, "ITEM"));
        i.dat_fat = s.fieldGet("DAT_FAT").date();
        i.scad = s.fieldGet("SCAD").date();
        i.impo = table::fieldNumber(s, "IMPO");
        out.push_back(i);
    }
    // The tag's key holds the instalment number in one character, so rows of
    // instalment ten and more would come first: they are ordered here by number.
    std::stable_sort(out.begin(), out.end(), [](const OpenItem& a, const OpenItem& b) {
        if (a.dat_fat != b.dat_fat) return a.dat_fat < b.dat_fat;
        if (a.item != b.item) return a.item < b.item;
        return a.rec < b.rec;
    });
    return out;
}

std::string openItemsText(const std::vector<OpenItem>& items, double& total) {
    total = 0;
    const std::string rule(91, '=');
    std::string memo = kHeading + kCRLF + rule;
    for (const OpenItem& i : items) {
        total += i.impo;
        memo += kCRLF + i.annofat + " " + i.num_fat + " " + base::Transform(Value(static_cast<double>(i.item)), "999") +
                " " + base::Padr(base::Dtoc(i.scad), 10) + " " + base::Padr(i.descriz, 34) + " " +
                base::Transform(Value(i.impo), kAmount) + " " + base::Transform(Value(total), kAmount);
    }
    memo += kCRLF + rule + kCRLF + base::Padr("TOTALE DA PAGARE", 77) + base::Transform(Value(total), kAmount);
    return memo;
}

bool pr41_pag_st(const std::string& cMemo, const std::string& rag_soc) {
    print::put("sys_prn", "lpt1");
    print::put("sys_model", "printer");
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return false;
    print::openPrintOutput();
    print::PgHd_Init();
    macro::PrivateScope scope;
    const std::string title = "Elenco sospesi cliente: " + base::Trim(rag_soc);
    const std::string page = "pag." + base::StrZero(print::num("prn_page") + 1, 4) + " Data " +
                             base::Dtoc(masters::workingDate());
    base::Array header;
    header.emplace_back(base::Padc(title, 91));
    header.emplace_back(std::string());
    header.emplace_back(base::Padl(page, 91));
    header.emplace_back(std::string(91, '-'));
    scope.declare("header_", Value(std::move(header)));
    ui::StincON();
    print::Cond_ON();
    print::PageHead();
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = cMemo.find(kCRLF, from);
        print::NextLine(1, Value(cMemo.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    print::Norm_ON();
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
    return true;
}

bool pr41_pagam(const PaymentRequest& request) {
    macro::RunningProgram running("pr41_pagam");
    table::KeepArea keep;
    PaymentForm f;
    f.request = request;
    if (request.fbflg) {
        f.codice = Value(base::Padr(request.codice, 8));
        f.annofat = request.annofat;
        f.num_fat = request.num_fat;
    } else {
        f.codice = Value(std::string(8, ' '));
        f.num_fat = "cash";
    }
    macro::PrivateScope scope;
    scope.declare("codice", f.codice);

    ui::GForm("Pagamenti Cliente ", 25, 98, "L");
    ui::Puli("DN");
    ui::GSelect("Q_FATTUR");
    int scheduleOrder = 0;
    if (ui::GSelect("Q_SCARIG")) scheduleOrder = table::current()->order();
    window::Form& form = *ui::currentForm();
    get::GetList list;
    const get::GetList* listPtr = &list;
    if (!request.fbflg) {
        ui::GSelect("Q_CLIENT");
        ui::GSay(1, 12, Value(std::string("Cliente")), {.justy = 1});
        get::addGetAtCursor(list, get::varOf(f.codice), "codice", "@!");
        if (window::Form* cf = ui::currentForm()) cf->setCursor(list.back()->row(), list.back()->col() + 8);
        ui::GetSet("...", list, [&f, listPtr](get::Get&) {
            macro::assignVariable("codice", f.codice);
            return pagamCalc(f, *listPtr);
        });
    }
    const int top = request.fbflg ? 1 : 3;
    // The list only shows: its field is not one the cursor stops on.
    get::GetList shown;
    f.oMemo = ui::GetMemo(shown, top, 1, form.MaxRow() - 6, form.MaxCol() - 2, f.cMemo, "N");
    ui::GSay(form.MaxRow() - 4, 20, Value(std::string("Versamento In Saldo")), {.justy = 1});
    get::addGetAtCursor(list, get::varOf(f.nSaldo), "nSaldo", std::string("@S ") + kAmountPicture);
    if (request.fbflg) {
        const get::Get& amount = *list.back();
        get::addGet(list, amount.row(), amount.col() + amount.width() + 2, get::varOf(f.pagato), "pagato", "!");
        form.setCursor(list.back()->row(), list.back()->col() + 1);
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({" ", "S", "N"}); });
        const get::Get& p = *list.back();
        ui::GSay(p.row(), p.col() + p.width() + 5, Value(std::string("Chiudi fattura corrente")));
    }
    for (const char* b : {"exit", "ok", "stampa", "match"}) ui::PBUTT(b);
    pagamCalc(f, list);
    ui::Getframe(list);

    for (;;) {
        if (request.fbflg) event::PostAppEvent(event::K_TAB);
        int key;
        {
            event::ScopedBinding f9(event::K_F9, ui::endReadAction);
            key = ui::GRead(list, 0);
        }
        if (key == event::K_F9) {
            pr41_pag_st(f.cMemo, f.rag_soc);
            continue;
        }
        const double amount = f.nSaldo.isNumber() ? f.nSaldo.number() : 0;
        if (key == event::K_ESC || key == event::E_CLOSE || amount <= 0) break;
        if (documents::cents(amount) > documents::cents(f.nTotale)) {
            ui::Msg("Saldo", "L'importo del saldo deve essere UGUALE o INFERIORE al totale.", "K", "!");
            continue;
        }
        if (!documents::mayChange()) {
            ui::Msg("Pagamento", "Pagamento non registrato:;l'utente ha solo diritti di consultazione.", "K", "!");
            continue;
        }
        // The question names the amount as its field shows it: what is paid
        // is what the clerk reads before saying yes.
        if (ui::Msg("Pagamento",
                    "Confermi il pagamento di " + base::Alltrim(base::Transform(Value(amount), kAmountPicture)) +
                        " euro?",
                    "SN", "!", 2) != "S")
            continue;
        const Outcome o = pay(f);
        if (o == Outcome::Closed) break;
        if (o == Outcome::Changed) pagamCalc(f, list);
    }
    ui::GForm();
    if (table::WorkArea* s = table::area("Q_SCARIG")) {
        s->setOrder(scheduleOrder);
        s->goTop();
    }
    return true;
}

bool pr41_pag_menu() {
    PaymentRequest r;
    r.fbflg = false;
    return pr41_pagam(r);
}

} // namespace sales
