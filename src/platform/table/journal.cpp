#include "platform/table/journal.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "platform/base/error.hpp"

namespace table {
namespace {

// The mark of a journal this engine writes; the earlier release's (its
// entries summed in one chain) is still put back after an upgrade.
constexpr char kMark[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '2'};
constexpr char kChainMark[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr std::size_t kHeader = 24;  // mark, counter, the write's own number, sum
constexpr std::size_t kEntry = 32;   // the write's number, target, length, offset, sum, pad
// The journal's file is made this long at once, so its pages are stored into
// through the mapping (a longer write goes on with write()).
constexpr std::uint64_t kFirstSize = 64 * 1024;

// Numbers are kept low byte first, whatever their width (on a processor
// that keeps them so, a copy).
template <class T> void put(char* p, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof(T); ++i, v >>= 8) p[i] = static_cast<char>(v & 0xFF);
    }
}
template <class T> T get(const char* p) {
    T v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<T>((v << 8) | static_cast<unsigned char>(p[i]));
    }
    return v;
}
void put32(char* p, std::uint32_t v) { put(p, v); }
void put64(char* p, std::uint64_t v) { put(p, v); }
std::uint32_t get32(const char* p) { return get<std::uint32_t>(p); }
std::uint64_t get64(const char* p) { return get<std::uint64_t>(p); }

// A check sum of bytes, eight at a time: a running value h that takes each
// word in turn, then the bytes short of a word, then its own high half.
constexpr std::uint64_t kSumPrime = 0x100000001B3ull;
std::uint64_t sumStart(std::uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ull; }
std::uint64_t sumWord(std::uint64_t h, const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kSumPrime;
    return h ^ (h >> 29);
}
// The sum of p[0, n) from h, the running value of its first i bytes.
std::uint32_t sumEnd(std::uint64_t h, const char* p, std::size_t i, std::size_t n) {
    for (; i + 8 <= n; i += 8) h = sumWord(h, p + i);
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kSumPrime;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}
std::uint32_t sum(const char* p, std::size_t n, std::uint64_t seed) { return sumEnd(sumStart(seed), p, 0, n); }

// An entry's sum in the earlier release's journal: its head, then its bytes,
// in one chain.
std::uint32_t chainEntrySum(const char* head, const char* bytes, std::uint32_t n) {
    return sum(bytes, n, sum(head, 24, 0x51));
}

// An entry's sum: its head in one chain, then its bytes in four chains side
// by side (word i goes to chain i mod 4, the bytes short of four words to the
// first), folded into one. Four chains keep the processor busy while each
// waits on its last multiplication: a page sums in a quarter of the time.
std::uint32_t entrySum(const char* head, const char* bytes, std::uint32_t n) {
    std::uint64_t seed = sum(head, 24, 0x51);
    std::uint64_t h[4] = {sumStart(seed), sumStart(seed + 1), sumStart(seed + 2), sumStart(seed + 3)};
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        h[0] = sumWord(h[0], bytes + i);
        h[1] = sumWord(h[1], bytes + i + 8);
        h[2] = sumWord(h[2], bytes + i + 16);
        h[3] = sumWord(h[3], bytes + i + 24);
    }
    std::uint64_t f = h[0];
    for (int j = 1; j < 4; ++j) {
        char w[8];
        std::memcpy(w, &h[j], 8);
        f = sumWord(f, w);
    }
    return sumEnd(f, bytes, i, n);
}

// Fills in the sum of each entry (of the whole entries at `at` in out).
void sumEntries(char* out, const std::vector<std::size_t>& at) {
    for (std::size_t a : at) {
        char* e = out + a;
        put32(e + 24, entrySum(e, e + kEntry, get32(e + 12)));
    }
}
} // namespace

void ReadPages::hold(bool on) {
    on_ = on;
    next_ = used_ = 0;
    if (on && !bytes_) bytes_ = std::make_unique<char[]>(kSlots * Journal::kPage);
}

void ReadPages::keep(std::uint64_t offset, const char* bytes, std::size_t n) {
    for (std::uint64_t at = (offset + Journal::kPage - 1) / Journal::kPage * Journal::kPage; at + Journal::kPage <= offset + n; at += Journal::kPage) {
        std::size_t slot = kSlots;
        for (std::size_t i = 0; i < used_; ++i)
            if (at_[i] == at) slot = i;
        if (slot == kSlots) {
            slot = next_;
            next_ = (next_ + 1) % kSlots;
            used_ = std::max(used_, slot + 1);
        }
        at_[slot] = at;
        std::memcpy(bytes_.get() + slot * Journal::kPage, bytes + (at - offset), Journal::kPage);
    }
}

bool ReadPages::copy(std::uint64_t at, char* out) const {
    for (std::size_t i = 0; i < used_; ++i)
        if (at_[i] == at) {
            std::memcpy(out, bytes_.get() + i * Journal::kPage, Journal::kPage);
            return true;
        }
    return false;
}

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
    if (!file_) return false;
    size_ = file_->size();
    if (size_ < kFirstSize && file_->truncate(kFirstSize)) size_ = kFirstSize;
    return true;
}

void Journal::begin(std::uint32_t counter) {
    state_ = State::Active;
    counter_ = counter;
    // A number of this write alone: a write rolled back leaves its entries,
    // and the next one has the same counter.
    static std::uint64_t next = (std::uint64_t{std::random_device{}()} << 32) ^ static_cast<std::uint64_t>(::getpid());
    number_ = ++next * 0x9E3779B97F4A7C15ull;
    started_ = false;
    end_ = kHeader;
    length_[0] = length_[1] = ~std::uint64_t{0};
    kept_[0].clear();
    kept_[1].clear();
}

