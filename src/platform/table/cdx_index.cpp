#include "platform/table/cdx_index.hpp"

#include <algorithm>
#include <cstring>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"

namespace table {
namespace {

constexpr KeyType kNameKey{'C', 10};
constexpr unsigned kTagOptions = 0x60;        // compact, compound
constexpr unsigned kDirectoryOptions = 0xE0;  // compact, compound, structure
// The page of the table counter: a mark, then the counter.
constexpr std::uint64_t kStampPage = 1024;
constexpr char kStampMark[8] = {'Q', 'V', 'S', 'T', 'A', 'M', 'P', '1'};
constexpr std::uint64_t kStampOffset = kStampPage + sizeof kStampMark;
constexpr std::uint32_t kDamagedStamp = 0xFFFFFFFFu;
constexpr int kMaxTags = 256;

unsigned get16(const char* p) { return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8); }

std::string nameKey(std::string_view name) { return base::Padr(base::Upper(base::Trim(name)), 10); }

} // namespace

CdxIndex::CdxIndex(std::string path, std::unique_ptr<File> file)
    : path_(std::move(path)), file_(std::move(file)), cache_(*file_, path_), directory_(cache_, *file_, 0, kNameKey, kDirectoryOptions) {}

std::unique_ptr<CdxIndex> CdxIndex::create(const std::string& path) {
    auto file = fileSystem().open(path, true);
    if (!file) return nullptr;
    auto idx = std::unique_ptr<CdxIndex>(new CdxIndex(path, std::move(file)));
    idx->cache_.reserve(1024);
    std::uint32_t stampPage = idx->cache_.reserve(kNodeSize);
    char page[kNodeSize] = {};
    std::memcpy(page, kStampMark, sizeof kStampMark);
    if (stampPage != kStampPage || !idx->file_->write(stampPage, page, sizeof page)) return nullptr;
    idx->hasStamp_ = true;
    idx->cache_.useFreeList(0xFFFFFFFFu);
    idx->directory_.initialise("");
    idx->flush();
    return idx;
}

std::unique_ptr<CdxIndex> CdxIndex::open(const std::string& path, const Layout& layout, OpenStatus& status) {
    status = OpenStatus::NotFound;
    auto file = fileSystem().open(path, false);
    if (!file) return nullptr;
    status = OpenStatus::Damaged;
    auto idx = std::unique_ptr<CdxIndex>(new CdxIndex(path, std::move(file)));
    try {
        if (!idx->directory_.loadRoot()) return nullptr;
        auto entries = idx->directory_.entries();
        if (entries.size() > kMaxTags) return nullptr;
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.second < b.second; });
        std::uint64_t fileSize = idx->file_->size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto& [name, header] = entries[i];
            char h[1024];
            if (header % kNodeSize != 0 || header < 1024 || header + sizeof h > fileSize || (i && header == entries[i - 1].second) ||
                idx->file_->read(header, h, sizeof h) != static_cast<long>(sizeof h))
                return nullptr;
            int keyLen = static_cast<int>(get16(h + 12));
            unsigned options = static_cast<unsigned char>(h[14]);
            unsigned forPos = get16(h + 504), forLen = get16(h + 506), keyPos = get16(h + 508), keyLenPool = get16(h + 510);
            if (keyLen < 1 || keyLen > kMaxKeyLen || keyPos >= 512 || keyLenPool > 512 - keyPos) return nullptr;
            // Only ascending, non-unique tags without a condition are kept here.
            bool condition = (options & 0x08) || (forPos < 512 && forLen > 0 && forLen <= 512 - forPos && h[512 + forPos] != '\0');
            if (get16(h + 502) != 0 || (options & 0x01) || condition) return nullptr;
            IndexTag t;
            t.name = base::Trim(name);
            t.expression.assign(h + 512 + keyPos, strnlen(h + 512 + keyPos, keyLenPool));
            try {
                t.key = compileKey(t.expression, layout);
                KeyType type = keyTypeOf(t.key, layout);
                if (type.length != keyLen) return nullptr;
                t.tree = std::make_unique<CdxTag>(idx->cache_, *idx->file_, header, type, kTagOptions);
            } catch (const base::RuntimeError&) {
                // A key this table cannot evaluate, or outside what keys may do.
                return nullptr;
            }
            if (!t.tree->loadRoot()) return nullptr;
            idx->tags_.push_back(std::move(t));
        }
        idx->readStamp();
        if (!idx->readFreeList()) return nullptr;
    } catch (const base::RuntimeError& e) {
        if (e.description() != "Indice danneggiato") throw;
        return nullptr;
    }
    status = OpenStatus::Ok;
    return idx;
}

