#include "documents/save_intent.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <exception>
#include <set>

#include "documents/context.hpp"
#include "documents/document_screen.hpp"
#include "documents/own_locks.hpp"
#include "documents/profile.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "stock/posting.hpp"
#include "stock/ricagia.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

constexpr const char* kTitle = "Salvataggio interrotto";

std::map<std::string, const ScreenKind*>& kinds() {
    static std::map<std::string, const ScreenKind*> k;
    return k;
}
struct BlankSweep {
    std::string year, number;
};
std::map<std::string, BlankSweep>& blankSweeps() {
    static std::map<std::string, BlankSweep> s;
    return s;
}

const char* stepName(SaveStep s) {
    return s == SaveStep::New ? "nuovo" : s == SaveStep::Delete ? "cancella" : s == SaveStep::Import ? "importa" : "modifica";
}

struct Intent {
    std::string program, key, host;
    SaveStep step = SaveStep::Edit;
    bool returned = false;
    std::vector<std::string> articles;  // of the movements before the save
    std::uint32_t headerRec = 0;        // a new document's header record (0: not known)
    // A new document the clerk confirmed (left the form keeping it); a
    // record of the release before, which does not say, counts as confirmed.
    bool confirmed = true;
    // A delete's records as they stood once locked (marked: the line was
    // written).
    std::set<std::string> taken;
    bool marked = false;
};

constexpr char kArticleSeparator = '\t';

// A document's save from its record's lines (the record of the release
// before wrote the same lines in another order).
Intent intentOf(const IntentLines& lines, const std::string& host) {
    Intent in;
    in.host = host;
    for (const auto& [name, value] : lines) {
        if (name == "programma") in.program = value;
        else if (name == "documento") in.key = value;
        else if (name == "passo")
            in.step = value == "nuovo"      ? SaveStep::New
                      : value == "cancella" ? SaveStep::Delete
                      : value == "importa"  ? SaveStep::Import
                                            : SaveStep::Edit;
        else if (name == "ordini") in.returned = value == "S";
        else if (name == "testata") in.headerRec = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "confermato") in.confirmed = value == "S";
        else if (name == "presi") {
            in.marked = true;
            for (const std::string& m : shell::partsOf(value, kArticleSeparator))
                if (!m.empty()) in.taken.insert(m);
        } else if (name == "articoli")
            for (std::size_t from = 0; from < value.size();) {
                std::size_t to = value.find(kArticleSeparator, from);
                if (to == std::string::npos) to = value.size();
                if (to > from) in.articles.push_back(value.substr(from, to - from));
                from = to + 1;
            }
    }
    return in;
}

unsigned long& finishedSaves() {
    static unsigned long n = 0;
    return n;
}
std::map<std::string, unsigned long>& savedAt() {
    static std::map<std::string, unsigned long> m;
    return m;
}

std::string shownKey(const std::string& key) { return base::Trim(key.substr(0, 4)) + "/" + key.substr(4); }

// Records that an append left without its key and nobody holds: they belong
// to no document, so they go. An append writes a blank record, then the year,
// then the number, so a kill on the way leaves the number blank and the year
// blank or written: of documents' headers and rows (`yearWritten`) both are
// dropped; of the journal's headers and the schedule's rows only those with
// neither, and only after a crash was seen (a save's record left, an index
// built again). The table's first order leads with year and number, and a blank
// number sorts first within its year, so the records are sought a year at a
// time (a few seeks, cheap at every start); a table ordered otherwise is read
// whole. With `empty` only a record blank in every field goes (the tables
// that keep records of their own without year and number).
void dropBlankRecords(const char* alias, const char* yearField, const char* numberField, bool yearWritten,
                      bool empty = false) {
    if (!base::fileExists(table::resolveFile(alias, ".DBF")) || !ui::GSelect(alias)) return;
    table::WorkArea& w = *table::current();
    if (w.fieldPos(yearField) <= 0 || w.fieldPos(numberField) <= 0) return;
    table::KeepArea keep;
    keep.position(w);  // a screen's table (a recovery run before a change) stays on its record
    const auto blank = [&](const char* field) { return base::Trim(w.fieldGet(field).text()).empty(); };
    const auto unkeyed = [&] {
        if (w.deleted() || !blank(numberField) || !(yearWritten || blank(yearField))) return false;
        if (!empty) return true;
        const std::string_view bytes = w.record().bytes();
        return bytes.find_first_not_of(' ', 1) == std::string_view::npos;
    };
    std::vector<std::uint32_t> found;
    std::string lead;
    for (char c : w.orderKey(1))
        if (c != ' ') lead += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string keyed = std::string(yearField) + "+" + numberField;
    if (w.orderCount() > 0 && lead.compare(0, keyed.size(), keyed) == 0 &&
        (lead.size() == keyed.size() || lead[keyed.size()] == '+')) {
        w.setOrder(1);
        w.setScope(std::nullopt, std::nullopt);
        for (w.goTop(); !w.eof();) {
            std::string year = w.fieldGet(yearField).text();
            for (; !w.eof() && w.fieldGet(yearField).text() == year && blank(numberField); w.skip(1))
                if (unkeyed()) found.push_back(w.recNo());
            if (year.empty() || static_cast<unsigned char>(year.back()) == 0xFF) break;
            year.back() = static_cast<char>(year.back() + 1);  // the first key of the years after it
            w.seek(Value(year), true);
        }
    } else {
        w.setOrder(0);
        for (w.goTop(); !w.eof(); w.skip(1))
            if (unkeyed()) found.push_back(w.recNo());
    }
    for (std::uint32_t rec : found) {
        if (holdsLock(w, rec) || !w.rlock(rec)) continue;
        w.goTo(rec);
        if (unkeyed()) w.deleteRecord();
        w.unlock(rec);
    }
}

