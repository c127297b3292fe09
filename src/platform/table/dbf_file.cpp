#include "platform/table/dbf_file.hpp"

#include "platform/base/folder_open.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/base/date.hpp"
#include "platform/base/error.hpp"
#include "platform/table/node_cache.hpp"
#include "platform/table/work_folder.hpp"

namespace table {
namespace {

constexpr std::size_t kBlockBytes = 4096;
constexpr std::size_t kSlabBytes = 256 * 1024;
// Slabs of kSlabBytes before the large ones.
constexpr std::size_t kSmallSlabs = 8;
constexpr int kCounterOffset = 16;
// The records a tail digest covers.
constexpr std::uint32_t kDigestRecords = 4;

void put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
unsigned get16(const char* p) { return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8); }

void stampDate(std::string& head) {
    base::Date d = base::Date::today();
    head[1] = static_cast<char>(d.year() - 1900);
    head[2] = static_cast<char>(d.month());
    head[3] = static_cast<char>(d.day());
}

} // namespace

void DbfFile::ioError(const char* what) const {
    if (std::strcmp(what, "Errore di scrittura") == 0) writeFailed(path_);
    throw base::RuntimeError(what, path_);
}

std::unique_ptr<DbfFile> DbfFile::create(const std::string& path, std::unique_ptr<File> file, const Layout& layout) {
    if (!file) return nullptr;
    int n = layout.fieldCount();
    int headerLength = 32 + 32 * n + 1;
    std::string head(static_cast<std::size_t>(headerLength) + 1, '\0');
    head[0] = 0x03;   // plain table, no memo file
    stampDate(head);
    put16(head, 8, static_cast<unsigned>(headerLength));
    put16(head, 10, static_cast<unsigned>(layout.recordLength()));
    head[29] = 0x02;  // code page 850 family (the tables hold 858)
    for (int i = 0; i < n; ++i) {
        const FieldDef& f = layout.field(i);
        char* d = head.data() + 32 + 32 * i;
        std::memcpy(d, f.name.data(), std::min<std::size_t>(f.name.size(), 10));
        d[11] = f.type;
        put32(d + 12, static_cast<std::uint32_t>(layout.offset(i)));
        d[16] = static_cast<char>(f.length);
        d[17] = static_cast<char>(f.decimals);
    }
    head[static_cast<std::size_t>(headerLength) - 1] = 0x0D;
    head[static_cast<std::size_t>(headerLength)] = 0x1A;
    if (!file->write(0, head.data(), head.size())) return nullptr;
    auto dbf = std::unique_ptr<DbfFile>(new DbfFile(path, std::move(file), layout, headerLength));
    dbf->head_ = head.substr(0, 32);
    dbf->perBlock_ = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(kBlockBytes / static_cast<std::size_t>(layout.recordLength())));
    return dbf;
}

bool DbfFile::readLayout(std::string_view head, Layout& layout, int& headerLength) {
    if (head.size() < 32) return false;
    headerLength = static_cast<int>(get16(head.data() + 8));
    const int recordLength = static_cast<int>(get16(head.data() + 10));
    if (headerLength < 33 || recordLength < 1 || head.size() < static_cast<std::size_t>(headerLength)) return false;
    const std::string_view desc = head.substr(32, static_cast<std::size_t>(headerLength) - 32);
    std::vector<FieldDef> fields;
    for (std::size_t at = 0; at + 32 <= desc.size() && desc[at] != 0x0D; at += 32) {
        const char* d = desc.data() + at;
        FieldDef f;
        f.name.assign(d, strnlen(d, 11));
        f.type = d[11] == 'F' ? 'N' : d[11];
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        fields.push_back(std::move(f));
    }
    try {
        layout = Layout(std::move(fields));
    } catch (const base::RuntimeError&) {
        return false;
    }
    return layout.recordLength() == recordLength;
}

namespace {
thread_local std::string lastRefusal;
}

std::string openRefusal() { return lastRefusal; }
void noteOpenRefusal(std::string why) { lastRefusal = std::move(why); }

