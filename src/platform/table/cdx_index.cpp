#include "platform/table/cdx_index.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"

namespace table {
namespace {

constexpr KeyType kNameKey{'C', 10};
// The page of the stamp: a mark, the table counter, then (when the state
// byte is 1 or 2) the update date, the record count and the index's
// counters, and (state 2) the digest of the table's last records.
constexpr std::uint64_t kStampPage = 1024;
constexpr char kStampMark[8] = {'Q', 'V', 'S', 'T', 'A', 'M', 'P', '1'};
constexpr std::uint64_t kStampOffset = kStampPage + sizeof kStampMark;
// Counter, state, date, records, counters, digest; the count of appends
// under way and their record numbers.
constexpr std::size_t kStampBytes = 22 + 4 * CdxIndex::kUnderWay;
constexpr std::uint32_t kDamagedStamp = 0xFFFFFFFFu;
// Pages a free list may hold: past the directory header (and, in files of
// this engine, the stamp page).
constexpr std::uint32_t kFirstFree = 1024, kFirstFreeStamped = 1536;

unsigned get16(const char* p) { return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8); }
std::uint32_t get32(const unsigned char* c) { return c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<std::uint32_t>(c[3]) << 24); }
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

std::string nameKey(std::string_view name) { return base::Padr(base::Upper(base::Trim(name)), 10); }

// An expression of the pool: `len` bytes from `pos` (its ending zero
// counted), or false when they leave the pool.
bool poolText(const char* pool, unsigned pos, unsigned len, std::string& out) {
    if (pos >= 512 || len > 512 - pos) return false;
    out.assign(pool + pos, strnlen(pool + pos, len));
    return true;
}

// A tag header as the layout describes it.
struct HeaderText {
    int keyLen = 0;
    unsigned options = 0;
    CdxTag::Text text;
    bool known = true;  // a kind this engine keeps
};

// Reads the header bytes of a tag; false when they are no valid header.
bool parseHeader(const char* h, HeaderText& out) {
    out.keyLen = static_cast<int>(get16(h + 12));
    out.options = static_cast<unsigned char>(h[14]);
    unsigned forPos = get16(h + 504), forLen = get16(h + 506), keyPos = get16(h + 508), keyLen = get16(h + 510);
    if (out.keyLen < 1 || out.keyLen > kMaxKeyLen || !poolText(h + 512, keyPos, keyLen, out.text.key) || out.text.key.empty()) return false;
    // Writers put the FOR expression where its position says, or (taking that
    // field for the length of both expressions) right after the key's.
    std::string cond;
    if (!poolText(h + 512, forPos, forLen, cond) || cond.empty()) {
        cond.clear();
        if (out.options & 0x08) poolText(h + 512, keyPos + keyLen, forLen, cond);
    }
    if ((out.options & 0x08) && cond.empty()) return false;
    out.text.condition = cond;
    out.text.unique = (out.options & 0x01) != 0;
    unsigned order = get16(h + 502);
    out.text.descending = order == 1;
    // Tags kept by hand or built over part of the table (the two bits other
    // programs use for them), and unknown orders, cannot be kept here.
    out.known = order <= 1 && !(out.options & 0x06);
    return true;
}

} // namespace

CdxIndex::CdxIndex(std::string path, std::unique_ptr<File> file, Layout layout)
    : path_(std::move(path)), file_(std::make_unique<JournaledFile>(std::move(file), Journal::Index)), layout_(std::move(layout)), cache_(*file_, path_),
      directory_(cache_, *file_, 0, kNameKey, true) {}

std::unique_ptr<CdxIndex> CdxIndex::create(const std::string& path, std::unique_ptr<File> made) {
    std::unique_ptr<File> file = made ? std::move(made) : fileSystem().open(path, true);
    if (!file) return nullptr;
    auto idx = std::unique_ptr<CdxIndex>(new CdxIndex(path, std::move(file), Layout()));
    idx->cache_.startAtZero();
    idx->cache_.reserve(1024);
    std::uint32_t stampPage = idx->cache_.reserve(kNodeSize);
    char page[kNodeSize] = {};
    std::memcpy(page, kStampMark, sizeof kStampMark);
    if (stampPage != kStampPage || !idx->file_->write(stampPage, page, sizeof page)) return nullptr;
    idx->hasStamp_ = true;
    idx->cache_.useFreeList(0xFFFFFFFFu, kFirstFreeStamped, 0xFFFFFFFFu);
    idx->directory_.initialise({});
    idx->flush();
    return idx;
}

