#include "platform/table/cdx_index.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"

namespace table {
namespace {

constexpr KeyType kNameKey{'C', 10};
constexpr unsigned kTagOptions = 0x60;        // compact, compound
constexpr unsigned kDirectoryOptions = 0xE0;  // compact, compound, structure
constexpr std::uint64_t kStampOffset = 16;

std::string nameKey(std::string_view name) { return base::Padr(base::Upper(base::Trim(name)), 10); }

} // namespace

CdxIndex::CdxIndex(std::string path, std::unique_ptr<File> file)
    : path_(std::move(path)), file_(std::move(file)), cache_(*file_, path_), directory_(cache_, *file_, 0, kNameKey, kDirectoryOptions) {}

std::unique_ptr<CdxIndex> CdxIndex::create(const std::string& path) {
    auto file = fileSystem().open(path, true);
    if (!file) return nullptr;
    auto idx = std::unique_ptr<CdxIndex>(new CdxIndex(path, std::move(file)));
    idx->cache_.reserve(1024);
    idx->directory_.initialise("");
    idx->cache_.flush();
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
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.second < b.second; });
        for (auto& [name, header] : entries) {
            char h[1024];
            if (header % kNodeSize != 0 || idx->file_->read(header, h, sizeof h) != static_cast<long>(sizeof h)) return nullptr;
            int keyLen = static_cast<unsigned char>(h[12]) | (static_cast<unsigned char>(h[13]) << 8);
            IndexTag t;
            t.name = base::Trim(name);
            t.expression.assign(h + 512, strnlen(h + 512, 500));
            t.key = compileKey(t.expression, layout);
            KeyType type = keyTypeOf(t.key, layout);
            if (type.length != keyLen) return nullptr;
            t.tree = std::make_unique<CdxTag>(idx->cache_, *idx->file_, header, type, kTagOptions);
            if (!t.tree->loadRoot()) return nullptr;
            idx->tags_.push_back(std::move(t));
        }
        idx->readStamp();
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
    unsigned char b[4] = {};
    file_->read(kStampOffset, b, 4);
    stamp_ = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void CdxIndex::writeStamp(std::uint32_t counter) {
    char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((counter >> (8 * i)) & 0xFF);
    // The directory header is always there, so its page can be stored into.
    if (volatile unsigned char* v = file_->view(kStampOffset + 4)) {
        std::atomic_thread_fence(std::memory_order_release);
        for (int i = 0; i < 4; ++i) v[kStampOffset + i] = static_cast<unsigned char>(b[i]);
    } else if (!file_->write(kStampOffset, b, 4)) {
        throw base::RuntimeError("Errore di scrittura", path_);
    }
    stamp_ = counter;
}

void CdxIndex::reload() {
    cache_.drop();
    for (auto& t : tags_)
        if (!t.tree->loadRoot()) throw base::RuntimeError("Indice danneggiato", path_);
}

} // namespace table
