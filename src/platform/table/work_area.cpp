#include "platform/table/work_area.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/settings.hpp"
#include "platform/table/key_sort.hpp"
#include "platform/table/table_lock.hpp"
#include "platform/table/workspace.hpp"

namespace table {
namespace {

// A read of the files overlapped another process's write; the operation is
// run again on fresh data.
struct StaleRead {};

class UpdateLock {
public:
    UpdateLock(File& f, LockKind kind) : f_(f) {
        if (!locks::lockUpdate(f_, kind)) throw base::RuntimeError("Errore di blocco", "aggiornamento");
    }
    ~UpdateLock() { locks::unlockUpdate(f_); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    File& f_;
};

// How many entries ahead an ordered walk asks for its records.
constexpr int kReadAhead = 8;

bool startsWith(std::string_view key, const std::string& prefix) {
    return std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
}

// How an index stands to its table as the table's header stands. Current:
// no write was cut short, no process found it damaged, and it was last
// changed with the table, by this engine as its stamp says (the change
// counter, and the record count, update date and last records the table had
// then) or since by another program, which moved the index's own counters.
// Behind: another program appended records without their keys (or kept the
// index but not its counters): the records the stamp knew are as they were,
// and the keys of those after `from` may be missing. Else Stale.
struct IndexState {
    enum Kind { Current, Behind, Stale } kind = Stale;
    std::uint32_t from = 0;
};

// The area's keysAgree() is asked only about the records a judgement doubts.
IndexState judgeIndex(CdxIndex& cdx, const DbfHeader& h, DbfFile& dbf, WorkArea& area) {
    if ((h.changeCounter & 1) || h.cut) return {};
    if (!cdx.hasStamp()) return {IndexState::Current};
    const CdxIndex::Stamp& s = cdx.stamp();
    if (CdxIndex::damagedStamp(s)) return {};
    if (!s.state) return {s.counter == h.changeCounter ? IndexState::Current : IndexState::Stale};
    if (cdx.counters() != s.counters) return {IndexState::Current};
    if (h.headerCount < s.records) return {};
    // This engine's counter bytes as the stamp left them, or cleared: only
    // another program wrote since (this engine's writes move them).
    bool othersOnly = s.counter == h.changeCounter || h.changeCounter == 0;
    // The last records as the stamp saw them. Changed, another program wrote
    // behind the index (or packed the table): the index is still the table's
    // when it wrote them in exclusive mode without moving a key, which the
    // keys those records have now, looked up in every tag, tell.
    bool tailMoved = s.tail && dbf.tailDigest(s.records) != s.digest;
    if (tailMoved && !(othersOnly && s.records > 0 && area.keysAgree(cdx, s.records > 4 ? s.records - 3 : 1, s.records))) return {};
    // Grown: by another program. Grown with the counter moved on is an index
    // older than the table's last writes here (an index of before, put back).
    if (h.headerCount > s.records) return {othersOnly ? IndexState::Behind : IndexState::Stale, s.records};
    bool same = tailMoved || (s.counter == h.changeCounter && std::memcmp(s.date, h.date, 3) == 0);
    return {same ? IndexState::Current : IndexState::Stale};
}

// Why a table whose index holds tags this engine cannot keep is read only.
std::string foreignTagsMessage(const std::string& indexPath, const std::string& path, const std::vector<std::string>& tags) {
    std::string names;
    for (const auto& n : tags) names += (names.empty() ? "" : ", ") + n;
    std::string table = base::Upper(std::filesystem::path(path).stem().string());
    return "L'indice " + std::filesystem::path(indexPath).filename().string() + (tags.size() == 1 ? " contiene il tag " : " contiene i tag ") +
           names + " che il programma non sa aggiornare:;l'archivio " + table + " e' aperto in sola lettura.";
}

// A tag walked in its own order: an ascending one as its tree stands, a
// descending one from its greatest entry back.
class OrderWalk {
public:
    OrderWalk(CdxTag& tree, bool descending) : tree_(tree), down_(descending) {}
    bool first(TagCursor& c) { return down_ ? tree_.last(c) : tree_.first(c); }
    bool last(TagCursor& c) { return down_ ? tree_.first(c) : tree_.last(c); }
    bool next(TagCursor& c) { return down_ ? tree_.prev(c) : tree_.next(c); }
    bool prev(TagCursor& c) { return down_ ? tree_.next(c) : tree_.prev(c); }
    // The first entry in this order whose key, on prefix.size() bytes, does
    // not come before prefix.
    bool atOrAfter(std::string_view prefix, TagCursor& c) {
        if (!down_) return tree_.seekFirst(prefix, false, c);
        return tree_.seekFirst(prefix, true, c) ? tree_.prev(c) : tree_.last(c);
    }
    // The first entry in this order past every key that begins with prefix.
    bool after(std::string_view prefix, TagCursor& c) {
        if (!down_) return tree_.seekFirst(prefix, true, c);
        return tree_.seekFirst(prefix, false, c) ? tree_.prev(c) : tree_.last(c);
    }
    // Order of a key and a prefix (on the prefix's bytes) in this order.
    int compare(std::string_view key, const std::string& prefix) const {
        int c = std::memcmp(key.data(), prefix.data(), prefix.size());
        return down_ ? -c : c;
    }

private:
    CdxTag& tree_;
    bool down_;
};

} // namespace

std::unique_ptr<WorkArea> WorkArea::open(const std::string& path, const std::string& indexPath, OpenMode mode,
                                         std::string alias, int number, OpenResult& result, std::string readOnly) {
    DbfFile::OpenStatus st;
    auto dbf = DbfFile::open(path, st);
    if (!dbf) {
        result = st == DbfFile::OpenStatus::NotFound ? OpenResult::NotFound
                 : st == DbfFile::OpenStatus::Denied ? OpenResult::Denied
                                                     : OpenResult::BadFile;
        return nullptr;
    }
    if (!locks::lockOpen(dbf->file(), mode == OpenMode::Exclusive)) {
        result = OpenResult::Locked;
        return nullptr;
    }
    auto wa = std::unique_ptr<WorkArea>(new WorkArea());
    wa->dbf_ = std::move(dbf);
    wa->shared_ = mode == OpenMode::Shared;
    wa->alias_ = std::move(alias);
    wa->number_ = number;
    wa->indexPath_ = indexPath;
    wa->buf_ = wa->orig_ = blankRecord(wa->layout());
    wa->readOnly_ = std::move(readOnly);
    WorkArea* self = wa.get();
    wa->dbf_->afterLoad = [self] { self->validateLoad(); };
    result = OpenResult::Ok;
    // Header and index are judged together with writers held off, so a write
    // under way elsewhere is not taken for a damaged index.
    std::optional<UpdateLock> hold;
    if (wa->shared_) hold.emplace(wa->dbf_->file(), LockKind::Shared);
    DbfHeader h;
    if (!wa->dbf_->readHeader(h)) {
        result = OpenResult::BadFile;
        return nullptr;
    }
    if (!indexPath.empty()) wa->journal_ = std::make_unique<Journal>(Journal::pathFor(indexPath));
    // A write cut short: put back as it was before the index is judged.
    if ((h.changeCounter & 1) && wa->journal_ && wa->readOnly_.empty()) {
        bool again = true;
        if (wa->shared_) {
            hold.reset();
            UpdateLock writers(wa->dbf_->file(), LockKind::Exclusive);
            again = wa->dbf_->readHeader(h) && (h.changeCounter & 1) && wa->rollBackCutWrite(h.changeCounter);
        } else {
            wa->rollBackCutWrite(h.changeCounter);
        }
        if (wa->shared_) hold.emplace(wa->dbf_->file(), LockKind::Shared);
        if (again && !wa->dbf_->readHeader(h)) {
            result = OpenResult::BadFile;
            return nullptr;
        }
        wa->stale_ = false;
    }
    wa->dbf_->setRecordCount(h.recordCount);
    wa->dbf_->setChangeCounter(h.changeCounter);
    wa->dbf_->setHeaderCount(h.headerCount);
    bool behind = false;
    if (!indexPath.empty()) {
        CdxIndex::OpenStatus is;
        CdxIndex::Refusal refusal;
        auto cdx = CdxIndex::open(indexPath, wa->layout(), is, &refusal);
        wa->indexOnDisk_ = is != CdxIndex::OpenStatus::NotFound;
        if (cdx && !cdx->foreignTags().empty()) {
            wa->lostTags_ = cdx->foreignTags();
            if (wa->readOnly_.empty()) wa->readOnly_ = foreignTagsMessage(indexPath, path, wa->lostTags_);
        }
        // Not the table's index: one the table's header does not claim, or
        // one that is stale (see judgeIndex). One behind its table gets the
        // keys of the new records below, once writers may be held off.
        IndexState state;
        if (cdx && h.structural) {
            wa->wire(*cdx);
            state = judgeIndex(*cdx, h, *wa->dbf_, *wa);
        }
        wa->keyedTo_ = state.kind == IndexState::Behind ? std::min(state.from, h.recordCount) : h.recordCount;
        // Appends under way when the index was last stamped: those whose
        // workstation has ended get their keys now.
        if (cdx && state.kind != IndexState::Stale) wa->underWay_ = cdx->stamp().underWay;
        behind = state.kind == IndexState::Behind || !wa->underWay_.empty();
        if (cdx && state.kind == IndexState::Stale) {
            for (int i = 0; i < cdx->tagCount(); ++i) wa->damagedDefs_.push_back(cdx->tag(i).def());
            cdx.reset();
            is = CdxIndex::OpenStatus::Damaged;
        } else if (!cdx) {
            wa->damagedDefs_ = std::move(refusal.tags);
            wa->lostTags_ = std::move(refusal.lost);
        }
        if (is == CdxIndex::OpenStatus::Damaged) {
            wa->indexDamaged_ = true;
            result = OpenResult::IndexDamaged;
        }
        if (cdx) {
            wa->attach(std::move(cdx));
        }
        // Read-only, it cannot be brought up to date: unless the records it
        // lacks are appends in progress elsewhere, it is left alone and the
        // table read in record order.
        if (behind && !wa->readOnly_.empty()) {
            behind = false;
            bool keyed = false;
            try {
                keyed = wa->keyAppends(false);
            } catch (const base::RuntimeError&) {
            }
            if (!keyed) {
                for (int i = 0; i < wa->cdx_->tagCount(); ++i) wa->damagedDefs_.push_back(wa->cdx_->tag(i).def());
                wa->cdx_.reset();
                wa->indexDamaged_ = true;
                result = OpenResult::IndexDamaged;
            }
        }
    }
    hold.reset();
    if (behind) {
        try {
            wa->catchUp();
        } catch (const base::RuntimeError&) {
            // A key that cannot be made, or a write error: the index is
            // dropped (and marked) as damage found at open is.
            wa->indexFailed();
        }
        if (wa->indexDamaged_) result = OpenResult::IndexDamaged;
    }
    wa->scopes_.resize(static_cast<std::size_t>(wa->orderCount()) + 1);
    wa->goTop();
    return wa;
}

WorkArea::~WorkArea() {
    try {
        close();
    } catch (const base::RuntimeError&) {
        // A write error while closing has nowhere to go from a destructor.
    }
}

int WorkArea::fieldPos(std::string_view name) const {
    auto p = layout().position(name);
    return p ? *p + 1 : 0;
}

// ---------------------------------------------------------------- coherence

void WorkArea::validateLoad() {
    if (!shared_ || writing_) return;
    std::uint32_t c, n;
    if (!dbf_->currentState(c, n) || c != dbf_->changeCounter() || n != dbf_->headerCount()) throw StaleRead{};
}

void WorkArea::invalidate(const DbfHeader& h, bool strict) {
    stale_ = false;
    dbf_->dropCache();
    dbf_->setChangeCounter(h.changeCounter);
    dbf_->setRecordCount(h.recordCount);
    dbf_->setHeaderCount(h.headerCount);
    cursorVersion_ = ~0ULL;
    if (!cdx_) return;
    cdx_->discard();
    std::vector<std::string> names;
    for (int i = 0; i < cdx_->tagCount(); ++i) names.push_back(cdx_->tag(i).name);
    bool moved = false;
    try {
        moved = cdx_->reload();
    } catch (const base::RuntimeError& e) {
        if (e.description() == "Indice danneggiato") indexFailed();
        throw;
    }
    // An odd counter seen with writers held off is a write cut short, as is
    // a file shorter than its count; a damaged stamp or the header's mark
    // cleared, an index some process found damaged. Before a write the index
    // must also still be the table's.
    bool suspect = (h.changeCounter & 1) != 0 || h.cut || !h.structural;
    keyedTo_ = std::min(keyedTo_, h.recordCount);
    if (!cdx_->hasStamp()) {
        keyedTo_ = h.recordCount;
        underWay_.clear();
    }
    if (!suspect && cdx_->hasStamp()) {
        cdx_->readStamp();
        // A stamp read while the next writer already finished belongs to a
        // later counter: only a stamp read under the same counter counts.
        // (A count read otherwise stays the one known, which no writer
        // lowers.)
        std::uint32_t now;
        if (dbf_->currentCounter(now) && now == h.changeCounter) {
            const CdxIndex::Stamp& s = cdx_->stamp();
            suspect = strict ? judgeIndex(*cdx_, h, *dbf_, *this).kind == IndexState::Stale : CdxIndex::damagedStamp(s);
            keyedTo_ = s.state ? std::min(s.records, h.recordCount) : h.recordCount;
            underWay_ = s.underWay;
        }
    }
    if (suspect) {
        indexFailed();
        throw base::RuntimeError("Indice danneggiato", indexPath_);
    }
    if (moved) followTags(names);
    // Another program gave the index a tag this engine cannot keep.
    if (!cdx_->foreignTags().empty() && readOnly_.empty()) {
        lostTags_ = cdx_->foreignTags();
        readOnly_ = foreignTagsMessage(indexPath_, path(), lostTags_);
        if (strict) throw base::RuntimeError("Errore di scrittura", readOnly_);
    }
}

void WorkArea::followTags(const std::vector<std::string>& names) {
    std::vector<Scope> was = std::move(scopes_);
    std::string controlling = order_ > 0 && static_cast<std::size_t>(order_) <= names.size() ? names[static_cast<std::size_t>(order_ - 1)] : "";
    scopes_.assign(static_cast<std::size_t>(orderCount()) + 1, Scope{});
    for (std::size_t i = 0; i < names.size() && i + 1 < was.size(); ++i) {
        int now = orderPos(names[i]);
        // A scope is kept in its tag's key bytes, which a new key may not share.
        if (now > 0 && orderKey(now) == cdx_->tag(now - 1).expression) scopes_[static_cast<std::size_t>(now)] = was[i + 1];
    }
    order_ = controlling.empty() ? 0 : orderPos(controlling);
    cursorVersion_ = ~0ULL;
}

bool WorkArea::indexUnmoved() { return !cdx_ || cdx_->unmoved(); }

bool WorkArea::changedElsewhere() {
    DbfHeader h;
    if (!shared_ || !dbf_->readHeader(h)) return false;
    bool moved = h.changeCounter != dbf_->changeCounter() || h.headerCount != dbf_->headerCount() || !indexUnmoved() ||
                 (cdx_ && cdx_->countersMoved());
    if (moved) stale_ = true;
    return moved;
}

void WorkArea::attach(std::unique_ptr<CdxIndex> cdx) {
    wire(*cdx);
    cdx_ = std::move(cdx);
}

void WorkArea::wire(CdxIndex& cdx) {
    WorkArea* self = this;
    cdx.cache().afterLoad = [self] { self->validateLoad(); };
    cdx.cache().recordLimit = [self] { return self->dbf_->recordCount(); };
    cdx.cache().setShared(shared_);
}

void WorkArea::indexFailed() noexcept {
    if (!cdx_) return;
    // The marks below must outlive a kill: no rollback puts the index back.
    if (journal_) journal_->drop();
    damagedDefs_.clear();
    for (int i = 0; i < cdx_->tagCount(); ++i) damagedDefs_.push_back(cdx_->tag(i).def());
    cdx_->discard();
    // Every process is to find it damaged: this engine's through the stamp
    // and the counter, which moves on under the update lock; every program
    // through the header's mark that the table has its index.
    auto mark = [this] {
        // A read-only table's files are left as they are.
        if (!readOnly_.empty()) return;
        cdx_->markDamaged();
        try {
            dbf_->setStructuralIndex(false);
        } catch (const base::RuntimeError&) {
        }
        indexMarked_ = true;
    };
    if (shared_ && !writing_ && readOnly_.empty()) {
        if (locks::lockUpdate(dbf_->file(), LockKind::Exclusive)) {
            DbfHeader h;
            if (dbf_->readHeader(h) && h.changeCounter == dbf_->changeCounter() && !(h.changeCounter & 1)) {
                mark();
                dbf_->setChangeCounter(h.changeCounter + 2);
                try {
                    dbf_->writeHeader(true);
                } catch (const base::RuntimeError&) {
                }
            }
            locks::unlockUpdate(dbf_->file());
        }
    } else {
        mark();
    }
    cdx_.reset();
    indexDamaged_ = true;
    pending_.clear();
    pendingCount_ = 0;
    keysPending_ = false;
    unkeyed_ = 0;
    underWay_.clear();
    underWayNow_.clear();
    order_ = 0;
    scopes_.assign(1, Scope{});
    cursorVersion_ = ~0ULL;
}

void WorkArea::refresh() {
    if (!shared_) return;
    // The usual case, nobody wrote since the caches were filled, costs a look
    // at the counters: the table's own, its header's record count (another
    // program that appends moves only that one) and the index's.
    std::uint32_t c, n;
    if (!stale_ && dbf_->currentState(c, n) && c == dbf_->changeCounter() && n == dbf_->headerCount() && indexUnmoved()) {
        keyEndedAppends(false);
        return;
    }
    DbfHeader h;
    if (!dbf_->readHeader(h)) throw base::RuntimeError("Errore di lettura", path());
    if (h.changeCounter & 1) {
        {
            UpdateLock lock(dbf_->file(), LockKind::Shared);
            dbf_->readHeader(h);
        }
        // Odd with writers held off: its writer is gone. Its write is undone
        // here (unless this read already holds writers off).
        if ((h.changeCounter & 1) && !writing_ && journal_ && readOnly_.empty()) {
            UpdateLock lock(dbf_->file(), LockKind::Exclusive);
            if (dbf_->readHeader(h) && (h.changeCounter & 1) && rollBackCutWrite(h.changeCounter) && !dbf_->readHeader(h))
                throw base::RuntimeError("Errore di lettura", path());
        }
    }
    // Changes are read again, never taken for damage: another program's
    // write half seen here is whole at the next look.
    invalidate(h, false);
    keyEndedAppends(true);
}

void WorkArea::restore(const Saved& s) {
    recno_ = s.recno;
    bof_ = s.bof;
    eof_ = s.eof;
    found_ = s.found;
    buf_ = savedBuf_;
    cursorVersion_ = ~0ULL;
}

void WorkArea::applyPending() {
    if (!pendingCount_) return;
    try {
        std::vector<std::uint32_t> order;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Pending& p = pending_[i];
            CdxTag& tree = *cdx_->tag(static_cast<int>(i)).tree;
            std::size_t len = static_cast<std::size_t>(tree.keyType().length);
            auto key = [&](std::uint32_t j) { return std::string_view(p.keys).substr(j * len, len); };
            order.resize(p.recs.size());
            for (std::uint32_t j = 0; j < order.size(); ++j) order[j] = j;
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                int c = key(a).compare(key(b));
                return c ? c < 0 : p.recs[a] < p.recs[b];
            });
            bool unique = cdx_->tag(static_cast<int>(i)).unique;
            std::string_view last;
            for (std::uint32_t j : order) {
                // A unique tag takes a key once: from the first record that has it.
                if (unique && ((!last.empty() && key(j) == last) || tree.containsKey(key(j)))) continue;
                last = key(j);
                tree.insert(key(j), p.recs[j]);
            }
            p.keys.clear();
            p.recs.clear();
        }
    } catch (const base::RuntimeError& e) {
        if (e.description() == "Indice danneggiato") indexFailed();
        throw;
    }
    pendingCount_ = 0;
    cursorVersion_ = ~0ULL;
}