void dropBlankRecords(bool crashed) {
    std::set<std::string> swept;
    const auto sweep = [&](const std::string& alias, const std::string& year, const std::string& number,
                           bool yearWritten) {
        if (!alias.empty() && (yearWritten || crashed) && swept.insert(alias).second)
            dropBlankRecords(alias.c_str(), year.c_str(), number.c_str(), yearWritten);
    };
    sweep("Q_IVA", "ANN_IVA", "NUM_IVA", false);
    // A journal row is appended blank and written after: one left with
    // neither year nor number belongs to no entry.
    if (swept.insert("Q_MOVIVA").second) dropBlankRecords("Q_MOVIVA", "ANN_IVA", "NUM_IVA", false);
    for (const auto& [alias, b] : blankSweeps())
        if (swept.insert(alias).second) dropBlankRecords(alias.c_str(), b.year.c_str(), b.number.c_str(), false);
    for (const auto& [program, kind] : kinds()) {
        const DocumentProfile& p = *kind->profile;
        if (!kind->keyedRecords) {
            // A new header appended, its save's record not yet whole, and
            // the workstation gone: blank in every field.
            for (const std::string& t : {p.header, p.rows})
                if (swept.insert(t).second) dropBlankRecords(t.c_str(), p.yearField.c_str(), p.numberField.c_str(), false, true);
            continue;
        }
        sweep(p.header, p.yearField, p.numberField, true);
        sweep(p.rows, p.yearField, p.numberField, true);
        sweep(kind->scheduleTable, "ANNOFAT", "NUM_FAT", false);  // the remainder row of a payment cut short
    }
}

// The start's sweep, after the records, registered once.
void registerDocumentSteps() {
    static const bool once = [] {
        shell::registerRecoveryStep(shell::RecoveryStage::AfterRecords, "documents.blank",
                                    [](bool crashed) { return dropBlankRecords(crashed), true; });
        return true;
    }();
    (void)once;
}

// The box that tells the user which save was cut short and what was done.
void tellRecovered(const ScreenKind& kind, const Intent& in, const std::string& told) {
    ui::Msg(kTitle,
            "Il salvataggio del documento " + shownKey(in.key) + " (" + kind.title + ");era stato interrotto" +
                (in.host.empty() ? std::string() : " sulla postazione " + in.host) + ".;;" + told,
            "K", "!");
}

const std::string kDeleteCompleted = "La cancellazione e' stata completata.";
constexpr const char* kTakenChanged = "Cambiati dopo l'interruzione, e cancellati con il documento:";
constexpr const char* kNewWithoutRows = "Il documento nuovo, rimasto senza righe, e' stato tolto.";
constexpr const char* kNewUnconfirmed = "Il documento nuovo, non confermato, e' stato tolto.";

