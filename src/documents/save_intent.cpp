#include "documents/save_intent.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <exception>
#include <random>
#include <set>

#include "documents/context.hpp"
#include "documents/document_screen.hpp"
#include "documents/own_locks.hpp"
#include "documents/profile.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "dictionary/z_file.hpp"
#include "shell/index_rebuild.hpp"
#include "shell/session_settings.hpp"
#include "stock/posting.hpp"
#include "stock/ricagia.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

constexpr const char* kPrefix = "QSAVE_";
constexpr const char* kMaking = "QSAVW_";  // a record being made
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
std::map<std::string, IntentRecovery>& recoveries() {
    static std::map<std::string, IntentRecovery> r;
    return r;
}

// A text of an own record's line: its line breaks and backslashes escaped.
std::string escaped(const std::string& v) {
    std::string out;
    for (char c : v) out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return out;
}
std::string unescaped(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const char c = v[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// A record's file name: the computer and a token drawn for this save.
std::string newName() {
    return [] {
        std::random_device rd;
        std::string token;
        for (int i = 0; i < 8; ++i) token += "0123456789ABCDEF"[rd() % 16];
        std::string host = base::Alltrim(shell::computerName());
        for (char& c : host)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        return std::string(kPrefix) + (host.empty() ? "PC" : host) + "_" + token + ".TXT";
    }();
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
    IntentLines lines;                   // every line, as written (an own record's)
};

constexpr char kArticleSeparator = '\t';

std::optional<Intent> parse(const std::string& content) {
    Intent in;
    std::size_t at = 0;
    while (at < content.size()) {
        std::size_t end = content.find('\n', at);
        if (end == std::string::npos) end = content.size();
        const std::string line = content.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        in.lines.emplace_back(name, unescaped(value));
        if (name == "programma") in.program = value;
        else if (name == "documento") in.key = value;
        else if (name == "postazione") in.host = value;
        else if (name == "passo")
            in.step = value == "nuovo"      ? SaveStep::New
                      : value == "cancella" ? SaveStep::Delete
                      : value == "importa"  ? SaveStep::Import
                                            : SaveStep::Edit;
        else if (name == "ordini") in.returned = value == "S";
        else if (name == "testata") in.headerRec = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "articoli")
            for (std::size_t from = 0; from < value.size();) {
                std::size_t to = value.find(kArticleSeparator, from);
                if (to == std::string::npos) to = value.size();
                if (to > from) in.articles.push_back(value.substr(from, to - from));
                from = to + 1;
            }
    }
    if (in.program.empty() || (in.key.size() != 10 && !recoveries().count(in.program))) return std::nullopt;
    return in;
}

std::string readAll(table::File& f) {
    std::string s(static_cast<std::size_t>(f.size()), '\0');
    const long n = f.read(0, s.data(), s.size());
    s.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return s;
}

// The saves finished in this process, by program and document key: the
// count of finished saves when each one's postings were last done.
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
// whole.
void dropBlankRecords(const char* alias, const char* yearField, const char* numberField, bool yearWritten) {
    if (!std::filesystem::exists(table::resolveFile(alias, ".DBF")) || !ui::GSelect(alias)) return;
    table::WorkArea& w = *table::current();
    if (w.fieldPos(yearField) <= 0 || w.fieldPos(numberField) <= 0) return;
    table::KeepArea keep;
    keep.position(w);  // a screen's table (a recovery run before a change) stays on its record
    const auto blank = [&](const char* field) { return base::Trim(w.fieldGet(field).text()).empty(); };
    const auto unkeyed = [&] { return !w.deleted() && blank(numberField) && (yearWritten || blank(yearField)); };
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
        if (!kind->keyedRecords) continue;
        const DocumentProfile& p = *kind->profile;
        sweep(p.header, p.yearField, p.numberField, true);
        sweep(p.rows, p.yearField, p.numberField, true);
        sweep(kind->scheduleTable, "ANNOFAT", "NUM_FAT", false);  // the remainder row of a payment cut short
    }
}