bool CdxIndex::touch(const std::string& path) {
    auto file = fileSystem().open(path, false);
    unsigned char b[4];
    if (!file || file->read(8, b, 4) != 4) return false;
    put32(b, get32(b) + 1);
    return file->write(8, b, 4);
}

std::unique_ptr<CdxIndex> CdxIndex::open(const std::string& path, const Layout& layout, OpenStatus& status, Refusal* refusal) {
    status = OpenStatus::NotFound;
    auto file = fileSystem().open(path, false);
    if (!file) return nullptr;
    status = OpenStatus::Damaged;
    auto idx = std::unique_ptr<CdxIndex>(new CdxIndex(path, std::move(file), layout));
    try {
        if (!idx->readTags({}, refusal)) return nullptr;
        idx->readStamp();
        idx->readFreeList();
    } catch (const base::RuntimeError& e) {
        if (e.description() != "Indice danneggiato") throw;
        return nullptr;
    }
    status = OpenStatus::Ok;
    return idx;
}

bool CdxIndex::readTags(const std::vector<IndexTag>& before, Refusal* refusal) {
    // Read into a list of its own: tags_ stays whole when a read fails.
    std::vector<IndexTag> read;
    if (!directory_.loadRoot()) return false;
    auto entries = directory_.entries();
    if (entries.size() > static_cast<std::size_t>(kMaxTags)) return false;
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.second < b.second; });
    std::uint64_t fileSize = file_->size();
    std::string blank = blankRecord(layout_);
    std::vector<std::string> foreign;
    bool ok = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& [name, header] = entries[i];
        char h[1024];
        HeaderText ht;
        if (header % kNodeSize != 0 || header < 1024 || header + sizeof h > fileSize || (i && header == entries[i - 1].second) ||
            file_->read(header, h, sizeof h) != static_cast<long>(sizeof h) || !parseHeader(h, ht))
            return false;
        IndexTag t;
        t.name = base::Trim(name);
        t.expression = ht.text.key;
        t.condition = ht.text.condition;
        t.unique = ht.text.unique;
        t.descending = ht.text.descending;
        auto same = std::find_if(before.begin(), before.end(), [&](const IndexTag& b) {
            return b.name == t.name && b.tree->headerOffset() == header && b.expression == t.expression && b.condition == t.condition &&
                   b.unique == t.unique && b.descending == t.descending && b.tree->keyType().length == ht.keyLen;
        });
        bool kept = ht.known;
        if (same != before.end()) {
            // Unchanged: its compiled expressions serve again.
            t.key = same->key;
            t.forKey = same->forKey;
            t.tree = std::make_unique<CdxTag>(cache_, *file_, header, same->tree->keyType(), false);
        } else if (kept) {
            // Any failure of an expression read from the file (one this table
            // cannot evaluate, outside what keys may do, a wrong type, one that
            // would exhaust memory) means a tag this engine cannot keep.
            try {
                t.key = compileKey(t.expression, layout_);
                KeyType type = keyTypeOf(t.key, layout_);
                if (!t.condition.empty()) {
                    t.forKey = compileKey(t.condition, layout_);
                    if (!t.forKey(RecordView(layout_, blank)).isLogical()) kept = false;
                }
                if (type.length != ht.keyLen) kept = false;
                else t.tree = std::make_unique<CdxTag>(cache_, *file_, header, type, false);
            } catch (const std::exception&) {
                kept = false;
            }
        }
        if (!kept) {
            // Left out of the tags in use: the file can still be read by
            // the others, but never written here (see foreignTags).
            if (refusal) refusal->lost.push_back(t.name);
            foreign.push_back(t.name);
            continue;
        }
        if (refusal) refusal->tags.push_back(t.def());
        if (!t.tree->loadRoot()) ok = false;
        read.push_back(std::move(t));
    }
    if (ok) {
        tags_ = std::move(read);
        foreign_ = std::move(foreign);
    }
    return ok;
}