template <class F> void WorkArea::reading(F&& f) {
    Saved s = save();
    for (int attempt = 0;; ++attempt) {
        try {
            readingNow(f, s);
            return;
        } catch (const base::RuntimeError& e) {
            if (e.description() == "Indice danneggiato") {
                restore(s);
                // Damage met in caches that another program's change has
                // overtaken is read again from the files first.
                if (cdx_ && attempt < 2 && changedElsewhere()) continue;
                indexFailed();
            }
            throw;
        }
    }
}

template <class F> void WorkArea::readingNow(F& f, const Saved& s) {
    if (!shared_) {
        if (pendingCount_) applyPending();
        f();
        return;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            // Reading the index's directory again may meet the next write too.
            refresh();
            f();
            return;
        } catch (const StaleRead&) {
            restore(s);
        }
    }
    // Writers keep getting in the way: read once more with them held off.
    UpdateLock lock(dbf_->file(), LockKind::Shared);
    writing_ = true;
    try {
        refresh();
        f();
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

void WorkArea::requireWritable() const {
    if (!readOnly_.empty()) throw base::RuntimeError("Errore di scrittura", readOnly_);
}

void WorkArea::beginWrite() {
    requireWritable();
    if (!shared_) {
        // Another program cut the file: nothing is written into what is left.
        if (dbf_->cutShort()) throw base::RuntimeError("Errore di scrittura", path());
        writing_ = true;
        return;
    }
    if (!locks::lockUpdate(dbf_->file(), LockKind::Exclusive)) throw base::RuntimeError("Errore di blocco", path());
    writing_ = true;
    markedWriting_ = false;
    DbfHeader h;
    // A table that lost records another program cut off is a change like any
    // other, and is not written into as it was (an index cut short ends as
    // damage at its first page read).
    if (!dbf_->readHeader(h, dbf_->mayBeCut())) {
        endWrite();
        throw base::RuntimeError("Errore di lettura", path());
    }
    // The last writer was stopped half-way: its write is undone first.
    try {
        if ((h.changeCounter & 1) && rollBackCutWrite(h.changeCounter) && !dbf_->readHeader(h, true))
            throw base::RuntimeError("Errore di lettura", path());
    } catch (...) {
        endWrite();
        throw;
    }
    // A file shorter than its header says (another program cut it, or one
    // of its writers stopped half-way) is written no further: a record past
    // the end would leave zeros in its place, an index change would point
    // at records that are not there.
    if (h.cut) {
        endWrite();
        throw base::RuntimeError("Errore di scrittura", path());
    }
    // Another workstation's write, or another program's (which may move only
    // the record count or the index, or cut the file): the caches go, and the
    // index must still be the table's.
    if (stale_ || h.changeCounter != dbf_->changeCounter() || h.headerCount != dbf_->headerCount() || h.cut || !indexUnmoved()) {
        try {
            invalidate(h, true);
        } catch (...) {
            endWrite();
            throw;
        }
    } else {
        dbf_->setRecordCount(h.recordCount);
    }
    if (cdx_) cdx_->cache().forgetEnd();
    // Records appended past the stamp's count: before this write changes
    // anything, those whose appender is gone get their keys.
    underWayNow_.clear();
    if (defersKeys() && appendsToKey()) {
        try {
            keyAppends(true);
        } catch (...) {
            endWrite();
            throw;
        }
    }
}

bool WorkArea::defersKeys() const { return shared_ && cdx_ && cdx_->hasStamp(); }

bool WorkArea::appendsToKey() const {
    return keyedTo_ < dbf_->recordCount() || std::any_of(underWay_.begin(), underWay_.end(), [this](std::uint32_t r) { return r != unkeyed_; });
}

bool WorkArea::keysAgree(CdxIndex& cdx, std::uint32_t from, std::uint32_t to) {
    try {
        std::string rec;
        for (std::uint32_t r = from; r <= to && r <= dbf_->recordCount(); ++r) {
            rec.assign(dbf_->record(r), static_cast<std::size_t>(dbf_->recordLength()));
            for (int i = 0; i < cdx.tagCount(); ++i) {
                IndexTag& t = cdx.tag(i);
                if (!inTag(t, rec)) continue;
                std::string key = keyOf(t, rec);
                TagCursor c;
                if (t.tree->locate(key, r, c) && t.tree->rec(c) == r && t.tree->key(c) == key) continue;
                if (!t.unique || !t.tree->containsKey(key)) return false;
            }
        }
    } catch (const base::RuntimeError&) {
        // A record or page that cannot be read, a key that cannot be made:
        // nothing agrees.
        return false;
    } catch (const StaleRead&) {
        return false;
    }
    return true;
}

bool WorkArea::keyAppends(bool repair) {
    std::string rec;
    // The keys a record's tags lack go in (or, only looking, false).
    auto keyRecord = [&](std::uint32_t r) {
        rec.assign(dbf_->record(r), static_cast<std::size_t>(dbf_->recordLength()));
        for (int i = 0; i < cdx_->tagCount(); ++i) {
            IndexTag& t = cdx_->tag(i);
            if (!inTag(t, rec)) continue;
            std::string key = keyOf(t, rec);
            CdxTag& tree = *t.tree;
            // Another program that kept the index put the entry in: it stays.
            TagCursor c;
            if (tree.locate(key, r, c) && tree.rec(c) == r && tree.key(c) == key) continue;
            if (t.unique && tree.containsKey(key)) continue;
            if (!repair) return false;
            markWriting();
            tree.insert(key, r);
        }
        return true;
    };
    underWayNow_.clear();
    std::uint32_t n = dbf_->recordCount();
    try {
        for (std::uint32_t r : underWay_) {
            if (r == unkeyed_ || r > n || r == 0) continue;
            bool ours = flocked_ || std::find(locks_.begin(), locks_.end(), r) != locks_.end();
            if (shared_ && !ours && locks::recordLockedElsewhere(dbf_->file(), r)) {
                underWayNow_.push_back(r);
                continue;
            }
            if (!keyRecord(r)) return false;
        }
        for (std::uint32_t r = keyedTo_ + 1; r <= n; ++r)
            if (r != unkeyed_ && std::find(underWay_.begin(), underWay_.end(), r) == underWay_.end() && !keyRecord(r)) return false;
    } catch (const base::RuntimeError&) {
        // Half brought up to date is never stamped as current.
        if (repair) indexFailed();
        throw;
    }
    if (repair) {
        keyedTo_ = n;
        underWay_ = underWayNow_;
        if (unkeyed_) underWay_.push_back(unkeyed_);
    }
    cursorVersion_ = ~0ULL;
    return true;
}

void WorkArea::markIndexOff() {
    if (cdx_ || !indexOnDisk_ || indexMarked_) return;
    // The other programs open a table's index by the header's mark; this
    // engine's processes also read the stamp.
    CdxIndex::markDamaged(indexPath_);
    dbf_->setStructuralIndex(false);
    indexMarked_ = true;
}

CdxIndex::Stamp WorkArea::stampAt(std::uint32_t counter) {
    CdxIndex::Stamp s;
    s.counter = counter;
    s.state = true;
    std::memcpy(s.date, dbf_->dateToday(), 3);
    s.records = dbf_->recordCount();
    if (shared_) s.underWay = underWay_;
    s.counters = cdx_->counters();
    s.tail = true;
    s.digest = dbf_->tailDigest(s.records);
    return s;
}

void WorkArea::beginJournal(std::uint32_t counter) {
    if (!journal_ || !cdx_) return;
    dbf_->journal(journal_.get());
    cdx_->journal(journal_.get());
    journal_->begin(counter);
    // The table ends with its end mark after the last record.
    journal_->length(Journal::Table, dbf_->offsetOf(dbf_->recordCount() + 1) + 1);
}

bool WorkArea::rollBackCutWrite(std::uint32_t counter) {
    if (!journal_ || !readOnly_.empty()) return false;
    if (!Journal::rollBack(journal_->path(), counter, dbf_->file(), cdx_ ? &cdx_->file() : nullptr, indexPath_)) return false;
    // The caches may hold what the cut write left.
    stale_ = true;
    return true;
}

void WorkArea::markWriting() {
    requireWritable();
    markIndexOff();
    if (!shared_) {
        if (!exclusiveDirty_) {
            beginJournal(dbf_->changeCounter() | 1);
            dbf_->setChangeCounter(dbf_->changeCounter() | 1);
            dbf_->writeHeader(true);
            exclusiveDirty_ = true;
        }
        return;
    }
    if (markedWriting_) return;
    // Odd while writing: a reader that overlaps sees the change, and a crash
    // here leaves a counter that names the journal of the write.
    beginJournal(dbf_->changeCounter() + 1);
    if (journal_ && journal_->active()) {
        // What a write of one record changes in the table, kept at once: the
        // header, the record, and the end where an append goes.
        std::uint64_t at[3] = {0, dbf_->offsetOf(eof_ ? 1 : recno_), dbf_->offsetOf(dbf_->recordCount() + 1)};
        journal_->before(Journal::Table, dbf_->file(), at, 3, static_cast<std::size_t>(dbf_->recordLength()) + 1);
    }
    dbf_->setChangeCounter(dbf_->changeCounter() + 1);
    dbf_->writeHeader(true);
    markedWriting_ = true;
}

void WorkArea::endWrite() {
    if (!shared_) {
        writing_ = false;
        return;
    }
    struct Release {
        WorkArea* w;
        int exceptions = std::uncaught_exceptions();
        ~Release() {
            w->writing_ = false;
            if (w->journal_) w->journal_->end();
            // A record lock given up with this write goes in the same call,
            // once the write is whole.
            if (w->releaseWith_ && std::uncaught_exceptions() == exceptions) {
                locks::unlockUpdateAndRecord(w->dbf_->file(), w->releaseWith_);
                w->releasedWith_ = true;
            } else {
                locks::unlockUpdate(w->dbf_->file());
            }
        }
    } release{this};
    if (!markedWriting_) return;
    // Every record but the appends under way has its keys now.
    keyedTo_ = dbf_->recordCount();
    if (defersKeys()) {
        underWay_ = underWayNow_;
        if (unkeyed_) underWay_.push_back(unkeyed_);
    }
    if (cdx_) {
        try {
            if (journal_ && journal_->active()) {
                std::vector<std::uint64_t>& pages = journalPages_;
                pages.clear();
                cdx_->pagesToWrite(pages);
                journal_->before(Journal::Index, cdx_->file(), pages.data(), pages.size(), 4);
            }
            cdx_->flush();
            cdx_->writeStamp(stampAt(dbf_->changeCounter() + 1));
        } catch (const base::RuntimeError&) {
            // Part of the index may be written: it is rebuilt, never trusted.
            indexFailed();
            dbf_->setChangeCounter(dbf_->changeCounter() + 1);
            markedWriting_ = false;
            try {
                dbf_->writeHeader();
            } catch (const base::RuntimeError&) {
            }
            throw;
        }
    }
    dbf_->setChangeCounter(dbf_->changeCounter() + 1);
    dbf_->writeHeader();
    markedWriting_ = false;
}

void WorkArea::syncPoint() {
    applyPending();
    if (shared_ || !exclusiveDirty_) return;
    dbf_->flush();
    std::uint32_t even = (dbf_->changeCounter() | 1) + 1;
    if (cdx_) {
        try {
            cdx_->flush();
            cdx_->writeStamp(stampAt(even));
        } catch (const base::RuntimeError&) {
            indexFailed();
            throw;
        }
    }
    dbf_->setChangeCounter(even);
    dbf_->writeHeader();
    if (journal_) journal_->end();
    exclusiveDirty_ = false;
}

// Ends a write begun with beginWrite(), also when the write failed (then a
// second failure while ending it is not raised over the first).
class WorkArea::WriteSection {
public:
    explicit WriteSection(WorkArea& w) : w_(w), exceptions_(std::uncaught_exceptions()) {}
    ~WriteSection() noexcept(false) {
        if (std::uncaught_exceptions() == exceptions_) {
            w_.endWrite();
            return;
        }
        try {
            w_.endWrite();
        } catch (const base::RuntimeError&) {
        }
    }
    WriteSection(const WriteSection&) = delete;
    WriteSection& operator=(const WriteSection&) = delete;

private:
    WorkArea& w_;
    int exceptions_;
};

void WorkArea::catchUp() {
    {
        beginWrite();
        WriteSection section(*this);
        // Shared, the start of the write judged the index again if another
        // process wrote since the open, and put the keys in.
        if (!cdx_ || shared_) return;
        // Judged again with writers held off: another process may have added
        // the keys meanwhile (then its stamp says so).
        DbfHeader h;
        if (!dbf_->readHeader(h, true)) throw base::RuntimeError("Errore di lettura", path());
        cdx_->readStamp();
        IndexState state = judgeIndex(*cdx_, h, *dbf_, *this);
        if (state.kind == IndexState::Stale) throw base::RuntimeError("Indice danneggiato", indexPath_);
        keyedTo_ = state.kind == IndexState::Behind ? state.from : dbf_->recordCount();
        underWay_ = cdx_->stamp().underWay;
        keyAppends(true);
    }
    syncPoint();
}

void WorkArea::keyEndedAppends(bool now) {
    if (writing_ || !readOnly_.empty() || !defersKeys()) return;
    std::uint32_t n = dbf_->recordCount();
    auto elsewhere = [&](std::uint32_t r) { return r != unkeyed_ && r <= n && r && !flocked_ && std::find(locks_.begin(), locks_.end(), r) == locks_.end(); };
    if (std::none_of(underWay_.begin(), underWay_.end(), elsewhere)) return;
    // Between two changes, the appends under way are looked at now and then.
    auto t = std::chrono::steady_clock::now();
    if (!now && t < nextLook_) return;
    nextLook_ = t + std::chrono::milliseconds(100);
    if (std::none_of(underWay_.begin(), underWay_.end(), [&](std::uint32_t r) { return elsewhere(r) && !locks::recordLockedElsewhere(dbf_->file(), r); }))
        return;
    // One whose workstation ended: a write puts its keys in (see beginWrite).
    beginWrite();
    WriteSection section(*this);
}

// ---------------------------------------------------------------- records

void WorkArea::load(std::uint32_t rec) {
    recno_ = rec;
    eof_ = false;
    const char* p = dbf_->record(rec);
    buf_.assign(p, static_cast<std::size_t>(dbf_->recordLength()));
}

void WorkArea::setEof() {
    recno_ = dbf_->recordCount() + 1;
    eof_ = true;
    buf_.assign(static_cast<std::size_t>(dbf_->recordLength()), ' ');
    cursorVersion_ = ~0ULL;
}

bool WorkArea::inTag(const IndexTag& t, const std::string& rec) const {
    if (!t.forKey) return true;
    base::Value v;
    try {
        v = t.forKey(RecordView(layout(), rec));
    } catch (const base::RuntimeError& e) {
        throw evaluationError(e, "condizione", t.condition);
    }
    if (!v.isLogical()) throw evaluationError(base::RuntimeError("Tipo errato"), "condizione", t.condition);
    return v.logical();
}

std::string WorkArea::keyOf(IndexTag& t, const std::string& rec) const {
    try {
        return encodeKey(t.tree->keyType(), t.key(RecordView(layout(), rec)));
    } catch (const base::RuntimeError& e) {
        throw evaluationError(e, "chiave", t.expression);
    }
}

base::RuntimeError WorkArea::evaluationError(const base::RuntimeError& e, const char* what, const std::string& text) const {
    std::string op = e.operation();
    if (!op.empty()) op += ' ';
    return base::RuntimeError(e.description(), op + "(" + what + " " + text + ", archivio " + alias_ + ")");
}

void WorkArea::requireLock(const char* what) const {
    if (!shared_ || flocked_) return;
    if (std::find(locks_.begin(), locks_.end(), recno_) == locks_.end()) throw base::RuntimeError("Record non bloccato", what);
}

void WorkArea::flushRecord() {
    if (!dirty_) return;
    beginWrite();
    WriteSection section(*this);
    markWriting();
    if (cdx_ && !keysPending_) applyPending();
    // Every key is made before any tag changes: a key that cannot be made
    // leaves the record to be written again and the index untouched.
    struct Change {
        std::string before, now;
        bool was = false, is = true;  // the record has an entry before and after
    };
    std::vector<Change> keys;
    if (cdx_) {
        keys.resize(static_cast<std::size_t>(cdx_->tagCount()));
        for (int i = 0; i < cdx_->tagCount(); ++i) {
            IndexTag& t = cdx_->tag(i);
            Change& k = keys[static_cast<std::size_t>(i)];
            if (!keysPending_ && unkeyed_ != recno_) {
                k.before = keyOf(t, orig_);
                k.was = inTag(t, orig_);
            }
            k.now = keyOf(t, buf_);
            k.is = inTag(t, buf_);
        }
    }
    // The record goes to the file whatever the index does: a failure while
    // the tags change marks the index damaged (it is rebuilt), and the change
    // is never applied twice.
    struct Written {
        WorkArea* w;
        ~Written() {
            w->dirty_ = false;
            w->keysPending_ = false;
            if (w->unkeyed_ == w->recno_) w->unkeyed_ = 0;
        }
    };
    try {
        if (cdx_) {
            if (pending_.size() != keys.size()) pending_.assign(keys.size(), {});
            for (std::size_t i = 0; i < keys.size(); ++i) {
                Change& k = keys[i];
                if (keysPending_) {
                    if (!k.is) continue;
                    // A batch fills its room exactly, never doubling past it.
                    if (pending_[i].recs.capacity() < kPendingLimit) {
                        pending_[i].keys.reserve(kPendingLimit * k.now.size());
                        pending_[i].recs.reserve(kPendingLimit);
                    }
                    pending_[i].keys += k.now;
                    pending_[i].recs.push_back(recno_);
                    continue;
                }
                if (k.before == k.now && k.was == k.is) continue;
                IndexTag& t = cdx_->tag(static_cast<int>(i));
                CdxTag& tree = *t.tree;
                // An entry that is not there was changed behind the index (a
                // unique tag may lack it: another record holds its key).
                if (k.was && !tree.remove(k.before, recno_) && !t.unique) throw base::RuntimeError("Indice danneggiato", indexPath_);
                if (k.is && !(t.unique && tree.containsKey(k.now))) tree.insert(k.now, recno_);
            }
            if (keysPending_) ++pendingCount_;
        }
    } catch (const base::RuntimeError&) {
        indexFailed();
        Written done{this};
        dbf_->writeRecord(recno_, buf_.data(), shared_);
        throw;
    }
    Written done{this};
    dbf_->writeRecord(recno_, buf_.data(), shared_);
    if (pendingCount_ >= kPendingLimit) applyPending();
}

base::Value WorkArea::fieldGet(int n) const {
    if (n < 1 || n > fieldCount()) throw base::RuntimeError("Campo inesistente", std::to_string(n));
    return record().get(n - 1);
}

base::Value WorkArea::fieldGet(std::string_view name) const {
    int n = fieldPos(name);
    if (!n) throw base::RuntimeError("Campo inesistente", std::string(name));
    return fieldGet(n);
}

void WorkArea::fieldPut(int n, const base::Value& v) {
    if (n < 1 || n > fieldCount()) throw base::RuntimeError("Campo inesistente", std::to_string(n));
    if (eof_) return;
    requireWritable();
    requireLock(field(n).name.c_str());
    if (!dirty_) orig_ = buf_;
    putField(layout(), buf_, n - 1, v);
    dirty_ = true;
}

void WorkArea::fieldPut(std::string_view name, const base::Value& v) {
    int n = fieldPos(name);
    if (!n) throw base::RuntimeError("Campo inesistente", std::string(name));
    fieldPut(n, v);
}

void WorkArea::setDeleteMark(char mark, const char* what) {
    if (eof_) return;
    requireWritable();
    requireLock(what);
    if (!dirty_) orig_ = buf_;
    buf_[0] = mark;
    dirty_ = true;
    flushRecord();
}

void WorkArea::deleteRecord() { setDeleteMark('*', "DELETE"); }

void WorkArea::recall() { setDeleteMark(' ', "RECALL"); }

bool WorkArea::appendBlank() {
    flushRecord();
    netErr_ = false;
    std::string blank = blankRecord(layout());
    beginWrite();
    WriteSection section(*this);
    std::uint32_t rec = dbf_->recordCount() + 1;
    if (shared_ && !flocked_ && !locks::lockRecord(dbf_->file(), rec)) {
        netErr_ = true;
        return false;
    }
    markWriting();
    // The blank record's entries: its key in each tag whose condition holds
    // (shared, when the stamp cannot list it as under way).
    bool defer = defersKeys() && underWay_.size() < CdxIndex::kUnderWay;
    std::vector<std::pair<std::string, bool>> keys;
    if (shared_ && cdx_ && !defer)
        for (int i = 0; i < cdx_->tagCount(); ++i) keys.emplace_back(keyOf(cdx_->tag(i), blank), inTag(cdx_->tag(i), blank));
    dbf_->writeRecord(rec, blank.data(), shared_);
    if (!shared_) {
        keysPending_ = true;
        dirty_ = true;
    } else if (defer) {
        // Its keys go in once, at its first write; until then the stamp
        // lists it and its lock says it is being appended.
        unkeyed_ = rec;
        dirty_ = true;
    }
    // A record past the end cannot be locked beforehand (rlock refuses it),
    // so the new record is not on the list yet. An exclusive open holds every
    // record anyway: of a run of appends only the last stays on the list, so
    // a bulk load does not grow it by a number per record.
    if (!shared_ && !locks_.empty() && locks_.back() == rec - 1 && appendedLock_ == rec - 1) locks_.pop_back();
    if (!flocked_) locks_.push_back(rec);
    appendedLock_ = rec;
    recno_ = rec;
    bof_ = eof_ = false;
    buf_ = orig_ = blank;  // orig_ too: the first change compares with it
    cursorVersion_ = ~0ULL;
    // Without a stamp to say so, others are to find the new record at once:
    // its blank keys go in now.
    try {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            IndexTag& t = cdx_->tag(static_cast<int>(i));
            if (keys[i].second && !(t.unique && t.tree->containsKey(keys[i].first))) t.tree->insert(keys[i].first, rec);
        }
    } catch (const base::RuntimeError&) {
        indexFailed();
        throw;
    }
    return true;
}