std::unique_ptr<DbfFile> DbfFile::open(const std::string& path, OpenStatus& status) {
    status = OpenStatus::NotFound;
    auto file = fileSystem().open(path, false);
    if (!file) {
        // Something is at the name that is not opened: a read-only file, or
        // what no file of the folder may be (a link, a pipe, a second name).
        const int why = errno;
        if (base::fileExists(path)) status = OpenStatus::Denied;
        noteOpenRefusal(why == ELOOP || why == EINVAL || why == EMLINK || why == EXDEV ? base::refusalText(why) : std::string());
        return nullptr;
    }
    noteOpenRefusal({});
    status = OpenStatus::BadFile;
    char h[32];
    if (file->read(0, h, 32) != 32) return nullptr;
    const int declared = static_cast<int>(get16(h + 8));
    if (declared < 33) return nullptr;
    std::string head(h, 32);
    head.resize(static_cast<std::size_t>(declared));
    if (file->read(32, head.data() + 32, head.size() - 32) != static_cast<long>(head.size() - 32)) return nullptr;
    Layout layout;
    int headerLength = 0;
    if (!readLayout(head, layout, headerLength)) return nullptr;
    auto dbf = std::unique_ptr<DbfFile>(new DbfFile(path, std::move(file), std::move(layout), headerLength));
    dbf->head_.assign(h, 32);
    dbf->perBlock_ = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(kBlockBytes / static_cast<std::size_t>(dbf->recordLength())));
    DbfHeader hd;
    if (!dbf->readHeader(hd)) return nullptr;
    if (dbf->emptyTail(hd.recordCount)) {
        noteOpenRefusal("la sua lunghezza va molto oltre la fine dei record (una coda di zeri, senza dati)");
        return nullptr;
    }
    dbf->count_ = hd.recordCount;
    dbf->headerCount_ = hd.headerCount;
    dbf->counter_ = hd.changeCounter;
    status = OpenStatus::Ok;
    return dbf;
}

bool DbfFile::emptyTail(std::uint32_t count) {
    const std::uint64_t length = static_cast<std::uint64_t>(recordLength());
    const std::uint64_t first = static_cast<std::uint64_t>(headerLength_), end = first + std::uint64_t{count} * length;
    // A megabyte of the records' room the file keeps no data for, or (where
    // the file system cannot tell) a last record of zeros in a table of
    // 64 MB or more: no program wrote those records. Small tables are left
    // to the usual checks (a write cut short).
    constexpr std::uint64_t kHoles = std::uint64_t{1} << 20, kLarge = std::uint64_t{64} << 20;
    if (end - first < kHoles) return false;
    if (file_->holes(first, std::min(end, file_->size()), kHoles) >= kHoles) return true;
    if (end - first < kLarge) return false;
    std::string last(static_cast<std::size_t>(length), '\0');
    return file_->read(end - length, last.data(), last.size()) == static_cast<long>(last.size()) &&
           last.find_first_not_of('\0') == std::string::npos;
}

bool DbfFile::readHeader(DbfHeader& h, bool sized) {
    char b[32];
    if (file_->load(0, b, sizeof b)) {
        // Read until two looks agree, so a header being stored by another
        // process is not taken half old, half new.
        char again[sizeof b];
        while (file_->load(0, again, sizeof again) && std::memcmp(b, again, sizeof b) != 0) std::memcpy(b, again, sizeof b);
    } else if (file_->read(0, b, sizeof b) != static_cast<long>(sizeof b)) {
        return false;
    }
    h.recordCount = h.headerCount = get32(b + 4);
    h.changeCounter = get32(b + kCounterOffset);
    std::memcpy(h.date, b + 1, 3);
    h.structural = (b[28] & 0x01) != 0;
    // Another process changed the table since this one knew it: the file
    // may have been cut meanwhile, so its length is looked at again.
    if (h.changeCounter != counter_ || sized) diskCount_ = 0;
    // A writer killed between growing the count and writing the record leaves
    // a count the file cannot hold; only whole records count.
    // Known whole records need no size check (which would cost a call per read).
    h.cut = false;
    if (h.recordCount <= diskCount_) return true;
    std::uint64_t size = file_->size();
    std::uint64_t room = size > static_cast<std::uint64_t>(headerLength_) ? (size - static_cast<std::uint64_t>(headerLength_)) / static_cast<std::uint64_t>(recordLength()) : 0;
    h.cut = h.recordCount > room;
    if (h.cut) h.recordCount = static_cast<std::uint32_t>(room);
    diskCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(room, 0xFFFFFFFFu));
    return true;
}

bool DbfFile::mayBeCut() {
    if (diskCount_ == 0) return true;
    // Records end in a field's text, digits or blanks, never a zero byte: a
    // zero is the part of a page past the end of a file cut inside it.
    char last = 0;
    return !file_->load(recordOffset(diskCount_) + static_cast<std::uint64_t>(recordLength()) - 1, &last, 1) || last == 0;
}