int CdxIndex::find(std::string_view name) const {
    std::string want = base::Upper(base::Trim(name));
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].name == want) return static_cast<int>(i);
    return -1;
}

IndexTag& CdxIndex::addTag(const TagDef& def, KeyFunction key, KeyFunction forKey, KeyType type, bool empty) {
    int old = find(def.name);
    if (old >= 0) removeTag(old);
    IndexTag t;
    t.name = base::Upper(base::Trim(def.name)).substr(0, 10);
    t.expression = def.key;
    t.condition = def.condition;
    t.unique = def.unique;
    t.descending = def.descending;
    t.key = std::move(key);
    t.forKey = std::move(forKey);
    std::uint32_t header = cache_.reserve(1024);
    t.tree = std::make_unique<CdxTag>(cache_, *file_, header, type, false);
    if (empty) t.tree->initialise({def.key, def.condition, def.unique, def.descending});
    directory_.insert(nameKey(t.name), header);
    tags_.push_back(std::move(t));
    return tags_.back();
}

void CdxIndex::removeTag(int i) {
    IndexTag& t = tags_[static_cast<std::size_t>(i)];
    directory_.remove(nameKey(t.name), t.tree->headerOffset());
    tags_.erase(tags_.begin() + i);
}

std::uint32_t CdxIndex::counters() const {
    std::uint32_t sum = directory_.counter();
    for (const auto& t : tags_) sum += t.tree->counter();
    return sum;
}

bool CdxIndex::unmoved() {
    // A look the mapping cannot give is a read; one that fails both ways
    // says "moved", so caches are never trusted on a look not made. Each
    // header's counter is looked at through a view kept from the last call,
    // taken again when it no longer holds or the header is another one.
    counterViews_.resize(tags_.size() + 1);
    auto same = [&](const CdxTag& t, std::pair<std::uint64_t, FileView>& v) {
        unsigned char b[4];
        std::uint64_t at = t.headerOffset() + 8;
        if (v.first != at || !v.second.copy(b, 4)) {
            v = {at, file_->view(at, 4)};
            if (!v.second.copy(b, 4) && file_->read(at, b, 4) != 4) return false;
        }
        return get32(b) == t.counter();
    };
    if (!same(directory_, counterViews_[0])) return false;
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (!same(*tags_[i].tree, counterViews_[i + 1])) return false;
    return true;
}

bool CdxIndex::countersMoved() {
    auto moved = [&](const CdxTag& t) {
        unsigned char b[4];
        return file_->read(t.headerOffset() + 8, b, 4) != 4 || get32(b) != t.counter();
    };
    if (moved(directory_)) return true;
    for (const auto& t : tags_)
        if (moved(*t.tree)) return true;
    return false;
}

void CdxIndex::readStamp() {
    unsigned char b[sizeof kStampMark + kStampBytes] = {};
    hasStamp_ = file_->read(kStampPage, b, sizeof b) == static_cast<long>(sizeof b) && std::memcmp(b, kStampMark, sizeof kStampMark) == 0;
    stamp_ = Stamp();
    if (!hasStamp_) return;
    const unsigned char* c = b + sizeof kStampMark;
    stamp_.counter = get32(c);
    stamp_.state = c[4] == 1 || c[4] == 2;
    if (!stamp_.state) return;
    std::memcpy(stamp_.date, c + 5, 3);
    stamp_.records = get32(c + 8);
    stamp_.counters = get32(c + 12);
    stamp_.tail = c[4] == 2;
    if (stamp_.tail) stamp_.digest = get32(c + 16);
    std::size_t n = std::min<std::size_t>(c[20] | (c[21] << 8), kUnderWay);
    for (std::size_t i = 0; i < n; ++i) stamp_.underWay.push_back(get32(c + 22 + 4 * i));
}

bool CdxIndex::damagedStamp(const Stamp& s) { return s.counter == kDamagedStamp; }

void CdxIndex::markDamaged() noexcept {
    try {
        Stamp s = stamp_;
        s.counter = kDamagedStamp;
        writeStamp(s);
    } catch (const base::RuntimeError&) {
        // The file cannot be written either: this process has dropped it.
    }
}