void WorkArea::commit() {
    flushRecord();
    syncPoint();
    dbf_->file().sync();
    if (cdx_) cdx_->file().sync();
}

// ---------------------------------------------------------------- visibility

bool WorkArea::visible() {
    if (base::deletedHidden() && buf_[0] == '*') return false;
    if (!filter_) return true;
    int previous = detail::swapCurrent(number_);
    struct Back {
        int n;
        ~Back() { detail::swapCurrent(n); }
    } back{previous};
    base::Value v;
    try {
        v = filter_->eval({});
    } catch (const base::RuntimeError& e) {
        throw evaluationError(e, "filtro", filter_->text());
    }
    return v.isLogical() && v.logical();
}

IndexTag* WorkArea::orderTag(int n) const {
    if (!cdx_ || n < 1 || n > cdx_->tagCount()) return nullptr;
    return &cdx_->tag(n - 1);
}

bool WorkArea::inScope(std::string_view key, bool checkTop, bool checkBottom) const {
    const Scope& s = scopes_[static_cast<std::size_t>(order_)];
    if (!s.top && !s.bottom) return true;
    // In the order's own direction: a descending order's top is its greatest key.
    int sign = orderTag(order_)->descending ? -1 : 1;
    if (checkTop && s.top && sign * std::memcmp(key.data(), s.topBytes.data(), s.topBytes.size()) < 0) return false;
    if (checkBottom && s.bottom && sign * std::memcmp(key.data(), s.bottomBytes.data(), s.bottomBytes.size()) > 0) return false;
    return true;
}

