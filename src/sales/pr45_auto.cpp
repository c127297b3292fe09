// The automatic invoicing of transport documents (pr45_auto).
#include "sales/pr45_auto.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "documents/context.hpp"
#include "documents/header_rules.hpp"
#include "documents/numbering.hpp"
#include "documents/totals.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "sales/ddt_invoicing.hpp"
#include "sales/pr41.hpp"
#include "sales/pr41_sca.hpp"
#include "sales/profiles.hpp"
#include "ui/form_fields.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace sales {
namespace {

using base::Value;

// An append given up: the run stops where it is.
struct AutoStop {};

constexpr std::string_view kTitle = "Pr45_auto";
constexpr const char* kCrlf = "\r\n";
// Rows an invoice takes from its documents before a continuation invoice.
constexpr double kRowLimit = 990;
// The widest row number ITEM holds.
constexpr double kLastItem = 999;

// A customer of the run and its documents in scan order.
struct Customer {
    std::string party;                 // TIPO + CODICE
    std::vector<std::string> documents;  // ANNOBOL + NUM_BOL
    std::string ragSoc;
};

std::string text(const table::WorkArea& w, const char* field) { return w.fieldGet(field).text(); }

// Selects the table in its first order; one that cannot be selected ends the run. Each call
// changes the current area, so code that needs another table current has to select it again.
table::WorkArea& area(const char* alias) {
    if (!ui::GSelect(alias)) throw AutoStop{};
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    return w;
}

// The invoice being written.
class AutoInvoice {
public:
    // run and log are kept as references and must outlive the object. One object serves the whole
    // run: open sets the key and the charges anew, while written_ goes on counting.
    AutoInvoice(const AutoInvoicing& run, const std::function<void(const std::string&)>& log)
        : run_(run), log_(log) {
        ctx_.profile = &invoiceProfile();
        ctx_.company = documents::loadCompanySwitches();
    }

    // Opens a new invoice for the customer on which Q_CLIENT stands, with
    // the header fields of `from` when given (a continuation).
    void open(const table::WorkArea& client, const std::vector<Value>* from) {
        // The key is set again at each opening, so that a continuation does not start from the
        // number of the invoice just closed. The year is that of the invoice date, not of the
        // documents.
        ctx_.annofat = base::StrZero(run_.dat_fat.year(), 4);
        ctx_.num_fat = "999999";
        ctx_.fbflg = true;
        pr41_num(ctx_);
        const documents::NewHeader got =
            documents::appendHeader(invoiceProfile(), ctx_, documents::NumberOrigin::Proposed,
                                    [&](table::WorkArea& h) { from ? restore(h, *from) : fill(h, client); });
        if (got != documents::NewHeader::Appended) throw AutoStop{};
        // close() finds the header again by this record number, whatever has moved the table in
        // between.
        header_ = table::current()->recNo();
        table::WorkArea& rows = area("Q_RIFATT");
        rows.setScope(Value(ctx_.key()), Value(ctx_.key()));
        // A continuation starts from zero too: the charges gathered so far were written to the
        // invoice just closed and would otherwise be charged twice. The switch starts again from
        // the customer's own.
        totSpese_ = 0;
        spese_ = base::Trim(text(client, "SPESE")) == "S" ? "S" : "N";
        account_ = {};
    }

    // Closes the invoice: totals, charges, stamp and (not for a credit
    // note) its schedule; the header's fields as they then stand.
    std::vector<Value> close() {
        // The charges go in before the totals, so that the totals count them
        // also where no schedule writes them again (a credit note).
        table::WorkArea& h = area("Q_FATTUR");
        h.goTo(header_);
        h.fieldPut("SPESE", Value(spese_));
        h.fieldPut("SPESETR", totSpese_);
        if (!account_.code().empty()) h.fieldPut("CODICEST", Value(account_.code()));
        h.fieldPut("TIMESTAMP", Value(documents::timeStamp()));
        documents::prcomm_totfatt();
        h.goTo(header_);
        std::vector<Value> saved;
        // Fields count from 1 and the vector from 0, so field f lands at index f - 1, where
        // restore looks for it. They are taken after the totals and before the schedule.
        for (int f = 1; f <= h.fieldCount(); ++f) saved.push_back(h.fieldGet(f));
        if (base::Trim(run_.cod_ven) != "NC") {
            area("Q_RIFATT").setScope(Value(ctx_.key()), Value(ctx_.key()));
            pr41_sca(ctx_);
        }
        area("Q_RIFATT").setScope(std::nullopt, std::nullopt);
        table::WorkArea& hh = area("Q_FATTUR");
        hh.goTo(header_);
        hh.unlock(header_);
        log_("Fattura n. " + ctx_.annofat + "/" + ctx_.num_fat + kCrlf + "============" + kCrlf + kCrlf);
        ++written_;
        return saved;
    }

