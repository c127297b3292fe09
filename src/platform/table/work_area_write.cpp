#include "platform/table/work_area_internal.hpp"

namespace table {

using namespace inner;

// ---------------------------------------------------------------- writes

void WorkArea::refuseWrite() const {
    throw base::RuntimeError("Errore di scrittura", !readOnly_.empty() ? readOnly_ : writesRefused_);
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
        if (cutWriteSettled(h, dbf_->changeCounter()) && !dbf_->readHeader(h, true)) throw base::RuntimeError("Errore di lettura", path());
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
    if (cdx_) {
        cdx_->cache().forgetEnd();
        // Every other writer is held off from here to the end of the write:
        // an index page read now is as the journal is to keep it.
        cdx_->file().holdReads(true);
    }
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

CdxIndex::Stamp WorkArea::stampAt(CdxIndex& cdx, std::uint32_t counter, const unsigned char* date) {
    CdxIndex::Stamp s;
    s.counter = counter;
    s.state = true;
    std::memcpy(s.date, date ? date : dbf_->dateToday(), 3);
    s.records = dbf_->recordCount();
    if (shared_) s.underWay = underWay_;
    s.counters = cdx.counters();
    s.tail = true;
    s.digest = dbf_->tailDigest(s.records);
    return s;
}

void WorkArea::beginJournal(std::uint32_t counter) {
    if (!journal_ || !cdx_) return;
    dbf_->journal(journal_.get());
    cdx_->journal(journal_.get());
    journal_->begin(counter, !shared_);
    cdx_->found(*journal_);
    // The table ends with its end mark after the last record; the index
    // where this process's last write left it, unless another wrote since.
    journal_->length(Journal::Table, dbf_->offsetOf(dbf_->recordCount() + 1) + 1);
    journal_->records(dbf_->offsetOf(1), static_cast<std::uint64_t>(dbf_->recordLength()));
    if (std::uint64_t n = cdx_->file().knownSize(); n != JournaledFile::kUnknown) journal_->length(Journal::Index, n);
}

bool WorkArea::cutWriteSettled(const DbfHeader& h, std::uint32_t known) {
    if (!journal_ || !readOnly_.empty() || (!(h.changeCounter & 1) && (h.changeCounter != 0 || known == 0))) return false;
    Journal::Outcome outcome = Journal::Outcome::None;
    // The journal is of the index that has the name: the one open here, or
    // (rebuilt elsewhere since) the new one, opened by name.
    File* index = cdx_ && cdx_->file().namedBy(indexPath_) ? &cdx_->file() : nullptr;
    const Journal::NamedPast namedPast = [this](std::uint32_t count, std::uint32_t records) { return lastRecordNamed(count, records); };
    if (h.changeCounter & 1) {
        outcome = Journal::recover(journal_->path(), h.changeCounter, dbf_->file(), index, indexPath_, false, namedPast);
    } else {
        // Another program cleared the counter (as some do at every write): a
        // journal still there is of a write cut short, whose odd counter went
        // with what else that program wrote (or of one that ended just
        // before it was made void: the journal says so).
        std::uint32_t named = Journal::pending(journal_->path());
        if (!named) return false;
        outcome = Journal::recover(journal_->path(), named, dbf_->file(), index, indexPath_, true, namedPast);
    }
    if (outcome == Journal::Outcome::None) return false;
    // The caches may hold what the cut write left.
    stale_ = true;
    // Put back or finished, the index must still hold every record's keys
    // before any process takes it for the table's: another program may have
    // written records since and stopped before their keys (on the index the
    // kill left half written, say), which no look at the stamp sees.
    if (outcome != Journal::Outcome::Moved && !tagsAgreeWithRecords()) outcome = Journal::Outcome::Moved;
    if (outcome == Journal::Outcome::Moved) {
        // Another program worked on what the cut write left, and its work
        // stands beside what of the write stayed (or the index lacks keys
        // its records have): the index, which may hold part of the write
        // and none of that work, is no longer the table's for any process
        // or program. The counter moves on to rest.
        if (index) cdx_->markDamaged();
        else CdxIndex::markDamaged(indexPath_);
        dbf_->setStructuralIndex(false);
        indexMarked_ = true;
        if (h.changeCounter & 1) {
            dbf_->setChangeCounter(h.changeCounter + 1);
            dbf_->writeHeader(true);
        }
    }
    return true;
}

void WorkArea::markWriting() {
    requireWritable();
    markIndexOff();
    unsynced_ = true;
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
            if (w->cdx_) w->cdx_->file().holdReads(false);
            // Once the write is whole, the update byte waits a moment for
            // this process's next write (an append's record follows at once).
            if (std::uncaught_exceptions() == exceptions) {
                locks::keepUpdate(w->dbf_->file());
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
            cdx_->flush();
            cdx_->writeStamp(stampAt(*cdx_, dbf_->changeCounter() + 1));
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
            cdx_->writeStamp(stampAt(*cdx_, even));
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

} // namespace table