// Finishes or takes back one save; false when its document is held elsewhere
// or a posting is given up again (the record stays for a later run). The
// user is told which document it was when `tell`.
bool recoverOne(const ScreenKind& kind, const Intent& in, bool tell) {
    const DocumentProfile& p = *kind.profile;
    macro::PrivateScope scope;
    DocumentContext ctx;
    ctx.profile = &p;
    ctx.company = loadCompanySwitches();
    ctx.annofat = in.key.substr(0, 4);
    ctx.num_fat = in.key.substr(4, 6);
    ctx.cambio = 1;
    ctx.ord_op = std::string(10, ' ');
    for (const char* name : {"codice", "tipop"}) scope.declare(name, std::string());
    scope.declare("annofat", ctx.annofat);
    scope.declare("num_fat", ctx.num_fat);
    scope.declare("ord_op", ctx.ord_op);
    scope.declare("fbflg", ctx.fbflg);
    scope.declare("sfflg", ctx.sfflg);
    if (kind.yearName != "annofat") scope.declare(kind.yearName, ctx.annofat);
    if (kind.numberName != "num_fat") scope.declare(kind.numberName, ctx.num_fat);

    if (!ui::GSelect(p.header)) return false;
    table::WorkArea& h = *table::current();
    h.setOrder(1);
    std::uint32_t rec = h.seek(Value(in.key), false) ? h.recNo() : 0;
    if (!rec) {
        // Not in the index: before what is left of the document is taken
        // away, the table itself is read (an index a crash left behind its
        // table must not make a header that is there look gone).
        table::KeepArea keep;
        keep.order(h);
        h.setOrder(0);
        for (h.goTop(); !h.eof() && !rec; h.skip(1))
            if (!h.deleted() && h.fieldGet(p.yearField).text() + h.fieldGet(p.numberField).text() == in.key) rec = h.recNo();
    }
    // A new document's record (and an import's into an invoice it creates)
    // is written before its header gets the key: a header of that key on
    // another record is another workstation's, which numbered it after this
    // one died before its own header was keyed (the blank record goes with
    // the start's sweep). Nothing of this save was written, and nothing of
    // that document is touched. With no header of that key at all (its key
    // lost to a power cut, the writes after it kept or not), what is left of
    // it goes, as below.
    if ((in.step == SaveStep::New || in.step == SaveStep::Import) && in.headerRec != 0 && rec != in.headerRec) {
        h.goTo(in.headerRec);
        const bool keyed = !h.eof() && !h.deleted() &&
                           h.fieldGet(p.yearField).text() + h.fieldGet(p.numberField).text() == in.key;
        if (keyed) {
            rec = in.headerRec;
        } else if (rec != 0) {
            if (tell) tellRecovered(kind, in, kNewWithoutRows);
            return true;
        }
    }
    // A delete's record names the header it removes: that header gone and
    // one of the key on another record, the delete reached its header (its
    // last write), and the other is a document numbered since, which stays.
    if (in.step == SaveStep::Delete && in.headerRec != 0 && rec != 0 && rec != in.headerRec) {
        h.goTo(in.headerRec);
        if (h.eof() || h.deleted() || h.fieldGet(p.yearField).text() + h.fieldGet(p.numberField).text() != in.key) {
            bool summed = true;
            for (const std::string& art : in.articles) summed = stock::Ricagia(art, false) && summed;
            if (!summed) return false;
            shell::LaterChanges later;
            later.add(p.header, rec);
            if (tell) tellRecovered(kind, in, kDeleteCompleted + later.told());
            return true;
        }
    }
    const bool present = rec != 0;
    const bool heldBefore = present && holdsLock(h, rec);
    if (present && !heldBefore && !h.rlock(rec)) return false;
    bool hasRows = false;
    if (ui::GSelect(p.rows)) {
        table::WorkArea& r = *table::current();
        r.setOrder(1);
        r.setScope(Value(in.key), Value(in.key));
        r.goTop();
        hasRows = !r.eof();
    }
    Leaving l;
    l.key = event::K_ESC;
    std::string told;
    // Taken away: a delete under way, an import cut short, a new document
    // without rows or that the clerk never confirmed (stopped while its rows
    // were typed), and a document whose header is gone (a delete that got as
    // far as it, or a header lost to a crash): what is left of it goes, its
    // rows included, which no header owns any more.
    const bool unconfirmed = in.step == SaveStep::New && hasRows && !in.confirmed;
    if (!present || in.step == SaveStep::Delete || in.step == SaveStep::Import ||
        (in.step == SaveStep::New && !hasRows) || unconfirmed) {
        DeleteLocks locks;
        const bool ok = (!present || !kind.lockRelated || kind.lockRelated(ctx, locks)) &&
                        locks.lockDocument(p, ctx, kind.scheduleTable, kind.scheduleTipodoc);
        if (!ok) {
            locks.release();
            if (table::WorkArea* r = table::area(p.rows)) r->setScope(std::nullopt, std::nullopt);
            if (present && !heldBefore) h.unlock(rec);
            return false;
        }
        // What a delete marked as it stood and finds changed since (a row
        // edited, a due row paid at another workstation): taken all the
        // same, as the clerk confirmed the delete, and named.
        shell::LaterChanges changed;
        if (in.step == SaveStep::Delete && in.marked)
            for (const std::string& m : locks.marks())
                if (!in.taken.count(m)) changed.add(DeleteLocks::markedRecord(m));
        std::vector<std::string> order{"Q_MOVMAG"};
        if (!kind.scheduleTable.empty()) order.push_back(kind.scheduleTable);
        order.insert(order.end(), kind.deleteOrder.begin(), kind.deleteOrder.end());
        const bool summed = locks.deleteAll(order);
        if (present) {
            table::select(p.header);
            h.goTo(rec);
            h.deleteRecord();
        }
        locks.release();
        // An article not summed again: the record stays for a later run,
        // which finds the document gone and sums the articles it names.
        if (!summed) return false;
        l.deleteRequested = l.deleted = true;
        told = !present || in.step == SaveStep::Delete ? kDeleteCompleted + changed.told(kTakenChanged)
               : in.step == SaveStep::Import ? "L'importazione era incompleta: il documento e' stato tolto;e i documenti "
                                               "importati possono essere ripresi."
               : unconfirmed                 ? kNewUnconfirmed
                                             : kNewWithoutRows;
    } else {
        table::select(p.header);
        h.goTo(rec);
        ctx.IsOrdine = in.returned && h.fieldGet("ORD_OP").text() == "ORDINE    ";
        told = "Il documento e' stato completato: magazzino, ordini, scadenze;e contabilita' seguono di nuovo le sue "
               "righe.";
    }
    bool posted = true;
    if (kind.post) {
        if (present && !l.deleted) {
            table::select(p.header);
            h.goTo(rec);
        }
        posted = kind.post(ctx, l);
    }
    if (table::WorkArea* r = table::area(p.rows)) r->setScope(std::nullopt, std::nullopt);
    if (present && !heldBefore && !l.deleted)
        if (table::WorkArea* hh = table::area(p.header)) hh->unlock(rec);
    // The articles the save's movements had before it: a crash between their
    // movements' change and their figures' leaves no trace of them otherwise.
    for (const std::string& art : in.articles) posted = stock::Ricagia(art, false) && posted;
    if (!posted) return false;
    if (tell) tellRecovered(kind, in, told);
    return true;
}

} // namespace

