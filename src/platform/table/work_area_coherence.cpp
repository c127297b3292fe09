#include "platform/table/work_area_internal.hpp"

namespace table {

using namespace inner;

namespace inner {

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

namespace {

// "The index holds the tags ... `why`: the table is open read-only."
std::string tagsReadOnly(const std::string& indexPath, const std::string& path, const std::vector<std::string>& tags, const std::string& why) {
    std::string names;
    for (const auto& n : tags) names += (names.empty() ? "" : ", ") + n;
    std::string table = base::Upper(std::filesystem::path(path).stem().string());
    return "L'indice " + std::filesystem::path(indexPath).filename().string() + (tags.size() == 1 ? " contiene il tag " : " contiene i tag ") +
           names + why + ":;l'archivio " + table + " e' aperto in sola lettura.";
}

} // namespace

std::string foreignTagsMessage(const std::string& indexPath, const std::string& path, const std::vector<std::string>& tags) {
    return tagsReadOnly(indexPath, path, tags, " che il programma non sa aggiornare");
}

std::string codePageMessage(const std::string& indexPath, const std::string& path, const std::vector<std::string>& tags) {
    return tagsReadOnly(indexPath, path, tags, " con le chiavi di un'altra code page (il programma usa la 858)") +
           ";Ricostruire l'indice con il programma impostato sulla code page 858.";
}

std::string damagedIndexMessage(const std::string& indexPath, const std::string& path) {
    return "L'indice " + std::filesystem::path(indexPath).filename().string() + " e' danneggiato:;l'archivio " +
           base::Upper(std::filesystem::path(path).stem().string()) +
           " e' aperto in sola lettura.;Ricostruire gli indici con Servizi, Riorganizzazione.";
}

} // namespace inner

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
        if (cdx_->file().namedBy(indexPath_)) {
            moved = cdx_->reload();
        } else {
            // Another process rebuilt the index: the new file took its name.
            CdxIndex::OpenStatus st;
            auto fresh = CdxIndex::open(indexPath_, layout(), st);
            if (!fresh) throw base::RuntimeError("Indice danneggiato", indexPath_);
            wire(*fresh);
            cdx_ = std::move(fresh);
            moved = true;
        }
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
    if (!stale_ && dbf_->stateAsKnown() && indexUnmoved()) {
        keyEndedAppends(false);
        return;
    }
    DbfHeader h;
    if (!dbf_->readHeader(h)) throw base::RuntimeError("Errore di lettura", path());
    const std::uint32_t known = dbf_->changeCounter();
    if ((h.changeCounter & 1) || (h.changeCounter == 0 && known != 0)) {
        {
            UpdateLock lock(dbf_->file(), LockKind::Shared);
            dbf_->readHeader(h);
        }
        // Odd with writers held off: its writer is gone. Its write is undone
        // here (unless this read already holds writers off).
        if (((h.changeCounter & 1) || h.changeCounter == 0) && !writing_ && journal_ && readOnly_.empty()) {
            UpdateLock lock(dbf_->file(), LockKind::Exclusive);
            if (dbf_->readHeader(h) && cutWriteSettled(h, known) && !dbf_->readHeader(h, true)) throw base::RuntimeError("Errore di lettura", path());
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

} // namespace table