bool DbfFile::cutShort() {
    std::uint32_t known = std::max(diskCount_, headerCount_);
    if (known == 0 || (diskCount_ >= headerCount_ && !mayBeCut())) return false;
    std::uint64_t size = file_->size();
    std::uint64_t need = static_cast<std::uint64_t>(headerLength_) + static_cast<std::uint64_t>(known) * static_cast<std::uint64_t>(recordLength());
    return size < need;
}

std::uint32_t DbfFile::tailDigest(std::uint32_t count) {
    if (digestGeneration_ == generation_ && digestCount_ == count) return digest_;
    // Eight bytes at a step (every write of a shared table takes one), the
    // record's end padded with zeros.
    std::uint64_t h = 0x243F6A8885A308D3ULL ^ count;
    std::size_t len = static_cast<std::size_t>(recordLength());
    auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    };
    for (std::uint32_t r = count > kDigestRecords ? count - kDigestRecords + 1 : 1; r <= count && count > 0; ++r) {
        const char* p = record(r);
        std::size_t i = 0;
        for (; i + 8 <= len; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            mix(w);
        }
        std::uint64_t w = 0;
        std::memcpy(&w, p + i, len - i);
        mix(w);
    }
    digest_ = static_cast<std::uint32_t>(h ^ (h >> 32));
    digestCount_ = count;
    digestGeneration_ = generation_;
    return digest_;
}

bool DbfFile::currentCounter(std::uint32_t& counter) {
    char b[4];
    if (!file_->load(kCounterOffset, b, 4) && file_->read(kCounterOffset, b, 4) != 4) return false;
    counter = get32(b);
    return true;
}

bool DbfFile::currentState(std::uint32_t& counter, std::uint32_t& count) {
    char b[kCounterOffset + 4];
    if (!file_->load(0, b, sizeof b) && file_->read(0, b, sizeof b) != static_cast<long>(sizeof b)) return false;
    count = get32(b + 4);
    counter = get32(b + kCounterOffset);
    return true;
}

bool DbfFile::stateAsKnown() {
    char b[kCounterOffset + 4];
    if (!stateView_.copy(b, sizeof b)) {
        stateView_ = file_->view(0, sizeof b);
        if (!stateView_.copy(b, sizeof b) && file_->read(0, b, sizeof b) != static_cast<long>(sizeof b)) return false;
    }
    return get32(b + 4) == headerCount_ && get32(b + kCounterOffset) == counter_;
}

const unsigned char* DbfFile::dateToday() {
    stampDate(head_);
    dateFixed_ = true;
    return reinterpret_cast<const unsigned char*>(head_.data() + 1);
}

void DbfFile::writeHeader(bool counterOnly) {
    char c[4];
    put32(c, counter_);
    const char* from = c;
    std::size_t at = kCounterOffset, n = 4;
    if (!counterOnly) {
        if (!std::exchange(dateFixed_, false)) stampDate(head_);
        put32(head_.data() + 4, count_);
        headerCount_ = count_;
        std::memcpy(head_.data() + kCounterOffset, c, 4);
        // Date, count and counter: the mark of the index (byte 28) is left as
        // the file has it (another process may have changed it).
        from = head_.data();
        at = 0;
        n = kCounterOffset + 4;
    }
    // A store into the shared page is the write itself: others see it at
    // once and it outlives this process like any written data.
    if (!file_->store(at, from, n) && !file_->write(at, from, n)) ioError("Errore di scrittura");
}

void DbfFile::setStructuralIndex(bool on) {
    // Written whatever this process last knew of it: another may have
    // changed it since.
    char flags = static_cast<char>(on ? head_[28] | 0x01 : head_[28] & ~0x01);
    head_[28] = flags;
    if (!file_->store(28, &flags, 1) && !file_->write(28, &flags, 1)) ioError("Errore di scrittura");
}

