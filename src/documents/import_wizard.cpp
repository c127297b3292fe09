/*
 * Copies rows of a customer's orders, quotes or invoices into the document that stands open, in
 * three forms: customer, documents, rows. Wizard::run chains the steps; the first that fails notes
 * its message and whether to undo through stop, and end then restores the document if needed and
 * tells the clerk. Steps 2 and 3 share one private work table, whose X column carries the clerk's
 * marks, so each list must be read out before the next is made. The header's record number, taken
 * at the start, is where the wizard returns after moving through the other tables. importAllowed
 * is the check of the field from which an import is asked for.
 */
#include "documents/import_wizard.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "documents/context.hpp"
#include "documents/document_rows.hpp"
#include "documents/profile.hpp"
#include "documents/record_form.hpp"
#include "documents/totals.hpp"
#include "parties/finecli.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/private_table.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace documents {
namespace {

using base::Value;

const char* kAbandoned = "Importazione Abbandonata";
// Rows are sought by a key that holds their number in three characters, so 999 is the last number
// that fits.
constexpr int kMaxItem = 999;

// ANNO and NUMERO, 4 and 6 characters, joined make the ten-character key by which the later steps
// find a document.
const std::vector<table::FieldDef> kDocumentList{
    {"X", 'C', 1, 0}, {"ANNO", 'C', 4, 0}, {"NUMERO", 'C', 6, 0}, {"DATA", 'D', 8, 0}, {"CLIENTE", 'C', 37, 0}};
// ANNO, NUMERO and RIGA lead back to the source row; the article, description, quantity and price
// are there for the clerk to see and are read again from the source when the row is copied.
const std::vector<table::FieldDef> kRowList{{"X", 'C', 1, 0},        {"ANNO", 'C', 4, 0},     {"NUMERO", 'C', 6, 0},
                                            {"RIGA", 'N', 3, 0},     {"COD_ART", 'C', 20, 0}, {"DESCRIZ", 'C', 34, 0},
                                            {"QUANTIT", 'N', 11, 3}, {"PREZZO", 'N', 14, 4}};

// The source of the import: the kind's orders, quotes and proformas, or sales invoices.
struct Source {
    std::string header;
    std::string rows;
    // This and the next two hold names of fields, not values, so the same steps can read whichever
    // source was chosen.
    std::string year;
    std::string number;
    std::string date;
    std::string comment;  // the comment row's word before year "/" number
    std::string party;    // the TIPO of the source's headers
};
Source ordersOf(const DocumentProfile& p) {
    const OrderTables& o = p.orders;
    return {o.header, o.rows, o.yearField, o.numberField, o.dateField, p.wizard.orderComment, o.party};
}
const Source kQuotes{"Q_PREV", "Q_RIPRE", "ANNOPRE", "NUM_PRE", "DAT_PRE", "Prev. ", "C"};
const Source kInvoices{"Q_FATTUR", "Q_RIFATT", "ANNOFAT", "NUM_FAT", "DAT_FAT", "Fattura ", "C"};

// An order import goes before the profile's other source, and anything but Invoices there means
// quotes.
Source sourceOf(const DocumentProfile& p, const DocumentContext& ctx) {
    if (ctx.IsOrdine) return ordersOf(p);
    return p.wizard.other == DocumentProfile::Wizard::Other::Invoices ? kInvoices : kQuotes;
}

// Both parts keep their full field width: year "2024" and number "000123" give "2024000123".
std::string keyOf(const table::WorkArea& w, const std::string& year, const std::string& number) {
    return w.fieldGet(year).text() + w.fieldGet(number).text();
}

// The user's work table: made anew in the workstation's private folder
// (table::PrivateTable), never under a name of the data folder, and open
// exclusively as the current area; closed and removed with its folder when
// it goes.
class WorkTable {
public:
    WorkTable() : table_(importWorkTable()) {}

    // False when the table cannot be made or opened.
    bool make(const std::vector<table::FieldDef>& fields) {
        // Making the table again for step 3 replaces the list of step 2, so the steps that fill a
        // list take area() after their own make.
        if (!table_.make(fields, {})) return false;
        table::select(importWorkTable());
        table::current()->goTop();
        return true;
    }
    table::WorkArea& area() { return *table_.area(); }

private:
    table::PrivateTable table_;
};

// One run of the wizard.
class Wizard {
public:
    Wizard(const DocumentProfile& p, DocumentContext& ctx)
        : p_(p), ctx_(ctx), src_(sourceOf(p, ctx)), key_(ctx.key()) {}

