#include "platform/table/work_area_internal.hpp"

#include <mutex>
#include <unordered_map>

#include "platform/base/folder_open.hpp"
#include "platform/table/work_folder.hpp"

namespace table {

using namespace inner;

// ---------------------------------------------------------------- tags

WorkArea::TagKeys WorkArea::tagKeys(const TagDef& d) const {
    TagKeys w;
    w.fn = compileKey(d.key, layout());
    w.type = keyTypeOf(w.fn, layout());
    if (!d.condition.empty()) {
        w.cond = compileKey(d.condition, layout());
        if (!w.cond(RecordView(layout(), blankRecord(layout()))).isLogical())
            throw evaluationError(base::RuntimeError("Tipo errato"), "condizione", d.condition);
    }
    auto pos = layout().position(d.key);
    w.textField = pos && layout().field(*pos).type == 'C' ? *pos : -1;
    if (w.type.type == 'C' && w.textField < 0) w.text = compileKeyAppender(d.key, layout());
    return w;
}

void WorkArea::sortKeys(TagKeys& w, const TagDef& d, std::uint32_t n, KeySorter& sorter, std::vector<bool>& outside, std::string& chunk) {
    const std::size_t recLen = static_cast<std::size_t>(dbf_->recordLength());
    const std::size_t len = static_cast<std::size_t>(w.type.length);
    const std::uint32_t perChunk = static_cast<std::uint32_t>(chunk.size() / recLen);
    std::string& keys = sorter.keys();
    // Every record's key goes into the sort; those outside the condition
    // are left out as the sorted entries come back.
    outside.assign(w.cond ? n + 1 : 0, false);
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
}

// The records are read straight from the file in runs of this many bytes.
constexpr std::size_t kKeyChunk = 65536;

bool WorkArea::buildTags(TagDefs defs) {
    std::uint32_t n = dbf_->recordCount();
    std::vector<TagKeys> work;
    for (const TagDef& d : defs) work.push_back(tagKeys(d));
    pending_.clear();
    pendingCount_ = 0;
    dropAhead();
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
    // The old index's journal is of no use over the new one: an exclusive
    // session's changes are made whole here, the header with them (and the
    // counter at rest after a write cut short with no journal), so that the
    // new index is stamped with the table as it stands on the disk.
    if (journal_) journal_->drop();
    dbf_->flush();
    if (!shared_ || (dbf_->changeCounter() & 1)) {
        dbf_->setChangeCounter((dbf_->changeCounter() + 1) & ~1u);
        dbf_->writeHeader(shared_);
        exclusiveDirty_ = false;
    }
    DbfHeader header;
    if (!dbf_->readHeader(header, true)) throw base::RuntimeError("Errore di lettura", path());
    // The new index is made whole under another name beside the old one,
    // which stays as it is meanwhile, and then takes its name in one step:
    // a kill on the way leaves the old index or the new one, never part of
    // either, and no other program meets one half made.
    // The other name is one of its own, made where no file had it: no file
    // of anyone else's is written over or removed under it.
    ScratchFile made = makeScratchBeside(indexPath_, ".$CX");
    if (!made.file) throw base::RuntimeError("Errore di scrittura", indexPath_);
    const std::string temp = made.path;
    const std::uint64_t inode = made.inode;
    // A rebuild that fails takes its new index, half made, with it, while
    // the name is still that file.
    struct Unplaced {
        const std::string& path;
        std::uint64_t inode;
        bool placed = false;
        ~Unplaced() {
            if (!placed) removeFileIfInode(path, inode);
        }
    } unplaced{temp, inode};
    auto cdx = CdxIndex::create(indexPath_, std::move(made.file));
    if (!cdx) throw base::RuntimeError("Errore di scrittura", temp);
    wire(*cdx);
    // The records are read straight from the file in runs, so the scan leaves
    // the record cache empty rather than full of records nobody asked for.
    dbf_->flush();
    dbf_->dropCache();
    // What the caches held goes back to the system before the sort takes
    // its room.
    ::malloc_trim(0);
    std::size_t recLen = static_cast<std::size_t>(dbf_->recordLength());
    std::string chunk(std::max<std::size_t>(1, kKeyChunk / recLen) * recLen, ' ');
    std::vector<bool> outside;
    // One tag at a time: its keys, sorted, then its tree.
    for (std::size_t i = 0; i < work.size(); ++i) {
        TagKeys& w = work[i];
        const TagDef& d = defs[i];
        std::size_t len = static_cast<std::size_t>(w.type.length);
        KeySorter sorter(len, indexPath_, cacheBounds().sortBytes, n);
        sortKeys(w, d, n, sorter, outside, chunk);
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
    // Stamped with the table as it stands: whoever finds it in its place
    // finds the table's index.
    underWay_.clear();
    keyedTo_ = n;
    cdx->writeStamp(stampAt(*cdx, dbf_->changeCounter(), header.date));
    placeIndex(cdx, temp, inode);
    unplaced.placed = true;
    indexOnDisk_ = true;
    indexMarked_ = false;
    dbf_->setStructuralIndex(true);
    cdx_ = std::move(cdx);
    indexDamaged_ = false;
    damagedDefs_.clear();
    scopes_.assign(static_cast<std::size_t>(orderCount()) + 1, Scope{});
    if (order_ > orderCount()) order_ = 0;
    cursorVersion_ = ~0ULL;
    return true;
}

WorkArea::RebuildLift::RebuildLift(WorkArea& w) : w_(w) {
    if (w_.shared_) return;
    if (w_.rebuildLifts_) kept_ = std::exchange(w_.readOnly_, {});
    refused_ = std::exchange(w_.writesRefused_, {});
}

WorkArea::RebuildLift::~RebuildLift() {
    if (!kept_.empty()) w_.readOnly_ = std::move(kept_);
    if (!refused_.empty()) w_.writesRefused_ = std::move(refused_);
}

void WorkArea::RebuildLift::done() {
    refused_.clear();
    if (kept_.empty()) return;
    kept_.clear();
    w_.rebuildLifts_ = false;
}

bool WorkArea::reindex() {
    if (shared_ && !flocked_) return false;
    RebuildLift lift(*this);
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
    rewriteTags(std::move(defs));
    lift.done();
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

void WorkArea::placeIndex(std::unique_ptr<CdxIndex>& cdx, const std::string& temp, std::uint64_t inode) {
    // Shared, every other process that has the old index open moves off it
    // at its next look at the index's counters (see invalidate).
    if (shared_) CdxIndex::touch(indexPath_);
    const base::FileInfo old = base::nameInfo(indexPath_);
    if (fileSystem().exchange(temp, indexPath_)) {
        // The old index, under the other name now, goes while it is the
        // file that had the index's name (here: a thread of its own would
        // leave a process that forks meanwhile with its allocator's locks
        // held). A file put at the index's name in the moment before stays.
        if (old.regular()) removeFileIfInode(temp, old.inode);
        return;
    }
    if (fileSystem().rename(temp, indexPath_)) return;
    // A share that puts no file in the place of one another program holds
    // open: the new index's bytes go over the old one's.
    cdx.reset();
    {
        auto from = fileSystem().open(temp, false), to = fileSystem().open(indexPath_, false);
        if (!to) to = fileSystem().open(indexPath_, true);
        if (!from || !to) throw base::RuntimeError("Errore di scrittura", indexPath_);
        std::string chunk(1u << 20, '\0');
        std::uint64_t at = 0;
        for (long got; (got = from->read(at, chunk.data(), chunk.size())) > 0; at += static_cast<std::uint64_t>(got))
            if (!to->write(at, chunk.data(), static_cast<std::size_t>(got))) writeFailed(indexPath_);
        if (!to->truncate(at)) writeFailed(indexPath_);
    }
    removeFileIfInode(temp, inode);
    CdxIndex::OpenStatus st;
    cdx = CdxIndex::open(indexPath_, layout(), st);
    if (!cdx) throw base::RuntimeError("Errore di scrittura", indexPath_);
    wire(*cdx);
}

// Every change of the tag set writes a fresh index file holding exactly `defs`.
void WorkArea::rewriteTags(TagDefs defs) {
    beginWrite();
    WriteSection section(*this);
    applyPending();
    buildTags(std::move(defs));
    // Shared, the counter moves on, so that every other process finds the
    // new index (stamped again with it).
    if (shared_) markWriting();
}

bool WorkArea::createTag(std::string_view name, std::string_view expression) {
    if (shared_ && !flocked_) return false;
    RebuildLift lift(*this);
    flushRecord();
    TagDefs defs;
    if (cdx_)
        for (int i = 0; i < cdx_->tagCount(); ++i) defs.push_back(cdx_->tag(i).def());
    const std::string tag = putTagDef(defs, name, expression);
    if (defs.size() > static_cast<std::size_t>(CdxIndex::kMaxTags)) return false;
    rewriteTags(std::move(defs));
    lift.done();
    order_ = orderPos(tag);
    return true;
}

bool WorkArea::createTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    if ((shared_ && !flocked_) || tags.empty()) return false;
    RebuildLift lift(*this);
    flushRecord();
    TagDefs defs;
    std::string last;
    for (const auto& [name, expression] : tags) last = putTagDef(defs, name, expression);
    // No more than a file can hold and be read back.
    if (defs.size() > static_cast<std::size_t>(CdxIndex::kMaxTags)) return false;
    rewriteTags(std::move(defs));
    lift.done();
    order_ = orderPos(last);
    return true;
}

bool WorkArea::replaceIndex(const std::vector<std::pair<std::string, std::string>>& tags) {
    if (shared_) return false;
    RebuildLift lift(*this);
    // Read-only for the tags the new index leaves out alone: lifted for the
    // rebuild, back when it fails.
    std::string kept;
    if (!lostTags_.empty() && readOnly_ == foreignTagsMessage(indexPath_, path(), lostTags_)) kept = std::exchange(readOnly_, {});
    bool built = false;
    try {
        built = createTags(tags);
    } catch (...) {
        if (!kept.empty()) readOnly_ = std::move(kept);
        throw;
    }
    if (!built && !kept.empty()) readOnly_ = std::move(kept);
    if (built) lift.done();
    return built;
}

bool WorkArea::deleteTag(std::string_view name) {
    if (shared_ && !flocked_) return false;
    if (!cdx_) return false;
    int i = cdx_->find(name);
    if (i < 0) return false;
    RebuildLift lift(*this);
    flushRecord();
    TagDefs defs;
    for (int j = 0; j < cdx_->tagCount(); ++j)
        if (j != i) defs.push_back(cdx_->tag(j).def());
    int keep = order_ == i + 1 ? 0 : (order_ > i + 1 ? order_ - 1 : order_);
    rewriteTags(std::move(defs));
    lift.done();
    order_ = keep;
    return true;
}

bool WorkArea::pack() {
    if (shared_) return false;
    RebuildLift lift(*this);
    requireWritable();
    flushRecord();
    syncPoint();
    dbf_->acceptCut();
    // The packed table is written whole beside the old one and takes its name
    // in one step, so a crash leaves either table, never a half-moved one. Its
    // counter is odd: until the index is rebuilt for it, the index is suspect.
    // Its name is one of its own, made where no file had it; a pack that
    // fails takes it away while the name is still that file.
    ScratchFile made = makeScratchBeside(path(), ".$$$");
    if (!made.file) throw base::RuntimeError("Errore di scrittura", path());
    const std::string temp = made.path;
    std::uint32_t counter = dbf_->changeCounter() | 1;
    std::unique_ptr<DbfFile> packed;
    try {
        packed = dbf_->copyKept(temp, std::move(made.file), counter, [](const char* rec) { return rec[0] != '*'; });
    } catch (...) {
        removeFileIfInode(temp, made.inode);
        throw;
    }
    // Nobody else knows the new file yet, so its exclusive open lock is free;
    // taking it before the rename keeps others out from the first moment.
    if (!packed || !locks::lockOpen(packed->file(), true) || !fileSystem().rename(temp, path())) {
        const std::string failed = packed ? path() : temp;
        packed.reset();
        removeFileIfInode(temp, made.inode);
        throw base::RuntimeError("Errore di scrittura", failed);
    }
    packed->setPath(path());
    dbf_ = std::move(packed);
    dbf_->setShared(shared_);
    WorkArea* self = this;
    dbf_->afterLoad = [self] { self->validateLoad(); };
    exclusiveDirty_ = true;
    // The tags are made again for the packed records; an index that cannot
    // be made again is marked as not the table's.
    if (cdx_ || (!damagedDefs_.empty() && lostTags_.empty())) reindex();
    else markIndexOff();
    syncPoint();
    lift.done();
    goTop();
    return true;
}

bool WorkArea::zap() {
    if (shared_) return false;
    RebuildLift lift(*this);
    requireWritable();
    dirty_ = keysPending_ = false;
    markWriting();
    dbf_->truncateRecords(0);
    if (cdx_ || (!damagedDefs_.empty() && lostTags_.empty())) reindex();
    syncPoint();
    lift.done();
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

std::uint32_t WorkArea::lastRecordNamed(std::uint32_t count, std::uint32_t records) {
    CdxIndex::OpenStatus st;
    auto cdx = CdxIndex::open(indexPath_, layout(), st);
    if (!cdx) return 0;
    std::uint32_t last = 0;
    try {
        for (int i = 0; i < cdx->tagCount(); ++i) {
            CdxTag& tree = *cdx->tag(i).tree;
            TagCursor c;
            std::string_view k;
            std::uint32_t r = 0;
            // (Bounded: a damaged tree's leaves may lead round in a ring.)
            std::uint64_t left = 2 * std::uint64_t{records} + 16;
            for (bool entry = tree.first(c) && (r = tree.rec(c), true); entry && left--; entry = tree.next(c, k, r))
                if (r > count && r <= records) last = std::max(last, r);
        }
    } catch (const base::RuntimeError&) {
        // A page that cannot be read names nothing more.
    }
    return last;
}

namespace {

// The code-page looks this process made: an index as it stood (see
// codePageLookKey) and the tags the look named. A look is made once for
// each state of another program's index, not at every open.
struct CodePageLooks {
    std::mutex m;
    std::unordered_map<std::string, std::vector<std::string>> found;
    // Index files walked whole (their identity and tags, see fileKey), and
    // the tags the walk named.
    std::unordered_map<std::string, std::vector<std::string>> walked;
};
CodePageLooks& codePageLooks() {
    static CodePageLooks looks;
    return looks;
}

} // namespace

std::string WorkArea::codePageLookKey() {
    // A change of the index by a program that keeps it moves a header's
    // counter, and one written by any program its times (an index made
    // again has them too, whatever counters it starts from); records
    // appended without it move the count. Empty when the file system does
    // not tell the times: then the look is made at every open.
    const std::string version = cdx_->file().version();
    if (version.empty()) return {};
    std::string key = indexPath_ + '\0' + version;
    auto add = [&](std::uint64_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(cdx_->counters());
    add(cdx_->file().size());
    add(dbf_->recordCount());
    for (int i = 0; i < cdx_->tagCount(); ++i) {
        const CdxTag& t = *cdx_->tag(i).tree;
        add(std::uint64_t{t.headerOffset()} << 32 | t.counter());
        key += cdx_->tag(i).name;
    }
    if (cdx_->hasStamp()) {
        const CdxIndex::Stamp& st = cdx_->stamp();
        add(std::uint64_t{st.counter} << 32 | st.counters);
        add(std::uint64_t{st.records} << 32 | st.digest);
    }
    return key;
}

std::vector<std::string> WorkArea::tagsOfAnotherCodePageOnce() {
    const std::string key = codePageLookKey();
    if (key.empty()) return tagsOfAnotherCodePage();
    CodePageLooks& looks = codePageLooks();
    // The file (its device and node: the first two words of its version)
    // with its tags where they are, whatever it holds now.
    std::string file = indexPath_ + '\0' + cdx_->file().version().substr(0, 16);
    for (int i = 0; i < cdx_->tagCount(); ++i) {
        const IndexTag& t = cdx_->tag(i);
        file += t.name + '\0' + t.expression + '\0' + t.condition + '\0' + std::to_string(t.tree->headerOffset()) + '\0';
    }
    bool clean = false;
    {
        std::lock_guard<std::mutex> lock(looks.m);
        if (auto it = looks.found.find(key); it != looks.found.end()) return it->second;
        if (auto it = looks.walked.find(file); it != looks.walked.end()) clean = it->second.empty();
    }
    // A program that kept the keys of this file in this engine's code page
    // when it was walked keeps them so: after its changes a bounded look
    // (which finds a tag it made again in another code page where the
    // sample or the keys that sort last hold a letter outside ASCII). A
    // file walked with tags of another code page is walked again: the
    // program may have made it anew in 858 since.
    std::vector<std::string> found = tagsOfAnotherCodePage(clean);
    std::lock_guard<std::mutex> lock(looks.m);
    // (Bounded: a process that meets many indexes, or one index changing
    // all the time, starts its lists again.)
    if (looks.found.size() >= 256) looks.found.clear();
    looks.found.emplace(key, found);
    if (!clean) {
        if (looks.walked.size() >= 256) looks.walked.clear();
        looks.walked[file] = found;
    }
    return found;
}

std::vector<std::string> WorkArea::tagsOfAnotherCodePage(bool bounded) {
    // Keys made in another code page differ from this engine's only where a
    // letter outside ASCII is, and such keys may sort anywhere (last, when
    // they begin with one): each entry whose key holds a byte of 0x80 or
    // more is looked at against its record's key, wherever the tag's order
    // puts it, and so is a sample of the others spread over the whole tag
    // (another program may make plain letters of accented ones).
    constexpr std::uint32_t kSample = 1024;
    // The bounded look: runs of entries at so many places spread over the
    // tag, and at most so many entries of those sorting last.
    constexpr int kRuns = 16, kRun = 16, kLast = 256;
    std::vector<std::string> found;
    const std::uint32_t count = dbf_->recordCount();
    const std::uint64_t spread = std::max<std::uint32_t>(1, count / kSample);
    for (int i = 0; i < cdx_->tagCount(); ++i) {
        IndexTag& t = cdx_->tag(i);
        CdxTag& tree = *t.tree;
        if (tree.keyType().type != 'C') continue;
        bool other = false, ascii = false;
        // One entry against its record's key.
        auto look = [&](std::string_view k, std::uint32_t r) {
            if (r < 1 || r > count) return;
            const std::string rec(dbf_->record(r), static_cast<std::size_t>(dbf_->recordLength()));
            if (!inTag(t, rec)) return;
            const std::string ours = keyOf(t, rec);
            if (ours.size() != k.size()) return;
            for (std::size_t b = 0; b < k.size(); ++b) {
                if (ours[b] == k[b]) continue;
                if (static_cast<unsigned char>(ours[b]) < 0x80 && static_cast<unsigned char>(k[b]) < 0x80) ascii = true;
                else other = true;
            }
        };
        auto high = [](std::string_view k) { return std::any_of(k.begin(), k.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; }); };
        try {
            TagCursor c;
            std::string_view k;
            std::uint32_t r = 0;
            if (bounded) {
                for (int run = 0; run < kRuns && !ascii; ++run) {
                    if (!tree.atFraction(static_cast<double>(run) / (kRuns - 1), c)) break;
                    k = tree.key(c), r = tree.rec(c);
                    for (int n = 0; n < kRun && !ascii; ++n) {
                        look(k, r);
                        if (!tree.next(c, k, r)) break;
                    }
                }
                // (Keys beginning with a letter outside ASCII sort after
                // every plain one.)
                const std::string past(1, '\x80');
                int n = 0;
                for (bool entry = tree.seekFirst(past, false, c) && (k = tree.key(c), r = tree.rec(c), true); entry && n++ < kLast && !ascii;
                     entry = tree.next(c, k, r))
                    look(k, r);
            } else {
                // (Bounded: a damaged tree's leaves may lead round in a ring.)
                std::uint64_t left = 2 * std::uint64_t{count} + 16, n = 0;
                for (bool entry = tree.first(c) && (k = tree.key(c), r = tree.rec(c), true); entry && left-- > 0 && !ascii; entry = tree.next(c, k, r))
                    if (high(k) || n++ % spread == 0) look(k, r);
            }
        } catch (const base::RuntimeError&) {
            // A page or record that cannot be read is the other checks' to find.
            continue;
        } catch (const StaleRead&) {
            continue;
        }
        // (Keys that differ in plain letters too are damage or another
        // expression's, which the other checks find.)
        if (other && !ascii) found.push_back(t.name);
    }
    return found;
}

bool WorkArea::tagsAgreeWithRecords() {
    DbfHeader h;
    if (!dbf_->readHeader(h, true)) throw base::RuntimeError("Errore di lettura", path());
    CdxIndex::OpenStatus st;
    auto cdx = CdxIndex::open(indexPath_, layout(), st);
    // One the open refuses, or that no process or program is to take for
    // the table's (the header's mark cleared, the stamp damaged), is found
    // damaged by the open itself.
    if (!cdx || !h.structural || (cdx->hasStamp() && CdxIndex::damagedStamp(cdx->stamp()))) return true;
    const std::uint32_t count = h.recordCount;
    // Records whose keys may be missing: the appends under way the stamp
    // lists, and those appended past its count while nobody kept the index.
    std::vector<std::uint32_t> underWay;
    std::uint32_t keyedTo = count;
    if (cdx->hasStamp() && cdx->stamp().state) {
        underWay = cdx->stamp().underWay;
        std::sort(underWay.begin(), underWay.end());
        if (cdx->counters() == cdx->stamp().counters) keyedTo = std::min(count, cdx->stamp().records);
    }
    auto mayLack = [&](std::uint32_t r) { return r > keyedTo || std::binary_search(underWay.begin(), underWay.end(), r); };
    const std::size_t recLen = static_cast<std::size_t>(dbf_->recordLength());
    std::string chunk(std::max<std::size_t>(1, kKeyChunk / recLen) * recLen, ' ');
    std::vector<bool> outside;
    try {
        for (int i = 0; i < cdx->tagCount(); ++i) {
            IndexTag& t = cdx->tag(i);
            const TagDef d = t.def();
            TagKeys w = tagKeys(d);
            CdxTag& tree = *t.tree;
            const std::size_t len = static_cast<std::size_t>(w.type.length);
            if (tree.keyType().length != w.type.length) return false;
            KeySorter sorter(len, indexPath_, cacheBounds().sortBytes, count);
            sortKeys(w, d, count, sorter, outside, chunk);
            // The records' entries in order, beside the tag's.
            const char* k = nullptr;
            std::uint32_t r = 0;
            auto nextRecord = [&] {
                while (sorter.next(k, r))
                    if (!w.cond || !outside[r]) return true;
                return false;
            };
            TagCursor c;
            std::string_view ek;
            std::uint32_t er = 0;
            bool entry = tree.first(c);
            if (entry) ek = tree.key(c), er = tree.rec(c);
            // (An entry whose key is not the tag's length is damage.)
            auto step = [&] {
                entry = tree.next(c, ek, er);
                if (entry && ek.size() != len) throw base::RuntimeError("Indice danneggiato", indexPath_);
            };
            if (entry && ek.size() != len) return false;
            bool record = nextRecord();
            if (!d.unique) {
                while (record || entry) {
                    int cmp = !record ? 1 : !entry ? -1 : std::memcmp(k, ek.data(), len);
                    if (cmp == 0) cmp = r < er ? -1 : r > er ? 1 : 0;
                    if (cmp > 0 || (cmp < 0 && !mayLack(r))) return false;
                    if (cmp == 0) step();
                    record = nextRecord();
                }
                continue;
            }
            // A unique tag: each key once, its entry one of the records that
            // have it. A key no entry holds is no fault: the upkeep of a
            // unique tag (this engine's and other programs') takes a key out
            // with the record that changed it, and puts in no other record
            // that has it.
            std::string key;
            while (record) {
                key.assign(k, len);
                if (entry && std::memcmp(ek.data(), key.data(), len) < 0) return false;
                const bool here = entry && std::memcmp(ek.data(), key.data(), len) == 0;
                bool held = false;
                for (; record && std::memcmp(k, key.data(), len) == 0; record = nextRecord()) held = held || (here && er == r);
                if (here) {
                    if (!held) return false;
                    step();
                    if (entry && std::memcmp(ek.data(), key.data(), len) == 0) return false;
                }
            }
            if (entry) return false;
        }
    } catch (const base::RuntimeError&) {
        // A page that cannot be read, a key that cannot be made: nothing
        // says the index is the table's.
        return false;
    }
    return true;
}

} // namespace table