char* DbfFile::block(std::uint32_t index, bool forWrite) {
    if (index < blocks_.size() && blocks_[index]) {
        flags_[index] |= kUsed;
        return blocks_[index];
    }
    std::size_t len = static_cast<std::size_t>(perBlock_) * static_cast<std::size_t>(recordLength());
    if (cachedBytes_ + len > recordBound()) evictBlocks(len);
    if (index >= blocks_.size()) {
        blocks_.resize(index + 1);
        flags_.resize(index + 1, 0);
    }
    char* b = takeBlock();
    if (sideHolds(index)) {
        // Changes that wait for flush(): back from the side store, changed still.
        try {
            sideRead(index, b);
        } catch (...) {
            spare_.push_back(b);
            throw;
        }
        cachedBytes_ += len;
        blocks_[index] = b;
        flags_[index] = kUsed | kDirty;
        loaded_.push_back(index);
        return b;
    }
    std::uint32_t first = index * perBlock_ + 1;
    // Blanks only where the file has no records: those it has are read over.
    std::size_t want = 0;
    if (first <= diskCount_)
        want = static_cast<std::size_t>(std::min(perBlock_, diskCount_ - first + 1)) * static_cast<std::size_t>(recordLength());
    std::memset(b + want, ' ', len - want);
    if (want) {
        // Records the file held are missing: it was cut short meanwhile.
        if (file_->read(recordOffset(first), b, want) != static_cast<long>(want)) ioError("Errore di lettura");
        if (!forWrite && afterLoad) afterLoad();
    }
    cachedBytes_ += len;
    blocks_[index] = b;
    flags_[index] = kUsed;
    loaded_.push_back(index);
    return blocks_[index];
}

std::size_t DbfFile::recordBound() const {
    const CacheBounds& b = cacheBounds();
    return shared_ ? std::min(b.recordBytes, b.sharedRecordBytes) : b.recordBytes;
}

char* DbfFile::takeBlock() {
    if (spare_.empty()) {
        std::size_t len = static_cast<std::size_t>(perBlock_) * static_cast<std::size_t>(recordLength());
        // A shared table's few megabytes of blocks stay in small slabs, which
        // keep its room close to its bound.
        std::size_t bytes = shared_ || slabs_.size() < kSmallSlabs || len > Slab::kLargePage ? kSlabBytes : Slab::kLargePage;
        std::size_t count = std::max<std::size_t>(1, bytes / len);
        slabs_.push_back(std::make_unique<Slab>(std::max(bytes, count * len)));
        for (std::size_t k = count; k > 0; --k) spare_.push_back(slabs_.back()->data() + (k - 1) * len);
    }
    char* b = spare_.back();
    spare_.pop_back();
    return b;
}

void DbfFile::writeBlock(std::uint32_t i, const char* bytes) {
    std::uint32_t first = i * perBlock_ + 1;
    // Records written into a file cut short behind this process would leave
    // zeros in the records before them.
    if (first <= count_ && cutShort()) ioError("Errore di scrittura");
    if (i < flags_.size()) flags_[i] &= static_cast<char>(~kDirty);
    if (first > count_) return;
    std::uint32_t n = std::min(perBlock_, count_ - first + 1);
    if (!file_->write(recordOffset(first), bytes, static_cast<std::size_t>(n) * static_cast<std::size_t>(recordLength())))
        ioError("Errore di scrittura");
    // Blocks are written out of order, but every record before this block
    // is in the file or in a block still in memory, which is written before
    // it can be read back.
    diskCount_ = std::max(diskCount_, first + n - 1);
}

void DbfFile::sideKeep(const std::vector<std::uint32_t>& blocks) {
    const std::size_t len = blockLength();
    // A block with its place there is written over it; the others take the
    // next places one after the other, in runs of one write each. A full
    // disk fails the session's change here, with nothing of it in the table.
    std::vector<std::uint32_t> fresh;
    for (std::uint32_t i : blocks) {
        if (!(flags_[i] & kDirty)) continue;
        if (!side_ && !(side_ = openUnnamedScratch("blocchi"))) ioError("Errore di scrittura");
        if (!sideHolds(i)) {
            fresh.push_back(i);
            continue;
        }
        if (!side_->write(sideAt_[i] - 1, blocks_[i], len)) writeFailed(path_);
        flags_[i] &= static_cast<char>(~kDirty);
    }
    constexpr std::size_t kRun = 256;
    std::unique_ptr<char[]> run;
    for (std::size_t k = 0; k < fresh.size(); k += kRun) {
        const std::size_t n = std::min(kRun, fresh.size() - k);
        const char* from = blocks_[fresh[k]];
        if (n > 1) {
            if (!run) run.reset(new char[kRun * len]);
            for (std::size_t j = 0; j < n; ++j) std::memcpy(run.get() + j * len, blocks_[fresh[k + j]], len);
            from = run.get();
        }
        const std::uint64_t at = static_cast<std::uint64_t>(sideBlocks_) * len;
        if (!side_->write(at, from, n * len)) writeFailed(path_);
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint32_t i = fresh[k + j];
            if (sideAt_.size() <= i) sideAt_.resize(i + 1, 0);
            sideAt_[i] = at + j * len + 1;
            flags_[i] &= static_cast<char>(~kDirty);
        }
        sideBlocks_ += n;
    }
}