int CdxIndex::find(std::string_view name) const {
    std::string want = base::Upper(base::Trim(name));
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].name == want) return static_cast<int>(i);
    return -1;
}

IndexTag& CdxIndex::addTag(const std::string& name, const std::string& expression, KeyFunction key, KeyType type, bool empty) {
    int old = find(name);
    if (old >= 0) removeTag(old);
    IndexTag t;
    t.name = base::Upper(base::Trim(name)).substr(0, 10);
    t.expression = expression;
    t.key = std::move(key);
    std::uint32_t header = cache_.reserve(1024);
    t.tree = std::make_unique<CdxTag>(cache_, *file_, header, type, kTagOptions);
    if (empty) t.tree->initialise(expression);
    directory_.insert(nameKey(t.name), header);
    tags_.push_back(std::move(t));
    return tags_.back();
}

void CdxIndex::removeTag(int i) {
    IndexTag& t = tags_[static_cast<std::size_t>(i)];
    directory_.remove(nameKey(t.name), t.tree->headerOffset());
    tags_.erase(tags_.begin() + i);
}

void CdxIndex::readStamp() {
    unsigned char b[sizeof kStampMark + 4] = {};
    hasStamp_ = file_->read(kStampPage, b, sizeof b) == static_cast<long>(sizeof b) && std::memcmp(b, kStampMark, sizeof kStampMark) == 0;
    const unsigned char* c = b + sizeof kStampMark;
    stamp_ = hasStamp_ ? c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<std::uint32_t>(c[3]) << 24) : 0;
}

void CdxIndex::markDamaged() noexcept {
    try {
        writeStamp(kDamagedStamp);
    } catch (const base::RuntimeError&) {
        // The file cannot be written either: this process has dropped it.
    }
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

bool CdxIndex::readFreeList() {
    if (!hasStamp_) return true;
    unsigned char b[4];
    if (file_->read(4, b, 4) != 4) return false;
    std::uint32_t head = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    if (head != 0xFFFFFFFFu && (head % kNodeSize != 0 || head < kStampPage + kNodeSize || head >= file_->size())) return false;
    cache_.useFreeList(head);
    return true;
}

void CdxIndex::discard() {
    cache_.drop();
    // A list that can no longer be read is not used; the next check of a
    // page finds what is wrong.
    if (!readFreeList()) cache_.useFreeList(0xFFFFFFFFu);
    for (auto& t : tags_) t.tree->discardHeader();
    directory_.discardHeader();
}

void CdxIndex::writeStamp(std::uint32_t counter) {
    if (!hasStamp_) return;
    char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((counter >> (8 * i)) & 0xFF);
    // The directory header is always there, so its page can be stored into.
    if (!file_->store(kStampOffset, b, 4) && !file_->write(kStampOffset, b, 4)) throw base::RuntimeError("Errore di scrittura", path_);
    stamp_ = counter;
}

void CdxIndex::reload() {
    cache_.drop();
    if (!directory_.loadRoot() || !readFreeList()) throw base::RuntimeError("Indice danneggiato", path_);
    for (auto& t : tags_)
        if (!t.tree->loadRoot()) throw base::RuntimeError("Indice danneggiato", path_);
}

} // namespace table
