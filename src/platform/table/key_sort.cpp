#include "platform/table/key_sort.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

#include "platform/base/error.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_folder.hpp"

namespace table {
namespace {

std::uint64_t bigEndian(const unsigned char* k, std::size_t from, std::size_t len) {
    if (from + 8 <= len) {
        std::uint64_t h;
        std::memcpy(&h, k + from, 8);
        if constexpr (std::endian::native == std::endian::little) h = __builtin_bswap64(h);
        return h;
    }
    if (from >= len) return 0;
    // The key's last bytes, zeros after them: the word that ends with the
    // key, moved up (no bytes gathered one by one, nor read past the key).
    if (len >= 8) {
        std::uint64_t h;
        std::memcpy(&h, k + len - 8, 8);
        if constexpr (std::endian::native == std::endian::little) h = __builtin_bswap64(h);
        return h << (8 * (from + 8 - len));
    }
    // A key shorter than a word: its bytes lead it.
    std::uint64_t h = 0;
    if (from < len) std::memcpy(&h, k + from, len - from);
    if constexpr (std::endian::native == std::endian::little) h = __builtin_bswap64(h);
    return h;
}

// The cores this process may run on (a process pinned to some cores would
// only share them out among more threads), at least one.
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

constexpr std::size_t kShortKey = 12;
constexpr std::size_t kWholeKey = 16;

} // namespace

// A key's first sixteen bytes as two numbers, and its record.
struct SortItem {
    std::uint64_t hi, lo;
    std::uint32_t rec;
    static SortItem of(const unsigned char* k, std::size_t len, std::uint32_t rec) { return {bigEndian(k, 0, len), bigEndian(k, 8, len), rec}; }
    unsigned byteAt(std::size_t depth) const {
        return static_cast<unsigned>(depth < 8 ? (hi >> (56 - 8 * depth)) & 0xFF : (lo >> (56 - 8 * (depth - 8))) & 0xFF);
    }
    void bytes(unsigned char* to, std::size_t len) const {
        std::uint64_t words[2] = {hi, lo};
        if constexpr (std::endian::native == std::endian::little) {
            words[0] = __builtin_bswap64(words[0]);
            words[1] = __builtin_bswap64(words[1]);
        }
        std::memcpy(to, words, std::min(len, kWholeKey));
    }
};
// Keys of up to twelve bytes in two thirds of the room: the sort moves less.
struct ShortSortItem {
    std::uint64_t hi;
    std::uint32_t lo, rec;
    static ShortSortItem of(const unsigned char* k, std::size_t len, std::uint32_t rec) {
        return {bigEndian(k, 0, len), static_cast<std::uint32_t>(bigEndian(k, 8, len) >> 32), rec};
    }
    unsigned byteAt(std::size_t depth) const {
        return static_cast<unsigned>(depth < 8 ? (hi >> (56 - 8 * depth)) & 0xFF : (lo >> (24 - 8 * (depth - 8))) & 0xFF);
    }
    void bytes(unsigned char* to, std::size_t len) const {
        std::uint64_t h = hi;
        std::uint32_t l = lo;
        if constexpr (std::endian::native == std::endian::little) {
            h = __builtin_bswap64(h);
            l = __builtin_bswap32(l);
        }
        unsigned char b[12];
        std::memcpy(b, &h, 8);
        std::memcpy(b + 8, &l, 4);
        std::memcpy(to, b, std::min(len, kShortKey));
    }
};

namespace {

// A function object, not a function pointer, so that the sort inlines it.
struct Before {
    template <class T> bool operator()(const T& x, const T& y) const {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        return x.rec < y.rec;
    }
};

// Sorts n items into key order, equal keys by record. Keys longer than
// sixteen bytes compare the rest from `longKeys` on ties (the key of item
// record r at (r - 1) * len); shorter ones are whole in their items.
template <class T> void sortItems(T* items, std::size_t n, std::size_t len, const char* longKeys) {
    auto longBefore = [&](const T& x, const T& y) {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        int c = std::memcmp(longKeys + (x.rec - 1) * len + kWholeKey, longKeys + (y.rec - 1) * len + kWholeKey, len - kWholeKey);
        return c ? c < 0 : x.rec < y.rec;
    };
    auto sortRun = [&](T* first, T* last) {
        if (len <= kWholeKey) std::sort(first, last, Before{});
        else std::sort(first, last, longBefore);
    };
    const std::size_t depthLimit = std::min(kWholeKey, len);
    // Splits [first, first + m) in place on the first byte from `depth` on
    // where its keys differ, each item swapped straight into its part, so
    // the sort takes no room beside the items. Returns the depth split on,
    // the lowest and highest byte found there in lo and hi and the parts'
    // bounds in sub (those of bytes lo to hi only), or depthLimit when every
    // key is alike that far.
    auto partition = [&](T* first, std::size_t m, std::size_t depth, std::uint32_t (&sub)[257], unsigned& lo, unsigned& hi) {
        for (; depth < depthLimit; ++depth) {
            std::memset(sub, 0, sizeof sub);
            for (std::size_t i = 0; i < m; ++i) ++sub[first[i].byteAt(depth) + 1];
            // Only the bytes the keys hold are gone through: keys of letters
            // and digits use a few dozen of the 256.
            for (lo = 0; !sub[lo + 1]; ++lo) {}
            for (hi = 255; !sub[hi + 1]; --hi) {}
            // One byte for all: the next one decides.
            if (lo != hi) break;
        }
        if (depth == depthLimit) return depth;
        for (unsigned i = lo + 1; i <= hi + 1; ++i) sub[i] += sub[i - 1];
        std::uint32_t at[256];
        std::copy(sub + lo, sub + hi + 1, at + lo);
        for (unsigned b = lo; b <= hi; ++b) {
            while (at[b] < sub[b + 1]) {
                T item = first[at[b]];
                for (unsigned d = item.byteAt(depth); d != b; d = item.byteAt(depth)) std::swap(item, first[at[d]++]);
                first[at[b]++] = item;
            }
        }
        return depth;
    };
    // A large part (keys of few distinct leading characters, such as codes
    // of digits, or a common prefix) is split on its next byte, again and
    // again while it stays large; a small one is sorted whole.
    auto split = [&](auto& self, T* first, std::size_t m, std::size_t depth) -> void {
        if (m > 64 && depth < depthLimit) {
            std::uint32_t sub[257];
            unsigned lo, hi;
            depth = partition(first, m, depth, sub, lo, hi);
            if (depth < depthLimit) {
                for (unsigned i = lo; i <= hi; ++i)
                    if (sub[i + 1] - sub[i] > 1) self(self, first + sub[i], sub[i + 1] - sub[i], depth + 1);
                return;
            }
        }
        if (m > 1) sortRun(first, first + m);
    };
    constexpr std::size_t kPerThread = 250000;
    unsigned threads = std::min<unsigned>({4u, usableCores(), static_cast<unsigned>(std::max<std::size_t>(1, n / kPerThread))});
    if (threads <= 1) {
        split(split, items, n, 0);
        return;
    }
    // A large sort shares its parts out among a few threads, the largest
    // first; a part larger than a thread's share is split again first.
    struct Part {
        T* first;
        std::size_t m, depth;
    };
    std::vector<Part> parts{{items, n, 0}};
    for (int round = 0; round < 4; ++round) {
        auto big = std::max_element(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.m < b.m; });
        if (big->m <= n / threads || big->m <= 64 || big->depth >= depthLimit) break;
        Part p = *big;
        parts.erase(big);
        std::uint32_t sub[257];
        unsigned lo, hi;
        std::size_t depth = partition(p.first, p.m, p.depth, sub, lo, hi);
        if (depth >= depthLimit) {
            parts.push_back({p.first, p.m, depthLimit});
            break;
        }
        for (unsigned i = lo; i <= hi; ++i)
            if (sub[i + 1] - sub[i] > 1) parts.push_back({p.first + sub[i], sub[i + 1] - sub[i], depth + 1});
    }
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.m > b.m; });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < parts.size(); i = next++) split(split, parts[i].first, parts[i].m, parts[i].depth);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();
}