// The indexes of the folder's tables usable again after a crash: one the
// crash left older than its table (or damaged) is built again from the
// dictionary, the table opened exclusively for that. Tables open in this
// process are taken as they are. False when an index needs building and
// another workstation has its table open (the recovery waits). *rebuilt
// counts the indexes built.
bool indexesSound(int* rebuilt = nullptr) {
    table::KeepArea keep;
    std::vector<std::string> tables;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path(), ec)) {
        std::string ext = e.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext != ".DBF") continue;
        std::string name = e.path().stem().string();
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (dict::z_file(name) && !table::area(name)) tables.push_back(name);
    }
    for (const std::string& t : tables) {
        table::select(0);
        table::OpenResult r = table::use(t, table::OpenMode::Shared);
        if (r == table::OpenResult::Ok) {
            table::closeArea();
            continue;
        }
        if (r == table::OpenResult::IndexDamaged) table::closeArea();
        table::select(0);
        r = table::use(t, table::OpenMode::Exclusive);
        if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) return false;
        bool built = false;
        try {
            built = shell::rebuildTableIndex(*dict::z_file(t), shell::TableReset::None);
        } catch (const std::exception&) {
            built = false;
        }
        if (table::area(t)) {
            table::select(t);
            table::closeArea();
        }
        if (!built) return false;
        if (rebuilt) ++*rebuilt;
    }
    return true;
}

// The box that tells the user which save was cut short and what was done.
void tellRecovered(const ScreenKind& kind, const Intent& in, const std::string& told) {
    ui::Msg(kTitle,
            "Il salvataggio del documento " + shownKey(in.key) + " (" + kind.title + ");era stato interrotto" +
                (in.host.empty() ? std::string() : " sulla postazione " + in.host) + ".;;" + told,
            "K", "!");
}