void DbfFile::sideRead(std::uint32_t i, char* to) {
    const std::size_t len = blockLength();
    if (side_->read(sideAt_[i] - 1, to, len) != static_cast<long>(len)) ioError("Errore di lettura");
}

void DbfFile::evictBlocks(std::size_t room) {
    // A clock over the blocks: one used since the hand last passed gets
    // another round; down to seven eighths of the bound, so evictions are rare.
    std::size_t bound = recordBound();
    std::size_t target = bound - bound / 8;
    target = target > room ? target - room : 0;
    std::size_t len = static_cast<std::size_t>(perBlock_) * static_cast<std::size_t>(recordLength());
    std::vector<std::uint32_t> gone;
    for (std::size_t looked = 0, most = 2 * loaded_.size() + 1; cachedBytes_ > target && !loaded_.empty() && looked < most; ++looked) {
        if (hand_ >= loaded_.size()) hand_ = 0;
        std::uint32_t i = loaded_[hand_];
        if (flags_[i] & kUsed) {
            flags_[i] &= static_cast<char>(~kUsed);
            ++hand_;
            continue;
        }
        gone.push_back(i);
        cachedBytes_ -= len;
        loaded_[hand_] = loaded_.back();
        loaded_.pop_back();
    }
    // Changes not committed never go to the file before flush(): the changed
    // blocks go to the side store, together; when it cannot take them, every
    // block stays.
    try {
        sideKeep(gone);
    } catch (...) {
        loaded_.insert(loaded_.end(), gone.begin(), gone.end());
        cachedBytes_ += gone.size() * len;
        throw;
    }
    for (std::uint32_t i : gone) {
        spare_.push_back(blocks_[i]);
        blocks_[i] = nullptr;
    }
}