// Puts cursor_ on the current record's entry in the controlling order.
bool WorkArea::ensureCursor() {
    IndexTag* t = orderTag(order_);
    if (cursorVersion_ == t->tree->version() && cursorOrder_ == order_ && cursor_.valid()) return true;
    bool ok = t->tree->locate(keyOf(*t, indexed()), recno_, cursor_);
    cursorVersion_ = t->tree->version();
    cursorOrder_ = order_;
    return ok;
}

void WorkArea::dropAhead() {
    std::vector<TagCursor>().swap(ahead_.at);
    std::vector<std::uint32_t>().swap(ahead_.recs);
    ahead_.bytes.reset();
    ahead_.room = 0;
    ahead_.next = 0;
}

bool WorkArea::stepAhead(CdxTag& tree, bool up) {
    Ahead& a = ahead_;
    if (a.order != order_ || a.up != up || a.version != tree.version() || a.records != dbf_->generation() || a.next >= a.at.size() ||
        cursorVersion_ != tree.version() || cursorOrder_ != order_)
        return false;
    // The walk stands where the batch left it: on the entry before it, or
    // on the one it took last.
    const TagCursor& here = a.next ? a.at[a.next - 1] : a.from;
    if (cursor_.leaf != here.leaf || cursor_.pos != here.pos || recno_ != (a.next ? a.recs[a.next - 1] : a.fromRec)) return false;
    cursor_ = a.at[a.next];
    recno_ = a.recs[a.next];
    eof_ = false;
    std::size_t len = static_cast<std::size_t>(dbf_->recordLength());
    // The record buffer keeps its length: the bytes go straight in.
    if (buf_.size() == len)
        std::memcpy(buf_.data(), a.bytes.get() + a.next * len, len);
    else
        buf_.assign(a.bytes.get() + a.next * len, len);
    if (++a.next == a.at.size()) {
        // Walked through: the next batch is larger, soon as large as the
        // bound allows (each batch across the table reads it from end to end,
        // whatever its size).
        a.size = a.size < 4 * kAheadFirst ? 2 * a.size : ~std::size_t{0};
        a.steps = kAheadAfter;
    }
    return true;
}

