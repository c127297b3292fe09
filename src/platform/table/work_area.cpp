#include "platform/table/work_area_internal.hpp"

#include "platform/base/folder_open.hpp"
#include "platform/table/work_folder.hpp"

namespace table {

using namespace inner;

std::vector<std::string> WorkArea::scratchFiles(const std::string& path, const std::string& indexPath) {
    std::vector<std::string> files;
    const std::filesystem::path table(path);
    for (const base::FolderEntry& e : base::listFolder(table.parent_path().empty() ? "." : table.parent_path())) {
        if (e.kind != base::FileKind::Regular) continue;
        const bool packed = isScratchName(e.name, table, ".$$$");
        if (packed || (!indexPath.empty() && isScratchName(e.name, indexPath, ".$CX")))
            files.push_back((table.parent_path() / e.name).string());
    }
    return files;
}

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
    // What a rebuild or pack cut short left beside the table (its new index
    // or table under a name of its own) stays: a name proves nothing of who
    // made the file, and the table and its index are whole without it.
    auto wa = std::unique_ptr<WorkArea>(new WorkArea());
    wa->dbf_ = std::move(dbf);
    wa->shared_ = mode == OpenMode::Shared;
    wa->dbf_->setShared(wa->shared_);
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
    // A write cut short: put back as it was (or settled) before the index
    // is judged. A counter of 0 (cleared by another program) is looked at
    // as one this process knew otherwise.
    if (((h.changeCounter & 1) || h.changeCounter == 0) && wa->journal_ && wa->readOnly_.empty()) {
        bool again = true;
        if (wa->shared_) {
            hold.reset();
            UpdateLock writers(wa->dbf_->file(), LockKind::Exclusive);
            again = wa->dbf_->readHeader(h) && wa->cutWriteSettled(h, ~0u);
        } else {
            again = wa->cutWriteSettled(h, ~0u);
        }
        if (wa->shared_) hold.emplace(wa->dbf_->file(), LockKind::Shared);
        // Read again under the hold the index is judged under: shared, other
        // writers came in between the two locks (a new table's counter of 0
        // leads every opener here). Its length looked at again after a
        // recovery, which may have cut what the write appended.
        if ((again || wa->shared_) && !wa->dbf_->readHeader(h, again)) {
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
            // Another program's keys (its index, or ours it kept since the
            // stamp) made in another code page: none of its tags is written.
            const bool others = !wa->cdx_->hasStamp() || wa->cdx_->counters() != wa->cdx_->stamp().counters;
            if (others && state.kind != IndexState::Stale) {
                std::vector<std::string> foreign = wa->tagsOfAnotherCodePageOnce();
                if (!foreign.empty() && wa->readOnly_.empty()) {
                    wa->readOnly_ = codePageMessage(indexPath, path, foreign);
                    wa->rebuildLifts_ = true;
                }
            }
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
    // A damaged index takes no write: records written without their keys
    // would be missing from it for every program that still uses it, until
    // the rebuild that is the way out. Told at once, with the reason.
    if (wa->indexDamaged_ && wa->readOnly_.empty()) {
        if (wa->shared_) {
            wa->readOnly_ = damagedIndexMessage(indexPath, path);
            wa->rebuildLifts_ = true;
        } else {
            wa->writesRefused_ = damagedIndexMessage(indexPath, path);
        }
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
    const bool synced = dbf_->file().sync();
    unsynced_ = !((!cdx_ || cdx_->file().sync()) && synced);
}

void WorkArea::close() {
    if (!dbf_) return;
    // The files are let go even when the last write fails, so no lock outlives
    // the close.
    struct Release {
        WorkArea* w;
        ~Release() {
            if (w->shared_) {
                locks::forgetKept(w->dbf_->file());
                for (auto r : w->locks_) locks::unlockRecord(w->dbf_->file(), r);
                if (w->flocked_) locks::unlockFile(w->dbf_->file());
            }
            w->locks_.clear();
            w->flocked_ = false;
            w->dirty_ = false;
            w->unkeyed_ = 0;
            // Its writes are synced with the next commitTogether.
            if (w->unsynced_) noteClosedUnsynced(w->dbf_->path(), w->cdx_ ? w->indexPath_ : std::string());
            w->unsynced_ = false;
            w->cdx_.reset();
            w->dbf_.reset();
        }
    } release{this};
    flushRecord();
    syncPoint();
}

} // namespace table