SaveIntent::~SaveIntent() {
    // Left by a run-time error: the save did not finish, and its record
    // stays for the recovery (the record's own lets go of its lock).
    if (std::uncaught_exceptions() > 0) record_.keep();
}

bool SaveIntent::begin(const ScreenKind& kind, const DocumentContext& ctx, SaveStep step, std::uint32_t headerRec) {
    end();
    own_ = false;
    headerRec_ = headerRec;
    lines_.clear();
    program_ = kind.profile->program;
    key_ = ctx.key();
    step_ = step;
    returned_ = false;
    fresh_ = step == SaveStep::New;
    confirmed_ = false;
    written_ = finishedSaves();
    articles_.clear();
    taking_.clear();
    if (!kind.profile->zz.empty()) articles_ = stock::documentArticles(ctx.annofat, kind.profile->zz, ctx.num_fat);
    return record_.begin(program_, documentLines());
}

bool SaveIntent::begin(const std::string& program, const IntentLines& lines) {
    end();
    // Every action of a module begins its record once its locks are held:
    // what its own kind left half-way at a workstation that ended is
    // finished or taken back first, under those locks (not from inside a
    // recovery, whose own steps write records of their own).
    if (shell::recordInRecovery().empty()) shell::lookAgainAfterLocks(program);
    own_ = true;
    fresh_ = false;
    lines_ = lines;
    program_ = program;
    key_.clear();
    written_ = finishedSaves();
    articles_.clear();
    taking_.clear();
    return record_.begin(program_, lines_);
}

void SaveIntent::lines(const IntentLines& lines) {
    if (!record_.active() || !own_) return;
    lines_ = lines;
    record_.lines(lines_);
}