// Rewrites sorted items, in place, as entries of the key's bytes and the
// record number (first - 1 added): an entry is never larger than an item.
template <class T> const char* entriesInPlace(ItemRoom<T>& items, std::size_t len, std::uint32_t first) {
    static_assert(sizeof(ShortSortItem) >= kShortKey + 4 && sizeof(SortItem) >= kWholeKey + 4);
    auto* out = reinterpret_cast<unsigned char*>(items.data());
    const std::size_t entry = len + 4;
    for (std::size_t i = 0; i < items.size(); ++i) {
        T it = items.data()[i];
        it.bytes(out + i * entry, len);
        std::uint32_t rec = it.rec + first - 1;
        std::memcpy(out + i * entry + len, &rec, 4);
    }
    return reinterpret_cast<const char*>(out);
}

} // namespace

std::size_t sortBytesPerKey(std::size_t len) {
    if (len <= kShortKey) return sizeof(ShortSortItem);
    if (len <= kWholeKey) return sizeof(SortItem);
    // The keys, their items, and the sorted entries.
    return len + sizeof(SortItem) + len + 4;
}

// ---------------------------------------------------------------- KeySorter

KeySorter::KeySorter(std::size_t len, std::string named, std::size_t memory, std::uint32_t expected)
    : len_(len), named_(std::move(named)), entry_(len + 4) {
    std::size_t perKey = sortBytesPerKey(len);
    runLimit_ = static_cast<std::uint32_t>(std::clamp<std::size_t>(memory / perKey, 1024, 0xFFFFFFF0u));
    std::size_t room = std::min(runLimit_, std::max<std::uint32_t>(expected, 1));
    if (len <= kShortKey) {
        short_.reserve(room);
        keys_.reserve(len + kSlack);
    } else if (len <= kWholeKey) {
        items_.reserve(room);
        keys_.reserve(len + kSlack);
    } else {
        keys_.reserve(room * len + kSlack);
    }
}