    bool run() {
        // Needs the header table to be open, which importWizard tests before it builds the wizard.
        oldPos_ = table::area(p_.header)->recNo();
        // All source tables are opened before anything is asked or written, so a table that cannot
        // be opened ends the run with nothing to undo.
        for (const std::string& t : {std::string("Q_CLIENT"), src_.header, src_.rows}) {
            if (!ui::GSelect(t)) return end(false);
            table::current()->setOrder(1);
            table::current()->goTop();
        }
        // Each step needs what the one before left: the customer code, then the chosen documents,
        // then the marks in the work table. The short circuit keeps a later step from running
        // without them.
        const bool done = chooseCustomer() && chooseDocuments() && chooseRows() && writeRows();
        return end(done);
    }

private:
    // Titles a clerk reads: the step, never the program behind it.
    std::string title() const { return "Importazione"; }
    std::string formTitle(int step) const { return "Importazione (" + std::to_string(step) + "/3)"; }

    // The wizard stops: `text` is told; `abandoned` puts the document back.
    bool stop(const std::string& text, bool abandoned) {
        // The result is false so that a step can end with "return stop(...)". The stops of step 1
        // pass false for `abandoned` because the header has not been changed yet at that point.
        error_ = text;
        abandoned_ = abandoned;
        return false;
    }

    bool end(bool done) {
        if (!done) {
            // The undo comes before the message, so the document is already restored while the
            // clerk reads it.
            if (abandoned_) putBack();
            ui::Msg(title(), error_, "K", "!");
        }
        // Done or not, the caller gets the header table back as the current area, on the record it
        // stood on.
        table::select(p_.header);
        table::current()->goTo(oldPos_);
        return done;
    }

    // The header as it was, the rows appended removed.
    void putBack() {
        if (ui::GSelect(p_.rows)) {
            table::WorkArea& w = *table::current();
            const std::uint32_t rec = w.recNo();
            // Only records that appendRow noted in this run are touched; rows the document had
            // before are not in the list.
            for (std::uint32_t r : written_) {
                w.goTo(r);
                if (w.rlock()) w.deleteRecord();
            }
            w.unlock();
            w.goTo(rec);
        }
        // The saved record is an array only once step 1 has taken it. RestRecord names no table or
        // record, so the header must be current and on its own record first.
        if (headerBefore_.isArray()) {
            table::select(p_.header);
            table::current()->goTo(oldPos_);
            ui::RestRecord(headerBefore_);
        }
    }

    // Step 1: the customer, whose data then fills the header.
    bool chooseCustomer() {
        macro::assignVariable("tipo", Value(src_.party));
        macro::assignVariable("codice", Value(base::Space(8)));
        ui::GForm(formTitle(1), 15, 60, "M");
        ui::Puli("DN");
        window::Form& f = *ui::currentForm();
        get::GetList list;
        ui::GSay(1, 12, Value(p_.wizard.partyLabel), {.justy = 1});
        // The get edits the variable, not the header field, so leaving this form changes nothing
        // in the document.
        get::addGetAtCursor(list, get::varByName("codice"), "M->CODICE", "@K!");
        ui::GetSet("...", list);
        ui::Ubarra(3, 0, 3, f.MaxCol());
        ui::GSay(5, f.MaxCol() / 2, Value("IMPORTAZIONE DA " + ctx_.ord_op), {.justy = 0, .cType = "B"});
        ui::GSay(7, 2, Value(std::string("l'importazione si compone di 3 passaggi:")));
        ui::GSay(8, 2, Value(p_.wizard.partyStep));
        ui::GSay(9, 2, Value(std::string("2) Scelta dei documenti da importare (uno o piu')")));
        ui::GSay(10, 2, Value(std::string("3) Scelta delle righe dei documenti  (una o piu')")));
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        int key = 0;
        {
            // F4 is bound for this read alone; the binding ends with the block, before the form is
            // closed.
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                parties::finecli();
                return Value();
            });
            key = ui::GRead(list);
        }
        ui::GForm();
        const std::string tipo = macro::variable("tipo").text();
        // Padded to 8, the code makes with the one-letter type the nine-character key of Q_CLIENT,
        // and it can be compared directly with CODICE in step 2.
        const std::string codice = base::Padr(macro::variable("codice").text(), 8);
        // Any end of the read other than PgDn counts as leaving, and so does a blank code.
        if (key != event::K_PGDN || base::Trim(codice).empty()) return stop(kAbandoned, false);
        table::select("Q_CLIENT");
        table::WorkArea& c = *table::current();
        if (!c.seekIn(1, Value(tipo + codice), false)) return stop(p_.wizard.partyMissing, false);
        codice_ = codice;