void Journal::drop() noexcept {
    if (state_ == State::Active && started_ && file_) {
        char zero[kHeader] = {};
        if (!file_->store(0, zero, sizeof zero)) file_->write(0, zero, sizeof zero);
    }
    if (state_ == State::Active) state_ = State::Off;
}

void Journal::Bytes::grow(std::size_t n) {
    std::size_t room = std::max(n, 2 * room_);
    std::unique_ptr<char[]> b(new char[room]);
    if (size_) std::memcpy(b.get(), bytes_.get(), size_);
    bytes_ = std::move(b);
    room_ = room;
}

void Journal::put(std::uint64_t at, const char* bytes, std::size_t n) {
    if (at + n <= size_ && file_->store(at, bytes, n)) return;
    if (!file_->write(at, bytes, n)) writeFailed(path_);
    size_ = std::max<std::uint64_t>(size_, at + n);
}

void Journal::before(Target target, File& file, const std::uint64_t* offsets, std::size_t count, std::size_t n, const ReadPages* copies) {
    if (!n || state_ != State::Active) return;
    int t = static_cast<int>(target);
    out_.clear();
    entries_.clear();
    if (!started_) {
        out_.resize(kHeader);
        std::memcpy(out_.data(), kMark, 8);
        put32(out_.data() + 8, counter_);
        put64(out_.data() + 12, number_);
        put32(out_.data() + 20, sum(out_.data(), 20, 0x4A));
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (std::uint64_t p = offsets[i] / kPage, last = (offsets[i] + n - 1) / kPage; p <= last; ++p) {
            std::uint64_t at = p * kPage;
            if (kept_[t].has(p)) continue;
            std::size_t h = out_.size();
            // A page read whole since every other writer was held off, and
            // not written since, is in the file as read: no read again.
            out_.resize(h + kEntry + kPage);
            std::uint32_t len = kPage;
            char* bytes = out_.data() + h + kEntry;
            bool copied = copies && copies->copy(at, bytes);
            if (!copied) {
                // A look through the mapping must stay inside the file: a
                // length not given is asked for once.
                if (length_[t] == ~std::uint64_t{0}) length_[t] = file.size();
                if (at >= length_[t]) {
                    out_.resize(h);
                    continue;
                }
                len = static_cast<std::uint32_t>(std::min<std::uint64_t>(kPage, length_[t] - at));
                out_.resize(h + kEntry + len);
                bytes = out_.data() + h + kEntry;
            }
            kept_[t].add(p);
            // A look through the mapping costs nothing for a page about to
            // be stored into; with no mapping, the file cut or a page the
            // mapping does not hold, a read.
            if (!copied && !file.load(at, bytes, len)) {
                long got = file.read(at, bytes, len);
                if (got < 0) throw base::RuntimeError("Errore di lettura", path_);
                len = static_cast<std::uint32_t>(got);
                out_.resize(h + kEntry + len);
                if (!len) {
                    out_.resize(h);
                    continue;
                }
                bytes = out_.data() + h + kEntry;
            }
            char* e = out_.data() + h;
            put64(e, number_);
            put32(e + 8, static_cast<std::uint32_t>(t));
            put32(e + 12, len);
            put64(e + 16, at);
            put32(e + 28, 0);
            entries_.push_back(h);
        }
    }
    sumEntries(out_.data(), entries_);
    if (out_.size() <= (started_ ? 0 : kHeader)) return;
    // A write that changes more than this (an exclusive session rewriting
    // much of a large table) goes on without: cut short, its index is rebuilt.
    if (end_ + out_.size() > kMost) {
        drop();
        return;
    }
    // A folder that takes no new file: the writes go on without a journal.
    if (!openFile()) {
        state_ = State::Off;
        return;
    }
    std::uint64_t at = started_ ? end_ : 0;
    put(at, out_.data(), out_.size());
    end_ = at + out_.size();
    started_ = true;
}

bool Journal::rollBack(const std::string& journalPath, std::uint32_t counter, File& table, File* index, const std::string& indexPath) {
    if (!(counter & 1)) return false;
    auto file = fileSystem().open(journalPath, false);
    if (!file) return false;
    char head[kHeader];
    if (file->read(0, head, kHeader) != static_cast<long>(kHeader) || (std::memcmp(head, kMark, 8) != 0 && std::memcmp(head, kChainMark, 8) != 0) ||
        get32(head + 8) != counter || get32(head + 20) != sum(head, 20, 0x4A))
        return false;
    auto entryOk = std::memcmp(head, kMark, 8) == 0 ? entrySum : chainEntrySum;
    const std::uint64_t number = get64(head + 12);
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
        std::uint32_t len = get32(e + 12);
        int target = static_cast<int>(get32(e + 8));
        if (get64(e) != number || target > 1 || len == 0 || len > kPage || at + kEntry + len > all.size() ||
            get32(e + 24) != entryOk(e, e + kEntry, len))
            break;
        pages.push_back({target, get64(e + 16), e + kEntry, len});
        at += kEntry + len;
    }
    // A journal of another table of that name (one put back from a copy since,
    // whose counter happens to be the same) is no part of this one: the
    // table's fields, after its header's first 32 bytes, must be those the
    // journal kept.
    for (const Page& p : pages) {
        if (p.target != Table || p.at != 0 || p.len <= 32) continue;
        // (The header's length, bytes 8 and 9, ends the fields; records
        // after them in the page may be the write's.)
        std::uint32_t fields = std::min<std::uint32_t>(p.len, static_cast<unsigned char>(p.bytes[8]) | (static_cast<unsigned char>(p.bytes[9]) << 8));
        std::string now(fields, '\0');
        if (fields > 32 && (table.read(0, now.data(), fields) != static_cast<long>(fields) || std::memcmp(now.data() + 32, p.bytes + 32, fields - 32) != 0))
            return false;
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