void WorkArea::readAhead(CdxTag& tree, const TagCursor& c, bool up) {
    Ahead& a = ahead_;
    bool same = a.order == order_ && a.up == up;
    // A batch left before its end starts the doubling again.
    if (!same || a.next < a.at.size()) a.size = kAheadFirst;
    a.order = order_;
    a.up = up;
    a.at.clear();
    a.recs.clear();
    a.next = 0;
    if (!same) a.steps = 0;
    if (++a.steps < kAheadAfter) return;
    a.steps = 0;
    std::size_t len = static_cast<std::size_t>(dbf_->recordLength());
    std::size_t perEntry = len + sizeof(TagCursor) + 4;
    std::size_t most = std::max<std::size_t>(kAheadFirst, cacheBounds().recordBytes / perEntry);
    std::size_t want = std::min(a.size, most);
    // The batch takes the place of the blocks of records in memory (a walk
    // across a table larger than they can hold would only push them out one
    // by one): the two stay within the bound of records, and the blocks go
    // before the batch takes its room.
    if (dbf_->cachedBytes() + want * perEntry > cacheBounds().recordBytes) {
        dbf_->flush();
        dbf_->dropCache();
    }
    // A larger batch lets the smaller one go first, so the two are never
    // held at once.
    if (want > a.at.capacity()) {
        std::vector<TagCursor>().swap(a.at);
        std::vector<std::uint32_t>().swap(a.recs);
        a.bytes.reset();
        a.room = 0;
        a.at.reserve(want);
        a.recs.reserve(want);
    }
    a.from = c;
    a.fromRec = recno_;
    bool forward = up != orderTag(order_)->descending;
    TagCursor at = c;
    std::string_view k;
    std::uint32_t r = 0;
    const Scope& scope = scopes_[static_cast<std::size_t>(order_)];
    // Without a scope every entry is taken: the tag hands them over a leaf at
    // a time.
    if (up && !scope.top && !scope.bottom) tree.nextMany(at, want, a.at, a.recs);
    else while (a.at.size() < want) {
        bool ok = up ? tree.next(at, k, r) : tree.prev(at);
        if (!ok) break;
        if (!up) {
            k = tree.key(at);
            r = tree.rec(at);
        }
        if (!inScope(k, !forward, forward)) break;
        a.at.push_back(at);
        a.recs.push_back(r);
    }
    if (a.at.empty()) return dropAhead();
    std::size_t bytes = a.at.size() * len;
    if (a.room < bytes) {
        a.bytes.reset();
        a.room = std::max(bytes, want * len);
        a.bytes.reset(new char[a.room]);
    }
    dbf_->gather(a.recs.data(), a.recs.size(), a.bytes.get());
    a.version = tree.version();
    a.records = dbf_->generation();
}