void DbfFile::gather(const std::uint32_t* recs, std::size_t n, char* out) {
    if (n == 0) return;
    if (kept_.recs.empty()) return gatherNow(recs, n, out);
    // The records keep() read are copied from there; the others read.
    const std::size_t len = static_cast<std::size_t>(recordLength());
    std::vector<std::uint32_t> rest, at;
    for (std::size_t i = 0; i < n; ++i) {
        if (const char* k = keptRecord(recs[i])) {
            std::memcpy(out + i * len, k, len);
        } else {
            rest.push_back(recs[i]);
            at.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (rest.empty()) return;
    if (rest.size() == n) return gatherNow(recs, n, out);
    std::unique_ptr<char[]> read(new char[rest.size() * len]);
    gatherNow(rest.data(), rest.size(), read.get());
    for (std::size_t j = 0; j < rest.size(); ++j) std::memcpy(out + at[j] * len, read.get() + j * len, len);
}

void DbfFile::keep(std::vector<std::uint32_t> recs) {
    forgetKept();
    std::sort(recs.begin(), recs.end());
    recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
    const std::size_t len = static_cast<std::size_t>(recordLength());
    const std::size_t most = recordBound() / len;
    if (recs.size() > most) recs.resize(most);
    if (recs.empty()) return;
    // The kept records take the place of the blocks in memory, as a walk's
    // batch does: the two stay within the bound.
    if (cachedBytes_ + recs.size() * len > recordBound()) letGo();
    std::unique_ptr<char[]> bytes(new char[recs.size() * len]);
    gatherNow(recs.data(), recs.size(), bytes.get());
    kept_.recs = std::move(recs);
    kept_.bytes = std::move(bytes);
    kept_.generation = generation_;
}

void DbfFile::forgetKept() {
    std::vector<std::uint32_t>().swap(kept_.recs);
    kept_.bytes.reset();
}

const char* DbfFile::keptRecord(std::uint32_t recno) {
    if (kept_.generation != generation_) {
        forgetKept();
        return nullptr;
    }
    const auto it = std::lower_bound(kept_.recs.begin(), kept_.recs.end(), recno);
    if (it == kept_.recs.end() || *it != recno) return nullptr;
    return kept_.bytes.get() + static_cast<std::size_t>(it - kept_.recs.begin()) * static_cast<std::size_t>(recordLength());
}

void DbfFile::gatherNow(const std::uint32_t* recs, std::size_t n, char* out) {
    std::size_t len = static_cast<std::size_t>(recordLength());
    // The records by block, the blocks in file order (a counting sort).
    std::uint32_t lowest = ~0u, highest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t b = (recs[i] - 1) / perBlock_;
        lowest = std::min(lowest, b);
        highest = std::max(highest, b);
    }
    std::vector<std::uint32_t> start(highest - lowest + 2, 0), order(n);
    for (std::size_t i = 0; i < n; ++i) ++start[(recs[i] - 1) / perBlock_ - lowest + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    {
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i) order[at[(recs[i] - 1) / perBlock_ - lowest]++] = static_cast<std::uint32_t>(i);
    }
    // A read runs on over needed blocks at most this far apart, up to a
    // window of this size.
    const std::size_t blockBytes = static_cast<std::size_t>(perBlock_) * len;
    const std::size_t gap = std::max<std::size_t>(1, 16384 / blockBytes), most = std::max<std::size_t>(1, (1u << 20) / blockBytes);
    // The window's room is taken once, uncleared: every byte used is read.
    std::unique_ptr<char[]> window, aside;
    std::size_t room = 0;
    std::uint32_t first = 0, count = 0;  // the blocks the window holds
    // The records land in walk order, far apart in `out`: the places of
    // those a few steps on are asked for while these are copied, so the
    // waits for memory overlap.
    constexpr std::uint32_t kAhead = 16;
    auto copy = [&](std::uint32_t b, const char* from) {
        for (std::uint32_t j = start[b - lowest]; j < start[b - lowest + 1]; ++j) {
            if (j + kAhead < n) {
                char* to = out + static_cast<std::size_t>(order[j + kAhead]) * len;
                __builtin_prefetch(to, 1);
                __builtin_prefetch(to + len - 1, 1);
            }
            std::uint32_t i = order[j];
            std::memcpy(out + static_cast<std::size_t>(i) * len, from + static_cast<std::size_t>((recs[i] - 1) % perBlock_) * len, len);
        }
    };
    for (std::uint32_t b = lowest; b <= highest; ++b) {
        if (start[b - lowest] == start[b - lowest + 1]) continue;
        if (b < blocks_.size() && blocks_[b]) {
            copy(b, blocks_[b]);
            continue;
        }
        if (sideHolds(b)) {
            if (!aside) aside.reset(new char[blockBytes]);
            sideRead(b, aside.get());
            copy(b, aside.get());
            continue;
        }
        if (b < first || b >= first + count) {
            std::uint32_t diskBlocks = diskCount_ ? (diskCount_ - 1) / perBlock_ + 1 : 0;
            if (b >= diskBlocks) {
                // Neither in the file nor in memory: records no write reached.
                for (std::uint32_t j = start[b - lowest]; j < start[b - lowest + 1]; ++j) std::memset(out + static_cast<std::size_t>(order[j]) * len, ' ', len);
                continue;
            }
            // A lone record, with no other needed close after it, is read
            // alone rather than with its whole block (an article's movements
            // lie one in a block, far apart).
            const auto neededSoon = [&] {
                for (std::uint32_t c = b + 1; c <= highest && c - b <= gap; ++c)
                    if (start[c - lowest] != start[c - lowest + 1]) return true;
                return false;
            };
            if (start[b - lowest + 1] - start[b - lowest] == 1 && !neededSoon()) {
                const std::uint32_t i = order[start[b - lowest]];
                if (file_->read(recordOffset(recs[i]), out + static_cast<std::size_t>(i) * len, len) !=
                    static_cast<long>(len))
                    ioError("Errore di lettura");
                if (afterLoad) afterLoad();
                continue;
            }
            // From b to the last needed block that follows closely enough.
            std::uint32_t last = b;
            for (std::uint32_t c = b + 1; c <= highest && c < diskBlocks && c - last <= gap && c - b < most; ++c)
                if (start[c - lowest] != start[c - lowest + 1]) last = c;
            first = b;
            count = last - b + 1;
            std::uint64_t from = recordOffset(b * perBlock_ + 1);
            std::uint64_t to = recordOffset(std::min(diskCount_, (last + 1) * perBlock_) + 1);
            const std::size_t size = static_cast<std::size_t>(to - from);
            if (room < size) {
                window.reset();
                room = std::max(size, (most + 1) * blockBytes);
                window.reset(new char[room]);
            }
            if (file_->read(from, window.get(), size) != static_cast<long>(size)) ioError("Errore di lettura");
            if (afterLoad) afterLoad();
        }
        copy(b, window.get() + static_cast<std::size_t>(b - first) * blockBytes);
    }
}

void DbfFile::writeRecord(std::uint32_t recno, const char* bytes, bool writeThrough) {
    // A record outside the last ones a digest took leaves the digest as it is.
    bool digestKept = digestGeneration_ == generation_ && (recno > digestCount_ || recno + kDigestRecords <= digestCount_);
    ++generation_;
    if (digestKept) digestGeneration_ = generation_;
    std::size_t len = static_cast<std::size_t>(recordLength());
    std::uint32_t i = (recno - 1) / perBlock_;
    std::size_t at = static_cast<std::size_t>((recno - 1) % perBlock_) * len;
    bool append = recno > count_;
    if (writeThrough) {
        if (i < blocks_.size() && blocks_[i]) std::memcpy(blocks_[i] + at, bytes, len);
        // A record the file holds already is changed through its mapping;
        // only shrinking the file (zap, pack) could take it away, and those
        // run with the table open exclusively.
        if (!append && recno <= diskCount_ && file_->store(recordOffset(recno), bytes, len)) return;
        char out[70000];
        std::memcpy(out, bytes, len);
        if (append) out[len++] = 0x1A;
        if (!file_->write(recordOffset(recno), out, len)) ioError("Errore di scrittura");
        if (append) {
            count_ = recno;
            diskCount_ = std::max(diskCount_, recno);
        }
        return;
    }
    char* b = block(i, true);
    std::memcpy(b + at, bytes, len);
    flags_[i] |= kDirty;
    anyDirty_ = true;
    if (append) count_ = recno;
}

void DbfFile::writeEofMark() {
    char eof = 0x1A;
    if (!file_->write(recordOffset(count_ + 1), &eof, 1)) ioError("Errore di scrittura");
}

void DbfFile::flush() {
    if (!anyDirty_) return;
    // The changed blocks in memory and those the side store holds, in the
    // file's order.
    std::vector<std::uint32_t> dirty;
    for (std::uint32_t i : loaded_)
        if (flags_[i] & kDirty) dirty.push_back(i);
    for (std::uint32_t i = 0; i < sideAt_.size(); ++i)
        if (sideAt_[i] && !(i < blocks_.size() && blocks_[i])) dirty.push_back(i);
    std::sort(dirty.begin(), dirty.end());
    const std::size_t len = static_cast<std::size_t>(recordLength()), blen = blockLength();
    // A commit larger than a journal holds goes on without one (as the
    // journal would, once past its bound), before anything is read for it.
    if (file_->journaled() && dirty.size() * blen > Journal::kMost) file_->dropJournal();
    const bool journaled = file_->journaled();
    // Each block's bytes: in memory; for the journal, those of records in
    // place the side store holds, read back (an append's the journal reads
    // from there itself); else (nullptr) read as the block is written.
    std::vector<const char*> bytes(dirty.size(), nullptr);
    std::size_t backs = 0;
    for (std::size_t k = 0; k < dirty.size(); ++k) {
        const std::uint32_t i = dirty[k];
        if (i < blocks_.size() && blocks_[i]) bytes[k] = blocks_[i];
        else if (journaled && i * perBlock_ < diskCount_) ++backs;
    }
    std::unique_ptr<char[]> back(backs ? new char[backs * blen] : nullptr);
    for (std::size_t k = 0, j = 0; k < dirty.size() && backs; ++k)
        if (!bytes[k] && dirty[k] * perBlock_ < diskCount_) {
            char* to = back.get() + j++ * blen;
            sideRead(dirty[k], to);
            bytes[k] = to;
        }
    // The records appended, all of them, go to the journal before the first
    // block is written, and, where the records in place go out in more than
    // one write, what each block writes of them.
    if (journaled) {
        std::vector<Journal::Span> inPlace, appended;
        for (std::size_t k = 0; k < dirty.size(); ++k) {
            const std::uint32_t i = dirty[k];
            const std::uint32_t first = i * perBlock_ + 1, last = std::min(count_, first + perBlock_ - 1);
            const std::uint32_t from = std::max(first, diskCount_ + 1);
            if (first < from && first <= last)
                inPlace.push_back({recordOffset(first), bytes[k], static_cast<std::size_t>(std::min(last, from - 1) - first + 1) * len});
            if (from > last) continue;
            const std::size_t skip = static_cast<std::size_t>(from - first) * len, n = static_cast<std::size_t>(last - from + 1) * len;
            const std::uint64_t at = recordOffset(from);
            if (bytes[k]) {
                appended.push_back({at, bytes[k] + skip, n});
                continue;
            }
            // Blocks let go one after the other lie so in the side store:
            // read there in one run.
            const std::uint64_t fromAt = sideAt_[i] - 1 + skip;
            Journal::Span* before = appended.empty() ? nullptr : &appended.back();
            if (before && !before->bytes && before->at + before->n == at && before->fromAt + before->n == fromAt) before->n += n;
            else appended.push_back({at, nullptr, n, side_.get(), fromAt});
        }
        file_->blocks(inPlace, appended);
    }
    // Those still in the side store are read a run of places at a time.
    constexpr std::size_t kRun = 256;
    std::unique_ptr<char[]> run;
    std::size_t runFrom = 0, runLength = 0;  // the dirty blocks the run holds
    for (std::size_t k = 0; k < dirty.size(); ++k) {
        const char* b = bytes[k];
        if (!b) {
            if (k >= runFrom + runLength) {
                if (!run) run.reset(new char[kRun * blen]);
                runFrom = k;
                runLength = 1;
                while (runLength < kRun && k + runLength < dirty.size() && !bytes[k + runLength] &&
                       sideAt_[dirty[k + runLength]] == sideAt_[dirty[k]] + runLength * blen)
                    ++runLength;
                const std::size_t n = runLength * blen;
                if (side_->read(sideAt_[dirty[k]] - 1, run.get(), n) != static_cast<long>(n)) ioError("Errore di lettura");
            }
            b = run.get() + (k - runFrom) * blen;
        }
        writeBlock(dirty[k], b);
    }
    diskCount_ = std::max(diskCount_, count_);
    writeEofMark();
    anyDirty_ = false;
    sideForget();
}

void DbfFile::letGo() {
    sideKeep(loaded_);
    dropBlocks();
}

void DbfFile::sideForget() {
    if (!sideBlocks_) return;
    sideAt_.clear();
    sideBlocks_ = 0;
    // Its room goes back to the disk.
    side_->truncate(0);
}

void DbfFile::readRecords(std::uint32_t first, std::uint32_t count, char* out) {
    std::size_t want = static_cast<std::size_t>(count) * static_cast<std::size_t>(recordLength());
    if (file_->read(recordOffset(first), out, want) != static_cast<long>(want)) ioError("Errore di lettura");
}

void DbfFile::dropCache() {
    sideForget();
    dropBlocks();
}

void DbfFile::dropBlocks() {
    ++generation_;
    forgetKept();
    blocks_.clear();
    slabs_.clear();
    spare_.clear();
    flags_.clear();
    loaded_.clear();
    hand_ = 0;
    cachedBytes_ = 0;
    anyDirty_ = sideBlocks_ != 0;
}

void DbfFile::truncateRecords(std::uint32_t n) {
    flush();
    dropCache();
    count_ = n;
    if (!file_->truncate(recordOffset(n + 1))) ioError("Errore di scrittura");
    diskCount_ = n;
    headerCount_ = std::min(headerCount_, n);
    writeEofMark();
}

} // namespace table