KeySorter::~KeySorter() = default;

void KeySorter::added() {
    // Short keys become items at once, in record order.
    if (len_ <= kWholeKey) {
        const auto* k = reinterpret_cast<const unsigned char*>(keys_.data());
        std::uint32_t rec = first_ + inRun_;
        if (len_ <= kShortKey) short_.push_back(ShortSortItem::of(k, len_, rec));
        else items_.push_back(SortItem::of(k, len_, rec));
        keys_.clear();
    }
    if (++inRun_ == runLimit_) spill();
    else if (len_ > kWholeKey && keys_.capacity() - keys_.size() < kSlack) grow();
}

void KeySorter::grow() {
    // Twice the room, up to a whole run: the keys take no more than the
    // bound allows.
    keys_.reserve(std::min(keys_.capacity() * 2, static_cast<std::size_t>(runLimit_) * len_ + kSlack));
}

void KeySorter::sortRun(bool asEntries) {
    // Items of short keys carry their record numbers already.
    if (len_ <= kShortKey) {
        sortItems(short_.data(), short_.size(), len_, nullptr);
        if (asEntries) sorted_ = entriesInPlace(short_, len_, 1);
        return;
    }
    if (len_ <= kWholeKey) {
        sortItems(items_.data(), items_.size(), len_, nullptr);
        if (asEntries) sorted_ = entriesInPlace(items_, len_, 1);
        return;
    }
    const auto* base = reinterpret_cast<const unsigned char*>(keys_.data());
    std::vector<SortItem> items(inRun_);
    for (std::uint32_t r = 0; r < inRun_; ++r) items[r] = SortItem::of(base + static_cast<std::size_t>(r) * len_, len_, r + 1);
    sortItems(items.data(), items.size(), len_, keys_.data());
    out_.resize(static_cast<std::size_t>(inRun_) * entry_);
    for (std::uint32_t i = 0; i < inRun_; ++i) {
        char* e = out_.data() + static_cast<std::size_t>(i) * entry_;
        std::memcpy(e, keys_.data() + static_cast<std::size_t>(items[i].rec - 1) * len_, len_);
        std::uint32_t rec = items[i].rec + first_ - 1;
        std::memcpy(e + len_, &rec, 4);
    }
    sorted_ = out_.data();
}