// One step to the next or previous entry that lies in the scope, whatever its
// visibility; false at either end (the position is then unchanged).
bool WorkArea::stepOrdered(bool forward) {
    IndexTag* t = orderTag(order_);
    CdxTag& tree = *t->tree;
    TagCursor c;
    std::string_view k;
    std::uint32_t r = 0;
    // Steps along the tree: forward in an ascending order, back in a
    // descending one.
    bool up = forward != t->descending;
    if (stepAhead(tree, up)) return true;
    // A walk that ends lets its batch go.
    if (!ensureCursor()) {
        // The record's entry would lie past the tree's last key.
        if (up || !tree.last(c)) return dropAhead(), false;
    } else {
        c = cursor_;
        // The entry found is the record's own, or (a record without an entry:
        // outside a FOR condition, a unique key's other records) the one after
        // where it would be.
        bool exact = tree.rec(c) == recno_;
        if (up ? exact && !tree.next(c, k, r) : !tree.prev(c)) return dropAhead(), false;
    }
    if (!r) {
        k = tree.key(c);
        r = tree.rec(c);
    }
    if (!inScope(k, !forward, forward)) return dropAhead(), false;
    // A walk through a large table meets its records in no order of their
    // own: asking for a later one now hides the wait for memory behind the
    // steps in between.
    if (up)
        if (std::uint32_t ahead = tree.recAhead(c, kReadAhead)) dbf_->prefetch(ahead);
    cursor_ = c;
    cursorVersion_ = tree.version();
    cursorOrder_ = order_;
    load(r);
    readAhead(tree, c, up);
    return true;
}

bool WorkArea::stepNatural(bool forward) {
    std::uint32_t n = dbf_->recordCount();
    if (forward) {
        if (recno_ >= n) return false;
        load(recno_ + 1);
    } else {
        if (recno_ <= 1 || n == 0) return false;
        load(std::min(recno_ - 1, n));
    }
    return true;
}

bool WorkArea::step(bool forward) { return order_ ? stepOrdered(forward) : stepNatural(forward); }

void WorkArea::topNow() {
    bof_ = false;
    found_ = false;
    if (order_) {
        IndexTag* t = orderTag(order_);
        OrderWalk walk(*t->tree, t->descending);
        const Scope& s = scopes_[static_cast<std::size_t>(order_)];
        TagCursor c;
        bool ok = s.top ? walk.atOrAfter(s.topBytes, c) : walk.first(c);
        for (; ok; ok = walk.next(c)) {
            if (!inScope(t->tree->key(c), false, true)) break;
            cursor_ = c;
            cursorVersion_ = t->tree->version();
            cursorOrder_ = order_;
            load(t->tree->rec(c));
            if (visible()) return;
        }
    } else {
        for (std::uint32_t r = 1; r <= dbf_->recordCount(); ++r) {
            load(r);
            if (visible()) return;
        }
    }
    setEof();
    bof_ = true;
}

void WorkArea::bottomNow() {
    bof_ = false;
    found_ = false;
    if (order_) {
        IndexTag* t = orderTag(order_);
        OrderWalk walk(*t->tree, t->descending);
        const Scope& s = scopes_[static_cast<std::size_t>(order_)];
        TagCursor c;
        bool ok;
        if (s.bottom) {
            ok = walk.after(s.bottomBytes, c) ? walk.prev(c) : walk.last(c);
        } else {
            ok = walk.last(c);
        }
        for (; ok; ok = walk.prev(c)) {
            if (!inScope(t->tree->key(c), true, false)) break;
            cursor_ = c;
            cursorVersion_ = t->tree->version();
            cursorOrder_ = order_;
            load(t->tree->rec(c));
            if (visible()) return;
        }
    } else {
        for (std::uint32_t r = dbf_->recordCount(); r >= 1; --r) {
            load(r);
            if (visible()) return;
        }
    }
    setEof();
    bof_ = true;
}

// ---------------------------------------------------------------- navigation

void WorkArea::goTop() {
    flushRecord();
    reading([&] { topNow(); });
}

void WorkArea::goBottom() {
    flushRecord();
    reading([&] { bottomNow(); });
}

void WorkArea::goTo(std::uint32_t rec) {
    flushRecord();
    reading([&] {
        bof_ = found_ = false;
        cursorVersion_ = ~0ULL;
        if (rec < 1 || rec > dbf_->recordCount()) setEof();
        else load(rec);
    });
}

long WorkArea::skip(long n) {
    // A step on through a batch read ahead, on a table open exclusively with
    // nothing to write or to put in its tags first, takes the next record of
    // the batch and nothing else; one that is hidden goes on as every step.
    if (n == 1 && !shared_ && !dirty_ && !pendingCount_ && !filter_ && order_ && !eof_) {
        IndexTag* t = orderTag(order_);
        if (stepAhead(*t->tree, !t->descending)) {
            bof_ = found_ = false;
            if (!base::deletedHidden() || buf_[0] != '*') return 1;
        }
    }
    flushRecord();
    long moved = 0;
    reading([&] {
        moved = 0;
        found_ = false;
        if (n == 0) {
            if (!eof_) load(recno_);
            return;
        }
        bool forward = n > 0;
        bof_ = false;
        if (forward && eof_) return;
        if (!forward && eof_) {
            bottomNow();
            if (eof_) {
                bof_ = true;
                return;
            }
            moved = -1;
        }
        long want = forward ? n : -n;
        while ((forward ? moved : -moved) < want) {
            std::optional<Saved> here;
            std::string hereBuf;
            TagCursor hereCursor = cursor_;
            std::uint64_t hereVersion = cursorVersion_;
            if (!forward) {
                here = Saved{recno_, bof_, eof_, found_};
                hereBuf = buf_;
            }
            bool landed = false;
            while (step(forward)) {
                if (visible()) {
                    landed = true;
                    break;
                }
            }
            if (!landed) {
                if (forward) {
                    setEof();
                } else {
                    recno_ = here->recno;
                    eof_ = here->eof;
                    buf_ = hereBuf;
                    cursor_ = hereCursor;
                    cursorVersion_ = hereVersion;
                    bof_ = true;
                }
                return;
            }
            moved += forward ? 1 : -1;
        }
    });
    return moved;
}

std::uint32_t WorkArea::recCount() {
    reading([] {});
    return dbf_->recordCount();
}

std::string WorkArea::orderName(int n) const {
    IndexTag* t = orderTag(n);
    return t ? t->name : std::string();
}

std::string WorkArea::orderKey(int n) const {
    IndexTag* t = orderTag(n);
    return t ? t->expression : std::string();
}

TagDef WorkArea::orderDef(int n) const {
    IndexTag* t = orderTag(n);
    return t ? t->def() : TagDef{};
}

int WorkArea::orderPos(std::string_view tag) const {
    if (!cdx_) return 0;
    return cdx_->find(tag) + 1;
}

bool WorkArea::setOrder(int n) {
    if (n < 0 || n > orderCount()) return false;
    flushRecord();
    order_ = n;
    cursorVersion_ = ~0ULL;
    return true;
}

bool WorkArea::setOrder(std::string_view tag) {
    int n = orderPos(tag);
    return n > 0 && setOrder(n);
}

bool WorkArea::seekNow(int n, const base::Value& key, bool soft, bool last) {
    int saved = order_;
    order_ = n;
    struct Back {
        WorkArea* w;
        int o;
        ~Back() { w->order_ = o; }
    } back{this, saved};
    IndexTag* t = orderTag(n);
    CdxTag& tree = *t->tree;
    std::string want = seekBytes(tree.keyType(), key);
    bof_ = false;
    found_ = false;
    auto settle = [&](TagCursor c) {
        cursor_ = c;
        cursorVersion_ = tree.version();
        cursorOrder_ = n;
        load(tree.rec(c));
    };
    OrderWalk walk(tree, t->descending);
    TagCursor c;
    if (last) {
        bool ok = walk.after(want, c) ? walk.prev(c) : walk.last(c);
        for (; ok && startsWith(tree.key(c), want); ok = walk.prev(c)) {
            if (!inScope(tree.key(c), true, true)) break;
            settle(c);
            if (visible()) return found_ = true;
        }
    }
    bool ok = walk.atOrAfter(want, c);
    for (; ok; ok = walk.next(c)) {
        if (!inScope(tree.key(c), false, true)) break;
        if (!inScope(tree.key(c), true, false)) continue;
        // A seek that must find its key ends at the first entry past it,
        // whose record it need not read.
        if (!soft && (last || !startsWith(tree.key(c), want))) break;
        settle(c);
        if (!visible()) continue;
        found_ = !last && startsWith(tree.key(c), want);
        if (found_ || soft) return found_;
        break;
    }
    setEof();
    return false;
}