namespace table {

std::unique_ptr<DbfFile> DbfFile::copyKept(const std::string& path, std::unique_ptr<File> file, std::uint32_t counter,
                                           const std::function<bool(const char* record)>& keep) {
    std::string head(static_cast<std::size_t>(headerLength_), '\0');
    if (file_->read(0, head.data(), head.size()) != static_cast<long>(head.size())) ioError("Errore di lettura");
    if (!file) return nullptr;
    auto copy = std::unique_ptr<DbfFile>(new DbfFile(path, std::move(file), layout_, headerLength_));
    copy->perBlock_ = perBlock_;
    copy->counter_ = counter;
    std::size_t len = static_cast<std::size_t>(recordLength());
    std::string out;
    std::uint32_t kept = 0;
    std::uint64_t at = static_cast<std::uint64_t>(headerLength_);
    bool ok = true;
    auto spill = [&] {
        ok = ok && copy->file_->write(at, out.data(), out.size());
        at += out.size();
        out.clear();
    };
    for (std::uint32_t r = 1; r <= count_ && ok; ++r) {
        const char* rec = record(r);
        if (!keep(rec)) continue;
        out.append(rec, len);
        ++kept;
        if (out.size() >= (1u << 20)) spill();
    }
    out += '\x1A';
    spill();
    copy->count_ = copy->diskCount_ = copy->headerCount_ = kept;
    copy->head_ = head.substr(0, 32);
    stampDate(copy->head_);
    put32(copy->head_.data() + 4, kept);
    put32(copy->head_.data() + kCounterOffset, counter);
    std::memcpy(head.data(), copy->head_.data(), 32);
    ok = ok && copy->file_->write(0, head.data(), head.size()) && copy->file_->sync();
    if (!ok) return nullptr;
    return copy;
}

} // namespace table