constexpr const char* kNewWithoutRows = "Il documento nuovo, rimasto senza righe, e' stato tolto.";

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
    // A new document's record is written before its header gets the key: a
    // header of that key on another record is another workstation's, which
    // numbered it after this one died before its own header was keyed (the
    // blank record goes with the start's sweep). Nothing of this save was
    // written, and nothing of that document is touched.
    if (in.step == SaveStep::New && in.headerRec != 0 && rec != in.headerRec) {
        h.goTo(in.headerRec);
        const bool keyed = !h.eof() && !h.deleted() &&
                           h.fieldGet(p.yearField).text() + h.fieldGet(p.numberField).text() == in.key;
        if (!keyed) {
            if (tell) tellRecovered(kind, in, kNewWithoutRows);
            return true;
        }
        rec = in.headerRec;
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
    // without rows, and a document whose header is gone (a delete that got as
    // far as it, or a header lost to a crash): what is left of it goes, its
    // rows included, which no header owns any more.
    if (!present || in.step == SaveStep::Delete || in.step == SaveStep::Import ||
        (in.step == SaveStep::New && !hasRows)) {
        DeleteLocks locks;
        const bool ok = (!present || !kind.lockRelated || kind.lockRelated(ctx, locks)) &&
                        locks.lockDocument(p, ctx, kind.scheduleTable, kind.scheduleTipodoc);
        if (!ok) {
            locks.release();
            if (table::WorkArea* r = table::area(p.rows)) r->setScope(std::nullopt, std::nullopt);
            if (present && !heldBefore) h.unlock(rec);
            return false;
        }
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
        told = !present || in.step == SaveStep::Delete ? "La cancellazione e' stata completata."
               : in.step == SaveStep::Import ? "L'importazione era incompleta: il documento e' stato tolto;e i documenti "
                                               "importati possono essere ripresi."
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
    // stays for the recovery (the lock goes with the file).
    if (std::uncaught_exceptions() > 0) file_.reset();
    end();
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
    written_ = finishedSaves();
    articles_.clear();
    if (!kind.profile->zz.empty()) articles_ = stock::documentArticles(ctx.annofat, kind.profile->zz, ctx.num_fat);
    return make();
}

bool SaveIntent::begin(const std::string& program, const IntentLines& lines) {
    end();
    own_ = true;
    lines_ = lines;
    program_ = program;
    key_.clear();
    written_ = finishedSaves();
    articles_.clear();
    return make();
}

void SaveIntent::lines(const IntentLines& lines) {
    if (!file_ || !own_) return;
    lines_ = lines;
    write();
}

bool SaveIntent::make() {
    // Made under a name the recovery does not read, locked and written, then
    // given its own: another workstation never finds it empty or unheld.
    const std::string name = newName(), making = kMaking + name.substr(std::string(kPrefix).size());
    auto f = table::fileSystem().open(making, true);
    if (!f || !f->lock(0, 1, table::LockKind::Exclusive, false)) {
        table::fileSystem().remove(making);
        return false;
    }
    file_ = std::move(f);
    path_ = making;
    if (!write() || !table::fileSystem().rename(making, name)) {
        end();
        return false;
    }
    path_ = name;
    return true;
}

void SaveIntent::step(SaveStep step) {
    if (!file_) return;
    step_ = step;
    write();
}

void SaveIntent::fulfilmentReturned() {
    if (!file_) return;
    returned_ = true;
    write();
}

bool SaveIntent::write() {
    const std::string host = base::Alltrim(shell::computerName());
    std::string s;
    if (own_) {
        s = "programma=" + program_ + "\npostazione=" + host + "\n";
        for (const auto& [name, value] : lines_) s += name + "=" + escaped(value) + "\n";
    } else {
        s = "programma=" + program_ + "\ndocumento=" + key_ + "\npostazione=" + host +
                    "\npasso=" + stepName(step_) + "\nordini=" + (returned_ ? "S" : "N") + "\narticoli=";
        for (std::size_t i = 0; i < articles_.size(); ++i) s += (i ? std::string(1, kArticleSeparator) : "") + articles_[i];
        s += "\n";
        if (headerRec_) s += "testata=" + std::to_string(headerRec_) + "\n";
    }
    // Written over the old text, then cut to length: a crash on the way
    // leaves a readable record (a stale tail is a line of no known name).
    const bool whole = file_->write(0, s.data(), s.size()) && file_->truncate(s.size());
    file_->sync();
    return whole;
}

void SaveIntent::end() {
    if (!file_) return;
    table::fileSystem().remove(path_);
    file_.reset();
}

void SaveIntent::done() {
    if (file_) savedAt()[program_ + key_] = ++finishedSaves();
    end();
}

void SaveIntent::keep() { file_.reset(); }

void SaveIntent::finishAfterScreen() {
    if (!file_) return;
    const auto saved = savedAt().find(program_ + key_);
    if (saved != savedAt().end() && saved->second > written_) {
        end();
        return;
    }
    const std::string program = program_, key = key_;
    keep();
    recoverInterruptedSaves(program, key, false);
}

void registerSaveKind(const ScreenKind& kind) { kinds()[kind.profile->program] = &kind; }

void registerBlankSweep(const std::string& alias, const std::string& yearField, const std::string& numberField) {
    blankSweeps()[alias] = {yearField, numberField};
}

void registerIntentRecovery(const std::string& program, IntentRecovery recover) { recoveries()[program] = std::move(recover); }

int recoverInterruptedSaves(const std::string& program, const std::string& key, bool tell) {
    if (!mayChange()) return 0;
    table::KeepArea keep;
    std::vector<std::string> names;
    std::error_code ec;
    const bool start = program.empty() && key.empty();
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path(), ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(kPrefix, 0) == 0) names.push_back(n);
        // A record a crash cut while it was being made: read like the others
        // (a whole one takes its own name and is dealt with), an unreadable
        // one goes (no save began: its writes come after the record).
        if (start && n.rfind(kMaking, 0) == 0)
            if (auto f = table::fileSystem().open(n, false); f && f->lock(0, 1, table::LockKind::Exclusive, false)) {
                const std::string made = kPrefix + n.substr(std::string(kMaking).size());
                if (parse(readAll(*f)) && table::fileSystem().rename(n, made)) names.push_back(made);
                else table::fileSystem().remove(n);
            }
    }
    int done = 0;
    // At the start (the whole folder): an index a crash left damaged or
    // behind is built again even when no save was cut short, as the kill may
    // have come on any write; the blank records of a cut append go then too.
    int rebuilt = 0;
    if (start && !indexesSound(&rebuilt)) return done;
    bool any = start, crashed = rebuilt > 0;
    for (const std::string& n : names) {
        auto f = table::fileSystem().open(n, false);
        // Held: that workstation (or this one) is still at it.
        if (!f || !f->lock(0, 1, table::LockKind::Exclusive, false)) continue;
        const std::optional<Intent> in = parse(readAll(*f));
        if (!in) {
            table::fileSystem().remove(n);
            continue;
        }
        if ((!program.empty() && in->program != program) || (!key.empty() && in->key != key)) continue;
        // A change of a program of its own (no document key) is dealt with
        // at the start, or when its program asks.
        const auto own = recoveries().find(in->program);
        const auto k = kinds().find(in->program);
        if (own == recoveries().end() && k == kinds().end()) continue;
        if (!any && !indexesSound()) return done;
        any = crashed = true;
        if (own != recoveries().end() ? !own->second(in->lines, in->host, tell) : !recoverOne(*k->second, *in, tell))
            continue;
        table::fileSystem().remove(n);
        ++done;
    }
    // At the start always (documents' headers and rows): an append killed
    // before its key leaves no record of a save behind it.
    if (crashed || start) dropBlankRecords(crashed);
    return done;
}

} // namespace documents