    // How many invoices were closed.
    int written() const { return written_; }

    // The invoice's last row number, 0 without rows.
    double lastItem() {
        table::WorkArea& rows = area("Q_RIFATT");
        rows.setScope(Value(ctx_.key()), Value(ctx_.key()));
        // Relies on order 1 running by row number within the invoice, so that the bottom of the
        // range has the highest ITEM. An invoice without rows gives 0, and its first row then gets
        // number 1.
        rows.goBottom();
        return rows.eof() ? 0 : rows.fieldGet("ITEM").number();
    }

    // The document's transport charges, its charges switch and its
    // transport account, as the import of a customer's documents takes them.
    void charges(const table::WorkArea& ddt) {
        // Charges add up: documents with 10 and 5 leave 15 for SPESETR at the closing. The switch
        // goes one way: one document with "S" turns it on, and a later one without it does not
        // turn it off.
        totSpese_ += ddt.fieldGet("SPESETR").number();
        if (base::Trim(text(ddt, "SPESE")) == "S") spese_ = "S";
        account_.take(ddt);
    }

    const documents::DocumentContext& ctx() const { return ctx_; }

private:
    // The customer's block as the invoice form's lookup copies it (charges
    // and their accounts included), then what this run sets itself.
    void fill(table::WorkArea& h, const table::WorkArea& c) {
        // A customer not on file leaves the area at end of file: kind, code and customer block
        // then stay unfilled, and SPESEBA becomes 0.
        const bool found = !c.eof();
        if (found) {
            h.fieldPut("TIPO", c.fieldGet("TIPO"));
            h.fieldPut("CODICE", c.fieldGet("CODICE"));
            documents::copyCustomerBlock(h, text(c, "TIPO") + text(c, "CODICE"));
        }
        // These come after the customer's block, so that the run's own values stand wherever the
        // block sets the same field.
        h.fieldPut("DAT_FAT", Value(run_.dat_fat));
        h.fieldPut("COD_VEN", Value(run_.cod_ven));
        h.fieldPut("TRASPOR", Value(causalText_));
        h.fieldPut("SPESEBA", found ? c.fieldGet("SPESEBA") : Value(0.0));
        h.fieldPut("MAGASN", Value(std::string("N")));
    }
    void restore(table::WorkArea& h, const std::vector<Value>& from) {
        // The key fields are left out because the new header already has its own number. The other
        // fields are copied, the former SPESETR among them, which close() overwrites with the new
        // sum.
        const int year = h.fieldPos("ANNOFAT"), num = h.fieldPos("NUM_FAT");
        for (int f = 1; f <= h.fieldCount() && f <= static_cast<int>(from.size()); ++f)
            if (f != year && f != num) h.fieldPut(f, from[static_cast<std::size_t>(f - 1)]);
    }

public:
    // Goes into TRASPOR of a header made by fill, so runAutoInvoicing sets it before the first
    // open; it stays empty when the causal is not on file.
    std::string causalText_;

private:
    const AutoInvoicing& run_;
    const std::function<void(const std::string&)>& log_;
    documents::DocumentContext ctx_;
    std::uint32_t header_ = 0;
    double totSpese_ = 0;
    int written_ = 0;  // the invoices closed
    std::string spese_ = "N";
    TransportAccount account_;
};

// Whether causal `code` lets its documents be invoiced (FATTUR "S").
class Causals {
public:
    // Each code is looked up once and its answer kept, a refusal included; a code not on file
    // counts as not invoiceable. A first look-up changes the current area, so select goes through
    // its own reference to Q_BOLLE.
    bool invoiceable(const std::string& code) {
        auto it = known_.find(code);
        if (it != known_.end()) return it->second;
        table::WorkArea& c = area("Q_CAUVEN");
        const bool ok = c.seek(Value(code), false) && base::Trim(text(c, "FATTUR")) == "S";
        return known_.emplace(code, ok).first->second;
    }

private:
    std::map<std::string, bool> known_;
};

std::vector<Customer> select(const AutoInvoicing& run) {
    const InvoicedDocuments invoiced;
    Causals causals;
    std::vector<Customer> out;
    // Holds positions in out and not pointers, which would go bad when the vector grows. The
    // positions are valid until the sort, which comes after their last use.
    std::map<std::string, std::size_t> byParty;
    table::WorkArea& b = area("Q_BOLLE");
    const std::string lastYear = base::StrZero(run.data_a.year(), 4);
    // The scan begins with the first year of the range and stops past the last. For 15 December
    // 2023 to 20 January 2024 it passes over the documents of both years, and the date test drops
    // those outside the range.
    b.seek(Value(base::StrZero(run.data_da.year(), 4)), true);
    for (; !b.eof() && text(b, "ANNOBOL") <= lastYear; b.skip(1)) {
        if (text(b, "TIPO") != "C") continue;
        const base::Date d = b.fieldGet("DAT_BOL").date();
        // Both ends are inside the range: a document dated on data_a gives a difference of 0,
        // which passes.
        if (d.empty() || d - run.data_da < 0 || run.data_a - d < 0) continue;
        if (!causals.invoiceable(text(b, "COD_VEN"))) continue;
        if (invoiced.holds(text(b, "NUM_BOL"), d)) continue;
        const std::string party = text(b, "TIPO") + text(b, "CODICE");
        const std::string key = text(b, "ANNOBOL") + text(b, "NUM_BOL");
        auto it = byParty.find(party);
        if (it == byParty.end()) {
            std::string name;
            {
                const table::KeepArea keep;
                table::WorkArea& c = area("Q_CLIENT");
                // The name is read once for each customer and serves the sort alone; a party not
                // on file keeps an empty name and so comes first.
                if (c.seek(Value(party), false)) name = text(c, "RAG_SOC");
            }
            it = byParty.emplace(party, out.size()).first;
            out.push_back({party, {}, name});
            ui::GSelect("Q_BOLLE");
        }
        out[it->second].documents.push_back(key);
    }
    // The sort is stable, so customers of the same name stay in the order in which the scan met
    // them; it does not touch the order of a customer's documents.
    std::stable_sort(out.begin(), out.end(), [](const Customer& a, const Customer& b) { return a.ragSoc < b.ragSoc; });
    return out;
}

void invoiceCustomer(const Customer& cust, AutoInvoice& inv,
                     const std::function<void(const std::string&)>& log) {
    table::WorkArea& c = area("Q_CLIENT");
    c.seek(Value(cust.party), false);
    log("Cliente: " + cust.party.substr(0, 1) + " " + cust.party.substr(1) + " " +
        (c.eof() ? std::string(37, ' ') : text(c, "RAG_SOC")) + kCrlf);
    // The invoice is in the customer's currency: a document in another is
    // left out, not mixed in.
    const std::string currency = c.eof() ? std::string() : documentCurrency(c);
    std::vector<std::string> documents;
    for (const std::string& key : cust.documents) {
        table::WorkArea& b = area("Q_BOLLE");
        if (!b.seek(Value(key), false)) continue;
        if (const std::string own = documentCurrency(b); own != currency) {
            log("Bolla: " + key + " non fatturata: in " + currencyName(own) + ", il cliente in " +
                currencyName(currency) + kCrlf);
            continue;
        }
        // A document with more rows than an invoice holds is left out
        // before an invoice is opened for it: none is left without rows.
        table::WorkArea& r = area("Q_RIBOLL");
        r.setScope(Value(key), Value(key));
        r.goBottom();
        const double docLast = r.eof() ? 0 : r.fieldGet("ITEM").number();
        r.setScope(std::nullopt, std::nullopt);
        // The comment row goes first and moves the document's rows up by one: with a last row of
        // 998 they end at 999 and fit, with 999 they would need 1000.
        if (docLast + 1 > kLastItem) {
            log("Bolla: " + key + " non fatturata: troppe righe" + kCrlf);
            continue;
        }
        documents.push_back(key);
    }
    if (documents.empty()) return;
    table::WorkArea& client = area("Q_CLIENT");
    client.seek(Value(cust.party), false);
    inv.open(client, nullptr);
    for (const std::string& key : documents) {
        table::WorkArea& b = area("Q_BOLLE");
        if (!b.seek(Value(key), false)) continue;
        table::WorkArea& r = area("Q_RIBOLL");
        r.setScope(Value(key), Value(key));
        r.goBottom();
        const double docLast = r.eof() ? 0 : r.fieldGet("ITEM").number();
        const double invLast = inv.lastItem();
        // An invoice ending at 600 takes a document whose last row is 390, as 990 is not above the
        // limit, and with the comment row ends at 991 at most; a last row of 391 brings a
        // continuation. The test on invLast keeps an invoice without rows from being closed for
        // one long document, which is then written whole.
        if (invLast > 0 && docLast + invLast > kRowLimit) {
            const std::vector<Value> saved = inv.close();
            table::WorkArea& cc = area("Q_CLIENT");
            cc.seek(Value(cust.party), false);
            inv.open(cc, &saved);
        }
        table::WorkArea& doc = area("Q_BOLLE");
        doc.seek(Value(key), false);
        // Follows the change of invoice, so that the charges fall on the invoice that gets the
        // document's rows.
        inv.charges(doc);
        const DdtRef ref{text(doc, "ANNOBOL"), text(doc, "NUM_BOL"), doc.fieldGet("DAT_BOL").date()};
        // On an invoice ending at 12 the comment row is 13 and the document's rows go on from 14,
        // without gaps whatever their own numbers were.
        double item = inv.lastItem() + 1;
        if (!appendCommentRow(inv.ctx(), item++, std::string(20, '='),
                              "D.D.T. " + ref.annobol + "/" + ref.num_bol + " Del " + base::Dtoc(ref.dat_bol)))
            throw AutoStop{};
        table::WorkArea& rows = area("Q_RIBOLL");
        rows.setScope(Value(key), Value(key));
        // All rows are read before the first is written, so the appends do not depend on the
        // position or the range of Q_RIBOLL.
        std::vector<DdtRow> copied;
        for (rows.goTop(); !rows.eof(); rows.skip(1)) copied.push_back(DdtRow::read(rows));
        rows.setScope(std::nullopt, std::nullopt);
        for (const DdtRow& row : copied)
            if (!appendCopiedRow(inv.ctx(), item++, row)) throw AutoStop{};
        // The link is written last, so a document gets one only after all its rows are on the
        // invoice.
        if (linkDocument(inv.ctx(), ref) == LinkOutcome::GivenUp) throw AutoStop{};
        log("Bolla: " + key + kCrlf);
    }
    // The loop closes an invoice just when a continuation follows, so the last one gets its totals
    // and schedule here.
    inv.close();
}

} // namespace