IntentLines SaveIntent::documentLines() const {
    std::string articles;
    for (std::size_t i = 0; i < articles_.size(); ++i) articles += (i ? std::string(1, kArticleSeparator) : "") + articles_[i];
    IntentLines l{{"documento", key_}, {"passo", stepName(step_)}, {"ordini", returned_ ? "S" : "N"}, {"articoli", articles}};
    if (headerRec_) l.emplace_back("testata", std::to_string(headerRec_));
    if (fresh_) l.emplace_back("confermato", confirmed_ ? "S" : "N");
    // A delete says it is deleting only together with what it takes (none
    // too): a record that says "cancella" always lists it.
    if (step_ == SaveStep::Delete) {
        std::string marks;
        for (std::size_t i = 0; i < taking_.size(); ++i)
            marks += (i ? std::string(1, kArticleSeparator) : "") + taking_[i];
        l.emplace_back("presi", marks);
    }
    return l;
}

void SaveIntent::step(SaveStep step) {
    if (!record_.active()) return;
    step_ = step;
    taking_.clear();
    // A delete is written with its list of what it takes, once its locks
    // hold them (taking): until then the record says what it said.
    if (step != SaveStep::Delete) record_.lines(documentLines());
}

void SaveIntent::fulfilmentReturned() {
    if (!record_.active()) return;
    returned_ = true;
    record_.lines(documentLines());
}

void SaveIntent::taking(const std::vector<std::string>& marks) {
    if (!record_.active()) return;
    taking_ = marks;
    record_.lines(documentLines());
}

void SaveIntent::confirm() {
    if (!record_.active() || !fresh_ || confirmed_) return;
    confirmed_ = true;
    record_.lines(documentLines());
}

void SaveIntent::end() { record_.end(); }

void SaveIntent::done() {
    if (record_.active()) savedAt()[program_ + key_] = ++finishedSaves();
    end();
}

void SaveIntent::keep() { record_.keep(); }

void SaveIntent::finishAfterScreen() {
    if (!record_.active()) return;
    const auto saved = savedAt().find(program_ + key_);
    if (saved != savedAt().end() && saved->second > written_) {
        end();
        return;
    }
    const std::string program = program_, key = key_;
    keep();
    recoverInterruptedSaves(program, key, false);
}

void tellNoRecord(const std::string& title) {
    ui::Msg(title, "Il documento non e' stato aperto:;impossibile scrivere nella cartella dei dati.", "K", "X");
}

void registerSaveKind(const ScreenKind& kind) {
    kinds()[kind.profile->program] = &kind;
    registerDocumentSteps();
    using shell::choiceLine;
    const shell::IntentLineRules lines{shell::textLine("documento", 10).needed(),
                                       choiceLine("passo", {"nuovo", "cancella", "importa", "modifica"}),
                                       choiceLine("ordini", {"S", "N"}),
                                       shell::recordLine("testata"),
                                       choiceLine("confermato", {"S", "N"}),
                                       shell::listLine("articoli", kArticleSeparator, shell::textLine("articolo")),
                                       shell::listLine("presi", kArticleSeparator,
                                                       shell::partsLine("preso", '#',
                                                                        {shell::codeLine("archivio", 10), shell::recordLine("record"),
                                                                         shell::numberLine("somma", 0, 18446744073709551615.0)}))};
    shell::registerIntentRecovery(kind.profile->program, lines, [&kind](const IntentLines& lines, const std::string& host, bool tell) {
        const Intent in = intentOf(lines, host);
        // A record of no document (cut, or not this program's) goes.
        return in.key.size() != 10 || recoverOne(kind, in, tell);
    });
}

std::vector<const ScreenKind*> saveKinds() {
    std::vector<const ScreenKind*> out;
    for (const auto& [program, kind] : kinds()) out.push_back(kind);
    return out;
}

std::vector<const DocumentProfile*> registeredDocumentKinds() {
    std::vector<const DocumentProfile*> out;
    for (const ScreenKind* kind : saveKinds()) out.push_back(kind->profile);
    return out;
}

void registerBlankSweep(const std::string& alias, const std::string& yearField, const std::string& numberField) {
    blankSweeps()[alias] = {yearField, numberField};
    registerDocumentSteps();
}

void registerIntentRecovery(const std::string& program, shell::IntentLineRules lines, IntentRecovery recover) {
    shell::registerIntentRecovery(program, std::move(lines), std::move(recover));
}

int recoverInterruptedSaves(const std::string& program, const std::string& key, bool tell) {
    if (program.empty() && key.empty()) return shell::recoverIntents({}, {}, tell);
    if (key.empty()) return shell::recoverIntents(program, {}, tell);
    return shell::recoverIntents(program, [key](const IntentLines& l) { return shell::lineOf(l, "documento") == key; }, tell);
}

} // namespace documents
