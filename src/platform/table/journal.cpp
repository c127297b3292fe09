#include "platform/table/journal.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/base/error.hpp"

namespace table {
namespace {

constexpr char kMark[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr std::size_t kHeader = 16;  // mark, counter, sum
constexpr std::size_t kEntry = 24;   // counter, target, length, offset, sum (and pad)

// Numbers are kept low byte first, whatever their width.
template <class T> void put(char* p, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i, v >>= 8) p[i] = static_cast<char>(v & 0xFF);
}
template <class T> T get(const char* p) {
    T v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<T>((v << 8) | static_cast<unsigned char>(p[i]));
    return v;
}
void put32(char* p, std::uint32_t v) { put(p, v); }
void put64(char* p, std::uint64_t v) { put(p, v); }
std::uint32_t get32(const char* p) { return get<std::uint32_t>(p); }
std::uint64_t get64(const char* p) { return get<std::uint64_t>(p); }

// A check sum of bytes, eight at a time.
std::uint32_t sum(const char* p, std::size_t n, std::uint64_t seed) {
    std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

std::uint32_t entrySum(const char* head, const char* bytes, std::uint32_t n) {
    return sum(bytes, n, sum(head, 20, 0x51));
}

} // namespace

std::string Journal::pathFor(const std::string& indexPath) {
    std::filesystem::path p(indexPath);
    std::string ext = p.extension().string();
    bool lower = !ext.empty() && ext.size() > 1 && std::islower(static_cast<unsigned char>(ext[1]));
    return p.replace_extension(lower ? ".jnl" : ".JNL").string();
}

bool Journal::openFile() {
    if (file_) return true;
    // One journal for every process: the one there is written over, never
    // replaced, since another process may hold it open.
    file_ = fileSystem().open(path_, false);
    if (!file_) file_ = fileSystem().open(path_, true);
    return file_ != nullptr;
}

void Journal::begin(std::uint32_t counter) {
    state_ = State::Active;
    counter_ = counter;
    started_ = false;
    end_ = kHeader;
    lengthKnown_[0] = lengthKnown_[1] = false;
    kept_[0].clear();
    kept_[1].clear();
}

void Journal::drop() noexcept {
    if (state_ == State::Active && started_ && file_) {
        char zero[kHeader] = {};
        file_->write(0, zero, sizeof zero);
    }
    if (state_ == State::Active) state_ = State::Off;
}

void Journal::before(Target target, File& file, std::uint64_t offset, std::size_t n) {
    if (!n) return;
    int t = static_cast<int>(target);
    out_.clear();
    auto entryHead = [&](std::uint64_t at, std::uint32_t len) {
        std::size_t h = out_.size();
        out_.resize(h + kEntry);
        char* e = out_.data() + h;
        put32(e, counter_);
        put32(e + 4, static_cast<std::uint32_t>(t));
        put32(e + 8, len);
        put64(e + 12, at);
        return h;
    };
    if (!started_) {
        out_.resize(kHeader);
        std::memcpy(out_.data(), kMark, 8);
        put32(out_.data() + 8, counter_);
        put32(out_.data() + 12, sum(out_.data(), 12, 0x4A));
    }
    if (!lengthKnown_[t]) {
        length_[t] = file.size();
        lengthKnown_[t] = true;
        // The index's length goes in as an entry of no bytes.
        if (target == Index) {
            std::size_t h = entryHead(length_[t], 0);
            put32(out_.data() + h + 20, entrySum(out_.data() + h, nullptr, 0));
        }
    }
    std::uint64_t first = offset / kPage, last = (offset + n - 1) / kPage;
    for (std::uint64_t p = first; p <= last; ++p) {
        std::uint64_t at = p * kPage;
        if (at >= length_[t] || !kept_[t].insert(p).second) continue;
        std::uint32_t len = static_cast<std::uint32_t>(std::min<std::uint64_t>(kPage, length_[t] - at));
        std::size_t h = entryHead(at, len);
        out_.resize(h + kEntry + len);
        char* bytes = out_.data() + h + kEntry;
        if (!file.load(at, bytes, len)) {
            long got = file.read(at, bytes, len);
            if (got < 0) throw base::RuntimeError("Errore di lettura", path_);
            // Cut by another program meanwhile: what is there is kept.
            if (static_cast<std::uint32_t>(got) < len) {
                len = static_cast<std::uint32_t>(got);
                put32(out_.data() + h + 8, len);
                out_.resize(h + kEntry + len);
                bytes = out_.data() + h + kEntry;
            }
        }
        put32(out_.data() + h + 20, entrySum(out_.data() + h, bytes, len));
    }
    if (out_.empty()) return;
    // A write that changes more than this (an exclusive session rewriting
    // much of a large table) goes on without: cut short, its index is rebuilt.
    if (end_ + out_.size() > kMost) {
        drop();
        return;
    }
    if (!openFile()) writeFailed(path_);
    std::uint64_t at = started_ ? end_ : 0;
    if (!file_->write(at, out_.data(), out_.size())) writeFailed(path_);
    end_ = at + out_.size();
    started_ = true;
}

bool Journal::rollBack(const std::string& journalPath, std::uint32_t counter, File& table, File* index, const std::string& indexPath) {
    if (!(counter & 1)) return false;
    auto file = fileSystem().open(journalPath, false);
    if (!file) return false;
    char head[kHeader];
    if (file->read(0, head, kHeader) != static_cast<long>(kHeader) || std::memcmp(head, kMark, 8) != 0 || get32(head + 8) != counter ||
        get32(head + 12) != sum(head, 12, 0x4A))
        return false;
    // The whole journal is small: read at once.
    std::uint64_t size = file->size();
    std::string all(static_cast<std::size_t>(size), '\0');
    long got = file->read(0, all.data(), all.size());
    if (got < 0) throw base::RuntimeError("Errore di lettura", journalPath);
    all.resize(static_cast<std::size_t>(got));
    struct Page {
        int target;
        std::uint64_t at;
        const char* bytes;
        std::uint32_t len;
    };
    std::vector<Page> pages;
    // Entries stop at the first that is not whole or belongs to another write
    // (an earlier, longer one left its entries behind).
    for (std::size_t at = kHeader; at + kEntry <= all.size();) {
        const char* e = all.data() + at;
        std::uint32_t len = get32(e + 8);
        int target = static_cast<int>(get32(e + 4));
        if (get32(e) != counter || target > 1 || len > kPage || at + kEntry + len > all.size() ||
            get32(e + 20) != entrySum(e, e + kEntry, len))
            break;
        // (An entry of no bytes gives the index's length then: the pages
        // past it are no part of the index put back, and stay unused.)
        if (len) pages.push_back({target, get64(e + 12), e + kEntry, len});
        at += kEntry + len;
    }
    std::unique_ptr<File> opened;
    if (!index && std::any_of(pages.begin(), pages.end(), [](const Page& p) { return p.target == Index; })) {
        opened = fileSystem().open(indexPath, false);
        index = opened.get();
        if (!index) throw base::RuntimeError("Errore di scrittura", indexPath);
    }
    // The index first, then the table, its header (page 0) last of all: until
    // that page is back the counter still names this journal.
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) {
        auto rank = [](const Page& p) { return p.target == Index ? 0 : p.at == 0 ? 2 : 1; };
        return rank(a) < rank(b);
    });
    for (const Page& p : pages) {
        File& f = p.target == Index ? *index : table;
        if (!f.write(p.at, p.bytes, p.len)) writeFailed(p.target == Index ? indexPath : journalPath);
    }
    return true;
}

} // namespace table
