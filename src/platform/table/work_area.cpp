#include "platform/table/work_area.hpp"

#include <malloc.h>

#include <algorithm>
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

} // namespace

std::unique_ptr<WorkArea> WorkArea::open(const std::string& path, const std::string& indexPath, OpenMode mode,
                                         std::string alias, int number, OpenResult& result) {
    DbfFile::OpenStatus st;
    auto dbf = DbfFile::open(path, st);
    if (!dbf) {
        result = st == DbfFile::OpenStatus::NotFound ? OpenResult::NotFound : OpenResult::BadFile;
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
    wa->dbf_->setRecordCount(h.recordCount);
    wa->dbf_->setChangeCounter(h.changeCounter);
    if (!indexPath.empty()) {
        CdxIndex::OpenStatus is;
        auto cdx = CdxIndex::open(indexPath, wa->layout(), is);
        // Suspect: a write cut short, a data file shorter than its header
        // says, or an index stamped for another state of the table.
        if (cdx && ((h.changeCounter & 1) || h.cut || (cdx->hasStamp() && cdx->stamp() != h.changeCounter))) {
            for (int i = 0; i < cdx->tagCount(); ++i) wa->damagedDefs_.emplace_back(cdx->tag(i).name, cdx->tag(i).expression);
            cdx.reset();
            is = CdxIndex::OpenStatus::Damaged;
        }
        if (is == CdxIndex::OpenStatus::Damaged) {
            wa->indexDamaged_ = true;
            result = OpenResult::IndexDamaged;
        }
        if (cdx) {
            wa->attach(std::move(cdx));
        }
    }
    hold.reset();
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
    std::uint32_t c;
    if (!dbf_->currentCounter(c) || c != dbf_->changeCounter()) throw StaleRead{};
}

void WorkArea::invalidate(const DbfHeader& h) {
    dbf_->dropCache();
    dbf_->setChangeCounter(h.changeCounter);
    dbf_->setRecordCount(h.recordCount);
    cursorVersion_ = ~0ULL;
    if (!cdx_) return;
    cdx_->discard();
    // An odd counter seen with writers held off is a write cut short, as is
    // a file shorter than its count; a stamp of another counter, an index
    // some process found damaged.
    bool suspect = (h.changeCounter & 1) != 0 || h.cut;
    if (!suspect && cdx_->hasStamp()) {
        cdx_->readStamp();
        // A stamp read while the next writer already finished belongs to a
        // later counter: only a stamp read under the same counter counts.
        std::uint32_t now;
        suspect = cdx_->stamp() != h.changeCounter && dbf_->currentCounter(now) && now == h.changeCounter;
    }
    if (suspect) {
        indexFailed();
        throw base::RuntimeError("Indice danneggiato", indexPath_);
    }
    cdx_->reload();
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
    damagedDefs_.clear();
    for (int i = 0; i < cdx_->tagCount(); ++i) damagedDefs_.emplace_back(cdx_->tag(i).name, cdx_->tag(i).expression);
    cdx_->discard();
    // Every process is to find it damaged: a shared table tells the others
    // through its counter, which moves on under the update lock.
    if (shared_ && !writing_) {
        if (locks::lockUpdate(dbf_->file(), LockKind::Exclusive)) {
            DbfHeader h;
            if (dbf_->readHeader(h) && h.changeCounter == dbf_->changeCounter() && !(h.changeCounter & 1)) {
                cdx_->markDamaged();
                dbf_->setChangeCounter(h.changeCounter + 2);
                try {
                    dbf_->writeHeader(true);
                } catch (const base::RuntimeError&) {
                }
            }
            locks::unlockUpdate(dbf_->file());
        }
    } else {
        cdx_->markDamaged();
    }
    cdx_.reset();
    indexDamaged_ = true;
    pending_.clear();
    pendingCount_ = 0;
    keysPending_ = false;
    order_ = 0;
    scopes_.assign(1, Scope{});
    cursorVersion_ = ~0ULL;
}

void WorkArea::refresh() {
    if (!shared_) return;
    // The usual case, nobody wrote since the caches were filled, costs one look
    // at the counter.
    std::uint32_t c;
    if (dbf_->currentCounter(c) && c == dbf_->changeCounter()) return;
    DbfHeader h;
    if (!dbf_->readHeader(h)) throw base::RuntimeError("Errore di lettura", path());
    if (h.changeCounter == dbf_->changeCounter()) {
        dbf_->setRecordCount(h.recordCount);
        return;
    }
    if (h.changeCounter & 1) {
        UpdateLock lock(dbf_->file(), LockKind::Shared);
        dbf_->readHeader(h);
    }
    invalidate(h);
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
            for (std::uint32_t j : order) tree.insert(key(j), p.recs[j]);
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
    try {
        readingNow(f, s);
    } catch (const base::RuntimeError& e) {
        if (e.description() == "Indice danneggiato") {
            indexFailed();
            restore(s);
        }
        throw;
    }
}

template <class F> void WorkArea::readingNow(F& f, const Saved& s) {
    if (!shared_) {
        applyPending();
        f();
        return;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        refresh();
        try {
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

void WorkArea::beginWrite() {
    if (!shared_) {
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
    if (h.changeCounter != dbf_->changeCounter() || h.cut) {
        try {
            invalidate(h);
        } catch (...) {
            endWrite();
            throw;
        }
    } else {
        dbf_->setRecordCount(h.recordCount);
    }
    if (cdx_) cdx_->cache().forgetEnd();
}

void WorkArea::markWriting() {
    if (!shared_) {
        if (!exclusiveDirty_) {
            dbf_->setChangeCounter(dbf_->changeCounter() | 1);
            dbf_->writeHeader(true);
            exclusiveDirty_ = true;
        }
        return;
    }
    if (markedWriting_) return;
    // Odd while writing: a reader that overlaps sees the change, and a crash
    // here leaves a counter that marks the index as suspect.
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
    if (cdx_) {
        try {
            cdx_->flush();
            cdx_->writeStamp(dbf_->changeCounter() + 1);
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
            cdx_->writeStamp(even);
        } catch (const base::RuntimeError&) {
            indexFailed();
            throw;
        }
    }
    dbf_->setChangeCounter(even);
    dbf_->writeHeader();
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
    std::vector<std::pair<std::string, std::string>> keys;
    if (cdx_) {
        keys.reserve(static_cast<std::size_t>(cdx_->tagCount()));
        for (int i = 0; i < cdx_->tagCount(); ++i) {
            IndexTag& t = cdx_->tag(i);
            keys.emplace_back(keysPending_ ? std::string() : keyOf(t, orig_), keyOf(t, buf_));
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
        }
    };
    try {
        if (cdx_) {
            if (pending_.size() != keys.size()) pending_.assign(keys.size(), {});
            for (std::size_t i = 0; i < keys.size(); ++i) {
                auto& [before, now] = keys[i];
                if (keysPending_) {
                    // A batch fills its room exactly, never doubling past it.
                    if (pending_[i].recs.capacity() < kPendingLimit) {
                        pending_[i].keys.reserve(kPendingLimit * now.size());
                        pending_[i].recs.reserve(kPendingLimit);
                    }
                    pending_[i].keys += now;
                    pending_[i].recs.push_back(recno_);
                    continue;
                }
                if (before == now) continue;
                CdxTag& tree = *cdx_->tag(static_cast<int>(i)).tree;
                tree.remove(before, recno_);
                tree.insert(now, recno_);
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
    std::vector<std::string> keys;
    if (shared_ && cdx_)
        for (int i = 0; i < cdx_->tagCount(); ++i) keys.push_back(keyOf(cdx_->tag(i), blank));
    dbf_->writeRecord(rec, blank.data(), shared_);
    if (!shared_) {
        keysPending_ = true;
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
    // Others see the new record at once, so its keys go in now.
    try {
        for (std::size_t i = 0; i < keys.size(); ++i) cdx_->tag(static_cast<int>(i)).tree->insert(keys[i], rec);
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
    if (checkTop && s.top && std::memcmp(key.data(), s.topBytes.data(), s.topBytes.size()) < 0) return false;
    if (checkBottom && s.bottom && std::memcmp(key.data(), s.bottomBytes.data(), s.bottomBytes.size()) > 0) return false;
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

// One step to the next or previous entry that lies in the scope, whatever its
// visibility; false at either end (the position is then unchanged).
bool WorkArea::stepOrdered(bool forward) {
    IndexTag* t = orderTag(order_);
    CdxTag& tree = *t->tree;
    TagCursor c;
    std::string_view k;
    std::uint32_t r = 0;
    if (!ensureCursor()) {
        // The record's entry lies past the last key.
        if (forward) return false;
        if (!tree.last(c)) return false;
    } else {
        c = cursor_;
        bool exact = tree.rec(c) == recno_;
        if (forward) {
            if (exact && !tree.next(c, k, r)) return false;
        } else if (!tree.prev(c)) {
            return false;
        }
    }
    if (!r) {
        k = tree.key(c);
        r = tree.rec(c);
    }
    if (!inScope(k, !forward, forward)) return false;
    // A walk through a large table meets its records in no order of their
    // own: asking for a later one now hides the wait for memory behind the
    // steps in between.
    if (forward)
        if (std::uint32_t ahead = tree.recAhead(c, kReadAhead)) dbf_->prefetch(ahead);
    cursor_ = c;
    cursorVersion_ = tree.version();
    cursorOrder_ = order_;
    load(r);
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
        const Scope& s = scopes_[static_cast<std::size_t>(order_)];
        TagCursor c;
        bool ok = s.top ? t->tree->seekFirst(s.topBytes, false, c) : t->tree->first(c);
        for (; ok; ok = t->tree->next(c)) {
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
        const Scope& s = scopes_[static_cast<std::size_t>(order_)];
        TagCursor c;
        bool ok;
        if (s.bottom) {
            ok = t->tree->seekFirst(s.bottomBytes, true, c) ? t->tree->prev(c) : t->tree->last(c);
        } else {
            ok = t->tree->last(c);
        }
        for (; ok; ok = t->tree->prev(c)) {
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
    TagCursor c;
    if (last) {
        bool ok = tree.seekFirst(want, true, c) ? tree.prev(c) : tree.last(c);
        for (; ok && startsWith(tree.key(c), want); ok = tree.prev(c)) {
            if (!inScope(tree.key(c), true, true)) break;
            settle(c);
            if (visible()) return found_ = true;
        }
    }
    bool ok = tree.seekFirst(want, false, c);
    for (; ok; ok = tree.next(c)) {
        if (!inScope(tree.key(c), false, true)) break;
        if (!inScope(tree.key(c), true, false)) continue;
        settle(c);
        if (!visible()) continue;
        found_ = !last && startsWith(tree.key(c), want);
        if (found_ || soft) return found_;
        break;
    }
    setEof();
    return false;
}

bool WorkArea::seek(const base::Value& key, std::optional<bool> soft, bool last) { return seekIn(order_, key, soft, last); }

bool WorkArea::seekIn(int n, const base::Value& key, std::optional<bool> soft, bool last) {
    if (!orderTag(n)) throw base::RuntimeError("Indice non attivo", alias_);
    flushRecord();
    bool s = soft.value_or(base::seekMiss() == base::SeekMiss::NextGreater);
    bool result = false;
    reading([&] { result = seekNow(n, key, s, last); });
    if (n != order_) cursorVersion_ = ~0ULL;
    return result;
}

void WorkArea::setScope(std::optional<base::Value> top, std::optional<base::Value> bottom) {
    IndexTag* t = orderTag(order_);
    if (!t) throw base::RuntimeError("Indice non attivo", alias_);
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
            result = 100.0 * t->tree->fraction(keyOf(*t, indexed()), recno_);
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
            if (!t->tree->atFraction(f, c)) {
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

bool WorkArea::buildTags(std::vector<std::pair<std::string, std::string>> defs) {
    std::uint32_t n = dbf_->recordCount();
    struct Work {
        KeyFunction fn;
        KeyType type;
        int textField;    // the key is this text field as stored, or -1
        KeyAppender text; // text keys: written straight into the keys
    };
    std::vector<Work> work;
    for (auto& [name, expr] : defs) {
        KeyFunction fn = compileKey(expr, layout());
        KeyType type = keyTypeOf(fn, layout());
        auto pos = layout().position(expr);
        int textField = pos && layout().field(*pos).type == 'C' ? *pos : -1;
        KeyAppender text = type.type == 'C' && textField < 0 ? compileKeyAppender(expr, layout()) : KeyAppender();
        work.push_back({fn, type, textField, std::move(text)});
    }
    pending_.clear();
    pendingCount_ = 0;
    // The old index goes first, so its nodes are not held beside the new.
    cdx_.reset();
    indexDamaged_ = true;
    damagedDefs_ = defs;
    auto cdx = CdxIndex::create(indexPath_);
    if (!cdx) throw base::RuntimeError("Errore di scrittura", indexPath_);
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
        std::size_t len = static_cast<std::size_t>(w.type.length);
        KeySorter sorter(len, scratch, cacheBounds().sortBytes);
        std::string& keys = sorter.keys();
        for (std::uint32_t r = 1; r <= n; ++r) {
            std::uint32_t inChunk = (r - 1) % perChunk;
            if (inChunk == 0) dbf_->readRecords(r, std::min(perChunk, n - r + 1), chunk.data());
            RecordView view(layout(), std::string_view(chunk.data() + inChunk * recLen, recLen));
            if (w.textField >= 0) {
                keys += view.raw(w.textField);
            } else if (w.text) {
                std::size_t at = keys.size();
                try {
                    if (!w.text(view, keys)) throw base::RuntimeError("Tipo errato", "chiave");
                } catch (const base::RuntimeError& e) {
                    throw evaluationError(e, "chiave", defs[i].second);
                }
                keys.resize(at + len, ' ');
            } else {
                try {
                    encodeKeyInto(w.type, w.fn(view), keys);
                } catch (const base::RuntimeError& e) {
                    throw evaluationError(e, "chiave", defs[i].second);
                }
            }
            sorter.added();
        }
        sorter.finish();
        IndexTag& t = cdx->addTag(defs[i].first, defs[i].second, w.fn, w.type, false);
        t.tree->build([&](const char*& k, std::uint32_t& r) { return sorter.next(k, r); });
        t.tree->writeHeader(defs[i].second);
        cdx->flush();
    }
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
    flushRecord();
    std::vector<std::pair<std::string, std::string>> defs = damagedDefs_;
    if (cdx_)
        for (int i = 0; i < cdx_->tagCount(); ++i) defs.emplace_back(cdx_->tag(i).name, cdx_->tag(i).expression);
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
    auto same = std::find_if(defs.begin(), defs.end(), [&](auto& d) { return d.first == tag; });
    if (same != defs.end()) same->second = std::string(expression);
    else defs.emplace_back(tag, std::string(expression));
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
    std::vector<std::pair<std::string, std::string>> defs;
    if (cdx_)
        for (int i = 0; i < cdx_->tagCount(); ++i) defs.emplace_back(cdx_->tag(i).name, cdx_->tag(i).expression);
    const std::string tag = putTagDef(defs, name, expression);
    rewriteTags(std::move(defs));
    order_ = orderPos(tag);
    return true;
}

bool WorkArea::createTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    if ((shared_ && !flocked_) || tags.empty()) return false;
    flushRecord();
    std::vector<std::pair<std::string, std::string>> defs;
    std::string last;
    for (const auto& [name, expression] : tags) last = putTagDef(defs, name, expression);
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
    std::vector<std::pair<std::string, std::string>> defs;
    for (int j = 0; j < cdx_->tagCount(); ++j)
        if (j != i) defs.emplace_back(cdx_->tag(j).name, cdx_->tag(j).expression);
    int keep = order_ == i + 1 ? 0 : (order_ > i + 1 ? order_ - 1 : order_);
    rewriteTags(std::move(defs));
    order_ = keep;
    return true;
}

bool WorkArea::pack() {
    if (shared_) return false;
    flushRecord();
    syncPoint();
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
    if (cdx_ || !damagedDefs_.empty()) reindex();
    syncPoint();
    goTop();
    return true;
}

bool WorkArea::zap() {
    if (shared_) return false;
    dirty_ = keysPending_ = false;
    markWriting();
    dbf_->truncateRecords(0);
    if (cdx_ || !damagedDefs_.empty()) reindex();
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
                want.emplace_back(keyOf(t, rec), r);
            }
            std::sort(want.begin(), want.end());
            if (t.tree->entries() != want) ok = false;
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
            w->cdx_.reset();
            w->dbf_.reset();
        }
    } release{this};
    flushRecord();
    syncPoint();
}

} // namespace table