base::RuntimeError WorkArea::noOrder() const {
    // The tags of an index found damaged are gone until it is rebuilt: the
    // error says so (and the handler names the way out), not that the order
    // was never opened.
    if (indexDamaged_ && !cdx_) return base::RuntimeError("Indice danneggiato", indexPath_);
    return base::RuntimeError("Indice non attivo", alias_);
}

bool WorkArea::seek(const base::Value& key, std::optional<bool> soft, bool last) { return seekIn(order_, key, soft, last); }

bool WorkArea::seekIn(int n, const base::Value& key, std::optional<bool> soft, bool last) {
    if (!orderTag(n)) throw noOrder();
    flushRecord();
    bool s = soft.value_or(base::seekMiss() == base::SeekMiss::NextGreater);
    bool result = false;
    // The controlling order follows its tag when another workstation's
    // rebuild moved the tags.
    bool controlling = n == order_;
    reading([&] {
        int m = controlling ? order_ : n;
        if (!orderTag(m)) throw noOrder();
        result = seekNow(m, key, s, last);
    });
    if (n != order_) cursorVersion_ = ~0ULL;
    return result;
}

void WorkArea::setScope(std::optional<base::Value> top, std::optional<base::Value> bottom) {
    IndexTag* t = orderTag(order_);
    if (!t) throw noOrder();
    Scope& s = scopes_[static_cast<std::size_t>(order_)];
    s.top = std::move(top);
    s.bottom = std::move(bottom);
    s.topBytes = s.top ? seekBytes(t->tree->keyType(), *s.top) : std::string();
    s.bottomBytes = s.bottom ? seekBytes(t->tree->keyType(), *s.bottom) : std::string();
}

std::optional<base::Value> WorkArea::scopeTop() const { return scopes_[static_cast<std::size_t>(order_)].top; }
std::optional<base::Value> WorkArea::scopeBottom() const { return scopes_[static_cast<std::size_t>(order_)].bottom; }

void WorkArea::setFilter(base::BlockPtr block) { filter_ = std::move(block); }

double WorkArea::keyPosition() {
    flushRecord();
    double result = 0;
    reading([&] {
        std::uint32_t n = dbf_->recordCount();
        if (eof_) {
            result = n ? 100 : 0;
        } else if (!order_) {
            result = n > 1 ? 100.0 * (recno_ - 1) / (n - 1) : 0;
        } else {
            IndexTag* t = orderTag(order_);
            double f = t->tree->fraction(keyOf(*t, indexed()), recno_);
            result = 100.0 * (t->descending ? 1 - f : f);
        }
    });
    return result;
}

void WorkArea::setKeyPosition(double percent) {
    flushRecord();
    double f = std::clamp(percent / 100.0, 0.0, 1.0);
    reading([&] {
        bof_ = found_ = false;
        std::uint32_t n = dbf_->recordCount();
        if (n == 0) {
            setEof();
            return;
        }
        if (!order_) {
            load(1 + static_cast<std::uint32_t>(f * (n - 1) + 0.5));
        } else {
            IndexTag* t = orderTag(order_);
            TagCursor c;
            if (!t->tree->atFraction(t->descending ? 1 - f : f, c)) {
                setEof();
                return;
            }
            std::string_view k = t->tree->key(c);
            if (!inScope(k, true, false)) return topNow();
            if (!inScope(k, false, true)) return bottomNow();
            cursor_ = c;
            cursorVersion_ = t->tree->version();
            cursorOrder_ = order_;
            load(t->tree->rec(c));
        }
        if (visible()) return;
        while (step(true))
            if (visible()) return;
        bottomNow();
    });
}

// ---------------------------------------------------------------- locks

bool WorkArea::rlock() { return eof_ ? false : rlock(recno_); }

bool WorkArea::rlock(std::uint32_t rec) {
    if (rec < 1 || rec > recCount()) return false;
    if (flocked_ || std::find(locks_.begin(), locks_.end(), rec) != locks_.end()) return true;
    if (shared_ && !locks::lockRecord(dbf_->file(), rec)) return false;
    locks_.push_back(rec);
    if (rec == recno_ && !eof_ && shared_ && !dirty_) {
        // Another workstation may have changed the record before the lock.
        reading([&] {
            if (recno_ <= dbf_->recordCount()) load(recno_);
        });
    }
    return true;
}

void WorkArea::unlock() {
    flushRecord();
    if (shared_) {
        for (auto r : locks_) locks::unlockRecord(dbf_->file(), r);
        if (flocked_) locks::unlockFile(dbf_->file());
    }
    locks_.clear();
    flocked_ = false;
}

void WorkArea::unlock(std::uint32_t rec) {
    if (rec == recno_) {
        // The usual end of a change, the area's one record lock given up
        // after its write: the write's end releases both locks at once.
        if (shared_ && !flocked_ && dirty_ && locks_.size() == 1 && locks_[0] == rec) releaseWith_ = rec;
        struct Clear {
            WorkArea* w;
            ~Clear() { w->releaseWith_ = 0; }
        } clear{this};
        flushRecord();
    }
    auto it = std::find(locks_.begin(), locks_.end(), rec);
    if (it == locks_.end()) return;
    if (shared_ && !std::exchange(releasedWith_, false)) locks::unlockRecord(dbf_->file(), rec);
    locks_.erase(it);
}

bool WorkArea::flock() {
    if (flocked_) return true;
    if (shared_ && !locks::lockFile(dbf_->file())) return false;
    locks_.clear();
    flocked_ = true;
    return true;
}

// ---------------------------------------------------------------- tags

bool WorkArea::buildTags(TagDefs defs) {
    std::uint32_t n = dbf_->recordCount();
    struct Work {
        KeyFunction fn;
        KeyFunction cond; // the FOR condition, if any
        KeyType type;
        int textField;    // the key is this text field as stored, or -1
        KeyAppender text; // text keys: written straight into the keys
    };
    std::vector<Work> work;
    std::string blank = blankRecord(layout());
    for (const TagDef& d : defs) {
        KeyFunction fn = compileKey(d.key, layout());
        KeyType type = keyTypeOf(fn, layout());
        KeyFunction cond;
        if (!d.condition.empty()) {
            cond = compileKey(d.condition, layout());
            if (!cond(RecordView(layout(), blank)).isLogical()) throw evaluationError(base::RuntimeError("Tipo errato"), "condizione", d.condition);
        }
        auto pos = layout().position(d.key);
        int textField = pos && layout().field(*pos).type == 'C' ? *pos : -1;
        KeyAppender text = type.type == 'C' && textField < 0 ? compileKeyAppender(d.key, layout()) : KeyAppender();
        work.push_back({fn, cond, type, textField, std::move(text)});
    }
    pending_.clear();
    pendingCount_ = 0;
    dropAhead();
    // A new index file is no page of the old one: a rebuild cut short is
    // rebuilt again.
    if (journal_) journal_->drop();
    // The old index goes first, so its nodes are not held beside the new.
    cdx_.reset();
    lostTags_.clear();
    if (defs.empty()) {
        // No tags, no index file: it is marked for whoever still has it open.
        indexOnDisk_ = indexDamaged_ = indexMarked_ = false;
        damagedDefs_.clear();
        CdxIndex::markDamaged(indexPath_);
        dbf_->setStructuralIndex(false);
        fileSystem().remove(indexPath_);
        scopes_.assign(1, Scope{});
        order_ = 0;
        cursorVersion_ = ~0ULL;
        return true;
    }
    indexDamaged_ = true;
    damagedDefs_ = defs;
    // A table open exclusively writes the new index over the old one's file.
    auto cdx = CdxIndex::create(indexPath_, !shared_);
    if (!cdx) throw base::RuntimeError("Errore di scrittura", indexPath_);
    indexOnDisk_ = true;
    indexMarked_ = false;
    wire(*cdx);
    dbf_->setStructuralIndex(true);
    // The records are read straight from the file in runs, so the scan leaves
    // the record cache empty rather than full of records nobody asked for.
    dbf_->flush();
    dbf_->dropCache();
    // What the caches held goes back to the system before the sort takes
    // its room.
    ::malloc_trim(0);
    std::size_t recLen = static_cast<std::size_t>(dbf_->recordLength());
    std::uint32_t perChunk = static_cast<std::uint32_t>(std::max<std::size_t>(1, 65536 / recLen));
    std::string chunk(static_cast<std::size_t>(perChunk) * recLen, ' ');
    std::string scratch = std::filesystem::path(indexPath_).replace_extension(".$SR").string();
    // One tag at a time: its keys, sorted, then its tree.
    for (std::size_t i = 0; i < work.size(); ++i) {
        Work& w = work[i];
        const TagDef& d = defs[i];
        std::size_t len = static_cast<std::size_t>(w.type.length);
        KeySorter sorter(len, scratch, cacheBounds().sortBytes, n);
        std::string& keys = sorter.keys();
        // Every record's key goes into the sort; those outside the condition
        // are left out as the sorted entries come back.
        std::vector<bool> outside(w.cond ? n + 1 : 0);
        for (std::uint32_t r = 1; r <= n; ++r) {
            std::uint32_t inChunk = (r - 1) % perChunk;
            if (inChunk == 0) dbf_->readRecords(r, std::min(perChunk, n - r + 1), chunk.data());
            RecordView view(layout(), std::string_view(chunk.data() + inChunk * recLen, recLen));
            if (w.cond) {
                base::Value v;
                try {
                    v = w.cond(view);
                } catch (const base::RuntimeError& e) {
                    throw evaluationError(e, "condizione", d.condition);
                }
                if (!v.isLogical()) throw evaluationError(base::RuntimeError("Tipo errato"), "condizione", d.condition);
                outside[r] = !v.logical();
            }
            if (w.textField >= 0) {
                keys += view.raw(w.textField);
            } else if (w.text) {
                std::size_t at = keys.size();
                try {
                    if (!w.text(view, keys)) throw base::RuntimeError("Tipo errato", "chiave");
                } catch (const base::RuntimeError& e) {
                    throw evaluationError(e, "chiave", d.key);
                }
                keys.resize(at + len, ' ');
            } else {
                try {
                    encodeKeyInto(w.type, w.fn(view), keys);
                } catch (const base::RuntimeError& e) {
                    throw evaluationError(e, "chiave", d.key);
                }
            }
            sorter.added();
        }
        sorter.finish();
        IndexTag& t = cdx->addTag(d, w.fn, w.cond, w.type, false);
        // A unique tag keeps the first record of each key: equal keys come
        // back in record order.
        std::string last;
        bool any = false;
        t.tree->build([&](const char*& k, std::uint32_t& r) {
            while (sorter.next(k, r)) {
                if (w.cond && outside[r]) continue;
                if (d.unique) {
                    if (any && std::memcmp(last.data(), k, len) == 0) continue;
                    last.assign(k, len);
                    any = true;
                }
                return true;
            }
            return false;
        });
        t.tree->writeHeader({d.key, d.condition, d.unique, d.descending});
        cdx->flush();
    }
    if (!shared_ && !cdx->finishOverwrite()) throw base::RuntimeError("Errore di scrittura", indexPath_);
    cdx_ = std::move(cdx);
    indexDamaged_ = false;
    damagedDefs_.clear();
    scopes_.assign(static_cast<std::size_t>(orderCount()) + 1, Scope{});
    if (order_ > orderCount()) order_ = 0;
    cursorVersion_ = ~0ULL;
    return true;
}