        table::select(p_.header);
        table::WorkArea& h = *table::current();
        h.goTo(oldPos_);
        // Must come after the move to the document's record and before the first field is filled,
        // since putBack restores exactly what is saved here.
        headerBefore_ = ui::SaveRecord();
        for (const auto& [field, from] : p_.wizard.customerFields) putIfPresent(h, field, c.fieldGet(from));
        return true;
    }

    // stop returns false, so the result is true for PgDn alone; any other key also marks the run
    // for undoing.
    bool abandonedUnlessConfirmed(int key) { return key == event::K_PGDN || stop(kAbandoned, true); }

    // A marking browse of the work table in the form of step 2 or 3; the key
    // its read ended with.
    int markingForm(const std::string& title, int cols, const std::string& label) {
        ui::GForm(title, 30, cols, "M");
        ui::Puli("DN");
        window::Form& f = *ui::currentForm();
        ui::GSay(1, 1, Value(label));
        get::GetList list;
        // GetBrowse is given no table, so the list has to be the current area, on its first row,
        // before the call.
        table::select(work_.area().alias());
        work_.area().goTop();
        ui::GetBrowse(list, 3, 1, f.MaxRow() - 4, f.MaxCol() - 4, Value(), Value(std::string("X")));
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        // PgDn confirms the marks as the "ok" button does, though the browse
        // it is typed at would take it as a page.
        const event::ScopedBinding pgdn(event::K_PGDN, [](const Value&, const Value&, event::EventTarget*) {
            return Value(event::K_PGDN);
        });
        const int key = ui::GRead(list);
        ui::GForm();
        return key;
    }

    bool makeWorkTable(const std::vector<table::FieldDef>& layout) {
        if (work_.make(layout)) return true;
        return stop(kAbandoned, true);
    }

    // Step 2: the customer's documents.
    bool chooseDocuments() {
        if (!makeWorkTable(kDocumentList)) return false;
        table::WorkArea& list = work_.area();
        table::select(src_.header);
        table::WorkArea& s = *table::current();
        // The whole header table is read, because its tag 1 runs by year and number and offers no
        // seek by customer.
        for (s.goTop(); !s.eof(); s.skip(1)) {
            if (s.fieldGet("TIPO").text() != src_.party || s.fieldGet("CODICE").text() != codice_) continue;
            // Step 3 applies the same test to the rows, so an order listed here can still have
            // rows that are not offered.
            if (ctx_.IsOrdine && s.fieldGet("STATUS").text() == "E") continue;
            list.appendBlank();
            // Every document starts out marked: confirming at once takes them all, and the clerk
            // unmarks what is not wanted.
            list.fieldPut("X", Value(std::string("X")));
            list.fieldPut("ANNO", s.fieldGet(src_.year));
            list.fieldPut("NUMERO", s.fieldGet(src_.number));
            list.fieldPut("DATA", s.fieldGet(src_.date));
            list.fieldPut("CLIENTE", s.fieldGet("RAG_SOC"));
            // Kept for commentText, which falls back on it when the source header is no longer
            // found at writing time.
            dates_[keyOf(s, src_.year, src_.number)] = s.fieldGet(src_.date).date();
        }
        list.unlock();  // the browse marks only a table whose rows no editor holds
        list.goTop();
        if (list.eof()) {
            const std::string source = base::Lower(p_.wizard.sourceTrimmed ? base::Trim(ctx_.ord_op) : ctx_.ord_op);
            return stop("Nessun " + source + " presente.", false);
        }
        if (!abandonedUnlessConfirmed(markingForm(formTitle(2), 69, "Documenti da importare")))
            return false;
        // The marks are read into documents_ now because step 3 makes the work table anew.
        for (list.goTop(); !list.eof(); list.skip(1))
            if (!base::Trim(list.fieldGet("X").text()).empty())
                documents_.push_back(list.fieldGet("ANNO").text() + list.fieldGet("NUMERO").text());
        // Confirming without a mark counts as giving up, so the customer data already put into the
        // header is taken out again.
        if (documents_.empty()) return stop(kAbandoned, true);
        return true;
    }

    // Step 3: their rows still to deliver (orders) or all of them (quotes, invoices).
    bool chooseRows() {
        if (!makeWorkTable(kRowList)) return false;
        table::WorkArea& list = work_.area();
        table::select(src_.rows);
        table::WorkArea& s = *table::current();
        for (const std::string& doc : documents_) {
            table::eachOfKey(s, 1, Value(doc), [&](table::WorkArea&) {
                // Returning true lets the walk go on to the next row; a row skipped here does not
                // end the document.
                if (ctx_.IsOrdine && s.fieldGet("STATUS").text() == "E") return true;
                list.appendBlank();
                list.fieldPut("X", Value(std::string("X")));
                list.fieldPut("ANNO", s.fieldGet(src_.year));
                list.fieldPut("NUMERO", s.fieldGet(src_.number));
                list.fieldPut("RIGA", s.fieldGet("ITEM"));
                list.fieldPut("COD_ART", s.fieldGet("COD_ART"));
                list.fieldPut("DESCRIZ", s.fieldGet("DESCRIZ"));
                // copyRow makes the same choice of field, so the quantity shown in the list is the
                // one imported.
                list.fieldPut("QUANTIT", s.fieldGet(ctx_.IsOrdine ? "QTAORD" : "QUANTIT"));
                list.fieldPut("PREZZO", s.fieldGet("PREZZO"));
                return true;
            });
        }
        list.unlock();
        list.goTop();
        if (list.eof()) return stop("Nessuna riga presente!", false);
        return abandonedUnlessConfirmed(markingForm(formTitle(3), 108, "Righe da importare"));
    }

    // A marked row of the list, with its source row's record.
    struct Chosen {
        // The year and number of the source document; writeRows compares it from row to row to see
        // where a new document begins.
        std::string doc;
        std::uint32_t source;
    };

    // The marked rows whose source row is still on file, in list order.
    std::vector<Chosen> chosenRows() {
        std::vector<Chosen> out;
        table::WorkArea& list = work_.area();
        table::WorkArea& s = *table::area(src_.rows);
        for (list.goTop(); !list.eof(); list.skip(1)) {
            if (list.fieldGet("X").text() != "X") continue;
            const std::string doc = list.fieldGet("ANNO").text() + list.fieldGet("NUMERO").text();
            // The number is right-aligned in three characters as the key has it: row 7 of document
            // 2024000123 is sought as "2024000123  7".
            const std::string riga = base::Str(list.fieldGet("RIGA").number(), 3, 0);
            if (s.seekIn(1, Value(doc + riga), false)) out.push_back({doc, s.recNo()});
        }
        return out;
    }

    // Appends a row after the document's last one, fills it and releases it.
    bool appendRow(const std::function<void(table::WorkArea&)>& fill) {
        table::select(p_.rows);
        table::WorkArea& w = *table::current();
        // The append works on the current area, hence the select above. When it fails, item_ has
        // not moved and nothing is noted for the undo.
        if (!ui::NetFunz("APPEND")) return false;
        // Noted before any field is filled, so that the undo knows the record from the moment it
        // exists.
        written_.push_back(w.recNo());
        w.fieldPut(p_.yearField, Value(base::Padr(ctx_.annofat, 4)));
        w.fieldPut(p_.numberField, Value(base::Padr(ctx_.num_fat, 6)));
        // Numbering goes on from the document's last row: after row 12 the first appended row is
        // 13.
        w.fieldPut("ITEM", Value(static_cast<double>(++item_)));
        fill(w);
        w.unlock();
        return true;
    }

    // One dash for each character of the field, so a 20-character COD_ART gets 20 dashes. The
    // field must exist, as its position is not tested.
    static std::string dashes(const table::WorkArea& w, const char* field) {
        return std::string(static_cast<std::size_t>(w.field(w.fieldPos(field)).length), '-');
    }

    std::string commentText(const std::string& doc, int width) {
        table::WorkArea& h = *table::area(src_.header);
        base::Date date = dates_[doc];
        // The header is read again for its present date; the one noted in step 2 serves only when
        // the seek fails.
        if (h.seekIn(1, Value(doc), false)) date = h.fieldGet(src_.date).date();
        const std::string shown = ctx_.IsOrdine && p_.wizard.orderDateSlashed
                                      ? base::StrZero(date.day(), 2) + "/" + base::StrZero(date.month(), 2) + "/" +
                                            base::StrZero(date.year(), 4)
                                      : base::Dtoc(date);
        // Position 5 is where the number begins after the four-character year: "2024000123" gives
        // "000123".
        std::string number = base::Substr(doc, 5);
        std::string text = src_.comment + base::Left(doc, 4) + "/" + number + " Del " + shown;
        // Too long for the row's description, the number loses its leading
        // zeros rather than the date its last digits.
        if (static_cast<int>(text.size()) > width) {
            while (number.size() > 1 && number.front() == '0') number.erase(0, 1);
            // "Fattura 2024/000123 Del 05/03/2024" has 34 characters and fits a width of 34 as it
            // is; in a narrower field the number becomes "123". The loop leaves at least one
            // character, so "000000" ends as "0".
            text = src_.comment + base::Left(doc, 4) + "/" + number + " Del " + shown;
        }
        return text;
    }

    void copyRow(table::WorkArea& w, table::WorkArea& s) {
        for (const char* f : {"TIPOREG", "COD_ART", "DESCRIZ", "UNIMIS", "COD_IVA", "SCONTO", "SCONTO1", "SCONTO2",
                              "DES_AGG", "DESCRI2"})
            putIfPresent(w, f, s.fieldGet(f));
        putIfPresent(w, "QUANTIT", s.fieldGet(ctx_.IsOrdine ? "QTAORD" : "QUANTIT"));
        double prezzo = s.fieldGet("PREZZO").number();
        // A net price of 10.55 at a rate of 22 becomes 10.55 x 1.22 = 12.871; the result is
        // rounded to four decimals.
        if (p_.wizard.pricesWithVat)
            prezzo = base::Round(prezzo * (1 + rates_.rate(s.fieldGet("COD_IVA").text()) / 100), 4);
        w.fieldPut("PREZZO", Value(prezzo));
        if (ctx_.IsOrdine) {
            // Rows from an order carry its year and number; rows from the other sources carry
            // their notes instead.
            putIfPresent(w, "ANNOORD", s.fieldGet(src_.year));
            putIfPresent(w, "ORDINE", s.fieldGet(src_.number));
        } else {
            for (int n = 1; n <= 8; ++n) {
                const std::string note = "NOTE0" + std::to_string(n);
                // The source is tested before it is read, as its rows need not have all eight
                // notes.
                if (s.fieldPos(note) > 0) putIfPresent(w, note, s.fieldGet(note));
            }
        }
        // The order's own rate is used only when the profile asks for it and the order rows have
        // the field; otherwise the row takes the document's rate.
        const bool ownRate = ctx_.IsOrdine && p_.wizard.rateFromOrder && s.fieldPos("CAMBIO") > 0;
        putIfPresent(w, "CAMBIO", ownRate ? s.fieldGet("CAMBIO") : Value(ctx_.cambio));
    }

    bool writeRows() {
        const std::vector<Chosen> chosen = chosenRows();
        if (chosen.empty()) return stop("Nessuna riga importata.", false);
        item_ = lastRowNumber(p_, key_);
        const bool comments = p_.wizard.sourceComments;
        // With comments, one row is added for each run of rows of the same document and one to
        // close the import. Five rows from two documents need 5 + 2 + 1 = 8: after row 991 they
        // end at 999 and fit, after row 992 they are refused.
        std::size_t needed = chosen.size() + (comments ? 1 : 0);
        for (std::size_t i = 0; comments && i < chosen.size(); ++i)
            if (i == 0 || chosen[i].doc != chosen[i - 1].doc) ++needed;
        // Tested before the first append, so a choice that is too large leaves no rows behind.
        if (item_ + needed > static_cast<std::size_t>(kMaxItem))
            return stop("Le righe scelte non entrano nel documento:;un documento ha al massimo " +
                            std::to_string(kMaxItem) + " righe.",
                        false);

        table::WorkArea& s = *table::area(src_.rows);
        std::string cDocum;
        for (const Chosen& c : chosen) {
            // Step 3 listed the rows document by document, so a change of key starts a new group.
            // cDocum begins empty, which gives the first row its comment too.
            if (comments && c.doc != cDocum) {
                const bool ok = appendRow([&](table::WorkArea& w) {
                    w.fieldPut("TIPOREG", Value(std::string("C")));
                    w.fieldPut("COD_ART", Value(dashes(w, "COD_ART")));
                    w.fieldPut("DESCRIZ", Value(commentText(c.doc, w.field(w.fieldPos("DESCRIZ")).length)));
                });
                // One failed append gives up the whole import: the rows written so far are deleted
                // and the header is restored.
                if (!ok) return stop(kAbandoned, true);
                cDocum = c.doc;
            }
            // The source row is reached by its record number, and must be in place before copyRow
            // reads from it.
            s.goTo(c.source);
            if (!appendRow([&](table::WorkArea& w) { copyRow(w, s); })) return stop(kAbandoned, true);
        }
        if (comments) {
            // A comment row of dashes in both code and description closes the imported block.
            const bool closed = appendRow([&](table::WorkArea& w) {
                w.fieldPut("TIPOREG", Value(std::string("C")));
                w.fieldPut("COD_ART", Value(dashes(w, "COD_ART")));
                w.fieldPut("DESCRIZ", Value(dashes(w, "DESCRIZ")));
            });
            if (!closed) return stop(kAbandoned, true);
        }

        // appendRow leaves the row table current, so the header is selected and put on its record
        // before ORD_OP is written.
        table::select(p_.header);
        table::current()->goTo(oldPos_);
        putIfPresent(*table::current(), "ORD_OP", Value(ctx_.ord_op));
        ui::Msg(title(), "Importazione eseguita con successo.", "K", "I");
        return true;
    }

    const DocumentProfile& p_;
    DocumentContext& ctx_;
    const Source src_;
    const std::string key_;
    std::uint32_t oldPos_ = 0;
    // The default serves an end that no stop explained, as when a table cannot be opened at the
    // start.
    std::string error_ = kAbandoned;
    bool abandoned_ = false;
    std::string codice_;
    Value headerBefore_;
    std::map<std::string, base::Date> dates_;
    std::vector<std::string> documents_;
    std::vector<std::uint32_t> written_;
    // The last row number given out; appendRow raises it before use.
    std::size_t item_ = 0;
    VatRates rates_;
    WorkTable work_;
};

} // namespace

std::string importWorkTable() { return "TmpSt" + ui::sysUtnr(); }

bool importWizard(const DocumentProfile& p, DocumentContext& ctx) {
    if (!table::area(p.header)) return false;
    // Must live until run returns: the form of step 1 edits these two variables by name, and the
    // private scope keeps them apart from variables of the same names outside.
    macro::PrivateScope scope;
    scope.declare("tipo", Value(std::string("C")));
    scope.declare("codice", Value(base::Space(8)));
    return Wizard(p, ctx).run();
}

bool importAllowed(const DocumentProfile& p, DocumentContext& ctx, get::Get& field) {
    if (!ui::GSelect(p.header)) return false;
    // The import is allowed only when the document's key is not found in the header table;
    // otherwise the choice is wiped below and the field refused.
    if (!ui::GSeek(Value(ctx.key()), false, 1)) return true;
    const Value v = field.varGet();
    // The blank is as long as the text it replaces, or 10 characters for a value that is not text,
    // so the field and ctx.ord_op keep their width.
    const std::string blank = base::Space(v.isText() ? static_cast<int>(v.text().size()) : 10);
    field.varPut(Value(blank));
    field.display();
    ctx.ord_op = blank;
    return false;
}

} // namespace documents