void CdxIndex::markDamaged(const std::string& path) noexcept {
    auto file = fileSystem().open(path, false);
    if (!file) return;
    char b[sizeof kStampMark];
    if (file->read(kStampPage, b, sizeof b) != static_cast<long>(sizeof b) || std::memcmp(b, kStampMark, sizeof b) != 0) return;
    unsigned char c[4];
    put32(c, kDamagedStamp);
    file->write(kStampOffset, c, sizeof c);
}

void CdxIndex::flush() {
    cache_.flush();
    bool any = false;
    for (auto& t : tags_) {
        any = any || t.tree->changed();
        t.tree->flushHeader();
    }
    if (any || directory_.changed()) {
        directory_.markChanged();
        directory_.flushHeader();
    }
}

void CdxIndex::readFreeList() {
    unsigned char b[4];
    std::uint32_t first = hasStamp_ ? kFirstFreeStamped : kFirstFree;
    if (file_->read(4, b, 4) != 4) return cache_.noFreeList();
    std::uint32_t head = get32(b);
    // -1 and 0 both end a list (writers differ); any other head must be a
    // page of the file.
    // Files of other programs end their lists with 0, this engine's with -1.
    std::uint32_t end = head == 0 || (!hasStamp_ && head != 0xFFFFFFFFu) ? 0 : 0xFFFFFFFFu;
    if (head == 0xFFFFFFFFu || head == 0 || (head % kNodeSize == 0 && head >= first && head < file_->size())) cache_.useFreeList(head, first, end);
    else cache_.noFreeList();
}

void CdxIndex::discard() {
    cache_.drop();
    // Another process may have grown the file.
    file_->forgetSize();
    readFreeList();
    for (auto& t : tags_) t.tree->discardHeader();
    directory_.discardHeader();
}

namespace {
// A stamp's bytes as the file keeps them after its mark; returns how many.
std::size_t stampBytes(const CdxIndex::Stamp& s, unsigned char (&b)[kStampBytes]) {
    std::memset(b, 0, sizeof b);
    put32(b, s.counter);
    if (s.state) {
        b[4] = s.tail ? 2 : 1;
        std::memcpy(b + 5, s.date, 3);
        put32(b + 8, s.records);
        put32(b + 12, s.counters);
        if (s.tail) put32(b + 16, s.digest);
    }
    std::size_t n = std::min(s.underWay.size(), CdxIndex::kUnderWay);
    b[20] = static_cast<unsigned char>(n & 0xFF);
    b[21] = static_cast<unsigned char>(n >> 8);
    for (std::size_t i = 0; i < n; ++i) put32(b + 22 + 4 * i, s.underWay[i]);
    return 22 + 4 * n;
}
} // namespace

void CdxIndex::found(Journal& j) const {
    auto counter = [&](const CdxTag& t) {
        unsigned char b[4];
        put32(b, t.counter());
        j.found(Journal::Index, t.headerOffset() + 8, b, sizeof b);
    };
    counter(directory_);
    for (const auto& t : tags_) counter(*t.tree);
    if (!hasStamp_) return;
    unsigned char b[kStampBytes];
    j.found(Journal::Index, kStampOffset, b, stampBytes(stamp_, b));
}

void CdxIndex::writeStamp(const Stamp& s) {
    if (!hasStamp_) return;
    unsigned char b[kStampBytes];
    // The stamp page is always there, so it can be stored into.
    std::size_t len = stampBytes(s, b);
    if (!file_->store(kStampOffset, b, len) && !file_->write(kStampOffset, b, len)) throw base::RuntimeError("Errore di scrittura", path_);
    stamp_ = s;
}

bool CdxIndex::reload() {
    cache_.drop();
    auto signature = [](const IndexTag& t) {
        return t.name + '\n' + t.expression + '\n' + t.condition + (t.unique ? "\nU" : "\n") + (t.descending ? "D" : "") + '\n' +
               std::to_string(t.tree->headerOffset());
    };
    std::vector<std::string> was;
    for (const auto& t : tags_) was.push_back(signature(t));
    if (!readTags(tags_, nullptr)) throw base::RuntimeError("Indice danneggiato", path_);
    readFreeList();
    if (was.size() != tags_.size()) return true;
    for (std::size_t i = 0; i < was.size(); ++i)
        if (was[i] != signature(tags_[i])) return true;
    return false;
}

} // namespace table