AutoOutcome runAutoInvoicing(const AutoInvoicing& run, const std::function<void(const std::string&)>& log) {
    const table::KeepArea keep;
    // AutoStop can come from any depth of the calls below and is turned into Failed here; it skips
    // the closing of the invoice then open.
    try {
        const std::vector<Customer> customers = select(run);
        if (customers.empty()) return AutoOutcome::NoDocument;
        AutoInvoice inv(run, log);
        {
            table::WorkArea& c = area("Q_CAUVEN");
            if (c.seek(Value(base::Padr(run.cod_ven, 2)), false)) inv.causalText_ = text(c, "DES_VEN");
        }
        for (const Customer& cust : customers) invoiceCustomer(cust, inv, log);
        // Every document left out (its currency, its rows): nothing invoiced.
        return inv.written() > 0 ? AutoOutcome::Done : AutoOutcome::NoDocument;
    } catch (const AutoStop&) {
        return AutoOutcome::Failed;
    }
}

bool pr45_auto() {
    const base::Date today = [] {
        const Value* v = macro::findVariable("sys_data");
        return v && v->isDate() ? v->date() : base::Date::today();
    }();
    macro::PrivateScope scope;
    scope.declare("data_da", Value(base::Date::fromYmd(today.year(), today.month(), 1)));
    scope.declare("data_a", Value(today));
    scope.declare("dat_fat", Value(today));
    scope.declare("cod_ven", Value(std::string(2, ' ')));
    auto date = [](const char* name) {
        const Value* v = macro::findVariable(name);
        return v && v->isDate() ? v->date() : base::Date();
    };
    // Lives outside the loop, so the last run's log is still there when the form's fields are
    // built again; it is emptied when the next run starts.
    std::string memo;
    ui::GForm("Fatture Automatiche da Bolle", 24, 70, "C");
    window::Form* form = ui::currentForm();
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        auto field = [&](int row, int labelEnd, const char* label, const char* var, const char* picture,
                         const char* kind) {
            ui::GSay(row, labelEnd, Value(std::string(label)), {.justy = 1});
            get::addGet(list, row, labelEnd + 1, get::varByName(var), std::string("m->") + var, picture,
                        std::string_view(kind) == "..." ? get::GetBlock([](get::Get&) { return ui::PostMatch(); })
                                                        : get::GetBlock());
            ui::GetSet(kind, list);
        };
        field(2, 12, "dalla data", "data_da", "@K", "date");
        field(2, 40, "alla data", "data_a", "@K", "date");
        field(4, 12, "data fatture", "dat_fat", "@K", "date");
        field(4, 40, "causale", "cod_ven", "@K!", "...");
        // The stop behind the causal: Tab and Shift+Tab pass it in their own
        // direction, any other way of reaching it confirms the form.
        ui::addConfirmingStop(list);
        ui::GSay(6, 2, Value(std::string("Elenco operazioni")));
        window::Mle* log = ui::GetMemo(list, 7, 2, form->MaxRow() - 4, form->MaxCol() - 2, memo, "N");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list);
        if (key != event::K_PGDN) break;
        const Value* causal = macro::findVariable("cod_ven");
        const AutoInvoicing run{date("data_da"), date("data_a"), date("dat_fat"),
                                base::Padr(causal && causal->isText() ? causal->text() : std::string(), 2)};
        if (run.data_a - run.data_da < 0) {
            ui::Msg(kTitle, "Date non congruenti", "K", "X");
            continue;
        }
        // With the test above this gives data_da <= data_a <= dat_fat, so no invoice is dated
        // before its documents. For a range ending on 31 March, 31 March passes and 30 March is
        // refused.
        if (run.dat_fat - run.data_a < 0) {
            ui::Msg(kTitle, "Data fattura inferiore al range considerato.", "K", "X");
            continue;
        }
        bool invoiceable = false;
        if (ui::GSelect("Q_CAUVEN")) {
            table::WorkArea& c = *table::current();
            c.setOrder(1);
            // The invoices' causal has to meet the same rule that Causals applies to the
            // documents' own; a code not on file is refused too.
            invoiceable = c.seek(Value(run.cod_ven), false) && base::Trim(c.fieldGet("FATTUR").text()) == "S";
        }
        if (!invoiceable) {
            ui::Msg(kTitle, "Causale non ammessa.", "K", "X");
            continue;
        }
        if (ui::Msg(kTitle, "Confermi Operazione?", "SN", "?") != "S") continue;
        if (!documents::mayChange()) {
            ui::Msg(kTitle, "Fatturazione non eseguita:;l'utente ha solo diritti di consultazione.", "K", "!");
            continue;
        }
        memo.clear();
        // Sets the whole text again at each line, so the log grows on the form during the run.
        // Without a log control the lines are still gathered in memo, which the next pass hands to
        // GetMemo.
        const AutoOutcome outcome = runAutoInvoicing(run, [&](const std::string& line) {
            memo += line;
            if (log) log->setText(memo);
        });
        if (outcome == AutoOutcome::NoDocument)
            ui::Msg(kTitle, "Nessun documento fatturabile per le date selezionate.", "K", "!");
        else if (outcome == AutoOutcome::Failed)
            ui::Msg("PR45_AUTO", "Errore imprevisto", "K", "X");
        else
            ui::Msg(kTitle, "Creazione Fatture completata.", "K", "I");
    }
    ui::GForm();
    return true;
}

} // namespace sales