bool WorkArea::reindex() {
    if (shared_ && !flocked_) return false;
    requireWritable();
    flushRecord();
    TagDefs defs = damagedDefs_;
    if (cdx_)
        for (int i = 0; i < cdx_->tagCount(); ++i) defs.push_back(cdx_->tag(i).def());
    // A tag the file held that cannot be made again is never dropped in
    // silence, and an index without tags is never written.
    if (!lostTags_.empty()) {
        std::string names;
        for (const auto& n : lostTags_) names += (names.empty() ? "" : ", ") + n;
        throw base::RuntimeError("Indice danneggiato", indexPath_ + " (" + names + ")");
    }
    if (defs.empty()) return false;
    if (!shared_) dbf_->acceptCut();
    beginWrite();
    WriteSection section(*this);
    markWriting();
    dbf_->flush();
    buildTags(std::move(defs));
    if (!shared_) exclusiveDirty_ = true;
    syncPoint();
    return true;
}

std::string WorkArea::putTagDef(TagDefs& defs, std::string_view name, std::string_view expression) {
    compileKey(expression, layout());  // refuse a bad expression before touching the file
    std::string tag = base::Upper(base::Trim(name)).substr(0, 10);
    auto same = std::find_if(defs.begin(), defs.end(), [&](const TagDef& d) { return d.name == tag; });
    TagDef d;
    d.name = tag;
    d.key = std::string(expression);
    if (same != defs.end()) *same = std::move(d);
    else defs.push_back(std::move(d));
    return tag;
}

// Every change of the tag set writes a fresh index file holding exactly `defs`.
void WorkArea::rewriteTags(TagDefs defs) {
    beginWrite();
    WriteSection section(*this);
    markWriting();
    dbf_->flush();
    buildTags(std::move(defs));
    if (!shared_) exclusiveDirty_ = true;
    syncPoint();
}

bool WorkArea::createTag(std::string_view name, std::string_view expression) {
    if (shared_ && !flocked_) return false;
    flushRecord();
    TagDefs defs;
    if (cdx_)
        for (int i = 0; i < cdx_->tagCount(); ++i) defs.push_back(cdx_->tag(i).def());
    const std::string tag = putTagDef(defs, name, expression);
    if (defs.size() > static_cast<std::size_t>(CdxIndex::kMaxTags)) return false;
    rewriteTags(std::move(defs));
    order_ = orderPos(tag);
    return true;
}

bool WorkArea::createTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    if ((shared_ && !flocked_) || tags.empty()) return false;
    flushRecord();
    TagDefs defs;
    std::string last;
    for (const auto& [name, expression] : tags) last = putTagDef(defs, name, expression);
    // No more than a file can hold and be read back.
    if (defs.size() > static_cast<std::size_t>(CdxIndex::kMaxTags)) return false;
    rewriteTags(std::move(defs));
    order_ = orderPos(last);
    return true;
}

bool WorkArea::deleteTag(std::string_view name) {
    if (shared_ && !flocked_) return false;
    if (!cdx_) return false;
    int i = cdx_->find(name);
    if (i < 0) return false;
    flushRecord();
    TagDefs defs;
    for (int j = 0; j < cdx_->tagCount(); ++j)
        if (j != i) defs.push_back(cdx_->tag(j).def());
    int keep = order_ == i + 1 ? 0 : (order_ > i + 1 ? order_ - 1 : order_);
    rewriteTags(std::move(defs));
    order_ = keep;
    return true;
}

bool WorkArea::pack() {
    if (shared_) return false;
    requireWritable();
    flushRecord();
    syncPoint();
    dbf_->acceptCut();
    // The packed table is written whole beside the old one and takes its name
    // in one step, so a crash leaves either table, never a half-moved one. Its
    // counter is odd: until the index is rebuilt for it, the index is suspect.
    std::string temp = std::filesystem::path(path()).replace_extension(".$$$").string();
    std::uint32_t counter = dbf_->changeCounter() | 1;
    auto packed = dbf_->copyKept(temp, counter, [](const char* rec) { return rec[0] != '*'; });
    if (!packed) throw base::RuntimeError("Errore di scrittura", temp);
    // Nobody else knows the new file yet, so its exclusive open lock is free;
    // taking it before the rename keeps others out from the first moment.
    if (!locks::lockOpen(packed->file(), true) || !fileSystem().rename(temp, path())) {
        packed.reset();
        fileSystem().remove(temp);
        throw base::RuntimeError("Errore di scrittura", path());
    }
    packed->setPath(path());
    dbf_ = std::move(packed);
    WorkArea* self = this;
    dbf_->afterLoad = [self] { self->validateLoad(); };
    exclusiveDirty_ = true;
    // The tags are made again for the packed records; an index that cannot
    // be made again is marked as not the table's.
    if (cdx_ || (!damagedDefs_.empty() && lostTags_.empty())) reindex();
    else markIndexOff();
    syncPoint();
    goTop();
    return true;
}

bool WorkArea::zap() {
    if (shared_) return false;
    requireWritable();
    dirty_ = keysPending_ = false;
    markWriting();
    dbf_->truncateRecords(0);
    if (cdx_ || (!damagedDefs_.empty() && lostTags_.empty())) reindex();
    syncPoint();
    goTop();
    return true;
}

bool WorkArea::indexConsistent() {
    flushRecord();
    bool ok = true;
    reading([&] {
        ok = true;
        if (!cdx_) return;
        std::uint32_t n = dbf_->recordCount();
        for (int i = 0; i < cdx_->tagCount(); ++i) {
            IndexTag& t = cdx_->tag(i);
            std::vector<std::pair<std::string, std::uint32_t>> want;
            for (std::uint32_t r = 1; r <= n; ++r) {
                std::string rec(dbf_->record(r), static_cast<std::size_t>(dbf_->recordLength()));
                if (inTag(t, rec)) want.emplace_back(keyOf(t, rec), r);
            }
            std::sort(want.begin(), want.end());
            auto have = t.tree->entries();
            if (!t.unique) {
                if (have != want) ok = false;
                continue;
            }
            // A unique tag: each key once, each entry a record that has it.
            for (std::size_t e = 0; e < have.size(); ++e)
                if ((e && have[e - 1].first == have[e].first) || !std::binary_search(want.begin(), want.end(), have[e])) ok = false;
        }
    });
    return ok;
}

void WorkArea::close() {
    if (!dbf_) return;
    // The files are let go even when the last write fails, so no lock outlives
    // the close.
    struct Release {
        WorkArea* w;
        ~Release() {
            if (w->shared_) {
                for (auto r : w->locks_) locks::unlockRecord(w->dbf_->file(), r);
                if (w->flocked_) locks::unlockFile(w->dbf_->file());
            }
            w->locks_.clear();
            w->flocked_ = false;
            w->dirty_ = false;
            w->unkeyed_ = 0;
            w->cdx_.reset();
            w->dbf_.reset();
        }
    } release{this};
    flushRecord();
    syncPoint();
}

} // namespace table