void KeySorter::spill() {
    sortRun();
    if (!file_) {
        file_ = openUnnamedScratch("ordina");
        if (!file_) throw base::RuntimeError("Errore di scrittura", named_);
    }
    Run run;
    run.at = end_;
    run.count = inRun_;
    // The entries are the scratch file's layout already.
    const std::size_t bytes = static_cast<std::size_t>(inRun_) * entry_;
    for (std::size_t at = 0; at < bytes;) {
        std::size_t n = std::min<std::size_t>(bytes - at, 1u << 20);
        if (!file_->write(end_, sorted_ + at, n)) throw base::RuntimeError("Errore di scrittura", named_);
        end_ += n;
        at += n;
    }
    runs_.push_back(std::move(run));
    first_ += inRun_;
    inRun_ = 0;
    keys_.clear();
    short_.clear();
    items_.clear();
    out_.clear();
    sorted_ = nullptr;
}

void KeySorter::finish() {
    if (runs_.empty()) {
        // All in one run, in memory: short keys are given straight from
        // their sorted items.
        sortRun(false);
        return;
    }
    if (inRun_) spill();
    std::string().swap(keys_);
    short_.release();
    items_.release();
    std::string().swap(out_);
    merging_ = true;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (advance(i)) heap_.push_back(i);
    auto greater = [this](std::size_t a, std::size_t b) { return less(b, a); };
    std::make_heap(heap_.begin(), heap_.end(), greater);
}

const char* KeySorter::head(std::size_t run) const { return runs_[run].buffer.data() + runs_[run].pos; }

bool KeySorter::less(std::size_t a, std::size_t b) const {
    int c = std::memcmp(head(a), head(b), len_);
    // Runs hold ascending ranges of records: on equal keys the earlier run
    // has the lower record.
    return c ? c < 0 : a < b;
}

// Moves a run's head to its next entry, reading ahead as needed; false when
// the run is used up.
bool KeySorter::advance(std::size_t i) {
    Run& r = runs_[i];
    if (r.taken) r.pos += entry_;
    if (r.taken == r.count) return false;
    ++r.taken;
    if (r.pos < r.buffer.size()) return true;
    std::uint32_t left = r.count - r.taken + 1;
    std::size_t want = std::min<std::size_t>(left, std::max<std::size_t>(1, 65536 / entry_)) * entry_;
    r.buffer.resize(want);
    r.pos = 0;
    std::uint64_t from = r.at + static_cast<std::uint64_t>(r.taken - 1) * entry_;
    if (file_->read(from, r.buffer.data(), want) != static_cast<long>(want)) throw base::RuntimeError("Errore di lettura", named_);
    return true;
}

bool KeySorter::next(const char*& key, std::uint32_t& rec) {
    if (!merging_) {
        if (memoryAt_ == inRun_) return false;
        if (len_ <= kWholeKey) {
            auto give = [&](const auto& item, std::size_t width) {
                item.bytes(one_, width);
                rec = item.rec;
                key = reinterpret_cast<const char*>(one_);
                return true;
            };
            std::uint32_t i = memoryAt_++;
            return len_ <= kShortKey ? give(short_.data()[i], kShortKey) : give(items_.data()[i], kWholeKey);
        }
        key = sorted_ + static_cast<std::size_t>(memoryAt_++) * entry_;
        std::memcpy(&rec, key + len_, 4);
        return true;
    }
    auto greater = [this](std::size_t a, std::size_t b) { return less(b, a); };
    // The run given last time moves on first (its key stayed valid until now).
    if (last_ != kNone) {
        if (advance(last_)) {
            heap_.push_back(last_);
            std::push_heap(heap_.begin(), heap_.end(), greater);
        }
        last_ = kNone;
    }
    if (heap_.empty()) return false;
    std::pop_heap(heap_.begin(), heap_.end(), greater);
    last_ = heap_.back();
    heap_.pop_back();
    key = head(last_);
    std::memcpy(&rec, head(last_) + len_, 4);
    return true;
}

} // namespace table
