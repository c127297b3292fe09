#include "platform/table/key_sort.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

#include "platform/base/error.hpp"
#include "platform/table/file_system.hpp"

namespace table {
namespace {

std::uint64_t bigEndian(const unsigned char* k, std::size_t from, std::size_t len) {
    if (from + 8 <= len) {
        std::uint64_t h;
        std::memcpy(&h, k + from, 8);
        if constexpr (std::endian::native == std::endian::little) h = __builtin_bswap64(h);
        return h;
    }
    std::uint64_t h = 0;
    for (std::size_t b = from; b < from + 8; ++b) h = (h << 8) | (b < len ? k[b] : 0);
    return h;
}

// A key's first sixteen bytes as two numbers, and its record.
struct Item {
    std::uint64_t hi, lo;
    std::uint32_t rec;
    static Item of(const unsigned char* k, std::size_t len, std::uint32_t rec) { return {bigEndian(k, 0, len), bigEndian(k, 8, len), rec}; }
    unsigned byteAt(std::size_t depth) const {
        return static_cast<unsigned>(depth < 8 ? (hi >> (56 - 8 * depth)) & 0xFF : (lo >> (56 - 8 * (depth - 8))) & 0xFF);
    }
    void bytes(char* to, std::size_t len) const {
        std::uint64_t words[2] = {hi, lo};
        if constexpr (std::endian::native == std::endian::little) {
            words[0] = __builtin_bswap64(words[0]);
            words[1] = __builtin_bswap64(words[1]);
        }
        std::memcpy(to, words, len);
    }
};
// Keys of up to twelve bytes in two thirds of the room: the sort moves less.
struct ShortItem {
    std::uint64_t hi;
    std::uint32_t lo, rec;
    static ShortItem of(const unsigned char* k, std::size_t len, std::uint32_t rec) {
        return {bigEndian(k, 0, len), static_cast<std::uint32_t>(bigEndian(k, 8, len) >> 32), rec};
    }
    unsigned byteAt(std::size_t depth) const {
        return static_cast<unsigned>(depth < 8 ? (hi >> (56 - 8 * depth)) & 0xFF : (lo >> (24 - 8 * (depth - 8))) & 0xFF);
    }
    void bytes(char* to, std::size_t len) const {
        std::uint64_t h = hi;
        std::uint32_t l = lo;
        if constexpr (std::endian::native == std::endian::little) {
            h = __builtin_bswap64(h);
            l = __builtin_bswap32(l);
        }
        char b[12];
        std::memcpy(b, &h, 8);
        std::memcpy(b + 8, &l, 4);
        std::memcpy(to, b, len);
    }
};
constexpr std::size_t kShortKey = 12;

// A function object, not a function pointer, so that the sort inlines it.
struct Before {
    template <class T> bool operator()(const T& x, const T& y) const {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        return x.rec < y.rec;
    }
};

template <class T> std::vector<std::uint32_t> sortItems(std::string& keys, std::size_t len, std::uint32_t n) {
    const auto* base = reinterpret_cast<const unsigned char*>(keys.data());
    // One counting pass on the first two bytes splits the keys into buckets
    // small enough to sort inside the processor's cache; the items go straight
    // to their buckets in a second pass over the keys.
    auto top = [&](std::uint32_t r) {
        const unsigned char* k = base + static_cast<std::size_t>(r) * len;
        return (static_cast<std::uint32_t>(k[0]) << 8) | (len > 1 ? k[1] : 0);
    };
    std::vector<std::uint32_t> start(65537, 0);
    for (std::uint32_t r = 0; r < n; ++r) ++start[top(r) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<T> bucketed(n);
    {
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (std::uint32_t r = 0; r < n; ++r) bucketed[at[top(r)]++] = T::of(base + static_cast<std::size_t>(r) * len, len, r + 1);
    }
    // Keys longer than sixteen bytes compare the rest only on ties.
    const char* k = keys.data();
    auto longBefore = [&](const T& x, const T& y) {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        int c = std::memcmp(k + (x.rec - 1) * len + 16, k + (y.rec - 1) * len + 16, len - 16);
        return c ? c < 0 : x.rec < y.rec;
    };
    auto sortRun = [&](T* first, T* last) {
        if (len <= 16) std::sort(first, last, Before{});
        else std::sort(first, last, longBefore);
    };
    // A large bucket (keys of few distinct leading characters, such as codes
    // of digits, or a common prefix) is split on its next byte, again and
    // again while it stays large; in place, each item swapped straight into
    // its part, so the sort takes no room beside the items.
    const std::size_t depthLimit = std::min<std::size_t>(16, len);
    auto split = [&](auto& self, T* first, std::size_t m, std::size_t depth) -> void {
        while (m > 64 && depth < depthLimit) {
            std::uint32_t sub[257] = {};
            for (std::size_t i = 0; i < m; ++i) ++sub[first[i].byteAt(depth) + 1];
            // One byte for all: the next one decides.
            if (std::find(sub + 1, sub + 257, static_cast<std::uint32_t>(m)) != sub + 257) {
                ++depth;
                continue;
            }
            for (int i = 1; i < 257; ++i) sub[i] += sub[i - 1];
            std::uint32_t at[256];
            std::copy(sub, sub + 256, at);
            for (unsigned b = 0; b < 256; ++b) {
                while (at[b] < sub[b + 1]) {
                    T item = first[at[b]];
                    for (unsigned d = item.byteAt(depth); d != b; d = item.byteAt(depth)) std::swap(item, first[at[d]++]);
                    first[at[b]++] = item;
                }
            }
            for (int i = 0; i < 256; ++i)
                if (sub[i + 1] - sub[i] > 1) self(self, first + sub[i], sub[i + 1] - sub[i], depth + 1);
            return;
        }
        if (m > 1) sortRun(first, first + m);
    };
    // The buckets are sorted apart: a large sort shares them out, in runs of
    // about equal items, among a few threads, each on its own part.
    auto sortBuckets = [&](std::size_t from, std::size_t to) {
        for (std::size_t b = from; b < to; ++b) {
            std::size_t m = start[b + 1] - start[b];
            if (m > 1) split(split, bucketed.data() + start[b], m, 2);
        }
    };
    constexpr std::uint32_t kPerThread = 250000;
    unsigned threads = std::min<unsigned>({4u, std::max(1u, std::thread::hardware_concurrency()), std::max(1u, n / kPerThread)});
    if (threads <= 1) {
        sortBuckets(0, start.size() - 1);
    } else {
        std::vector<std::thread> helpers;
        std::size_t from = 0;
        for (unsigned t = 1; t < threads; ++t) {
            std::uint32_t want = static_cast<std::uint32_t>(static_cast<std::uint64_t>(n) * t / threads);
            std::size_t to = static_cast<std::size_t>(std::lower_bound(start.begin() + static_cast<std::ptrdiff_t>(from), start.end() - 1, want) - start.begin());
            helpers.emplace_back(sortBuckets, from, to);
            from = to;
        }
        sortBuckets(from, start.size() - 1);
        for (auto& h : helpers) h.join();
    }
    std::vector<std::uint32_t> recs(n);
    // Short keys are whole in their items and go back in place; longer ones
    // are read from the originals into a second run.
    std::string out;
    if (len > 16) out.assign(static_cast<std::size_t>(n) * len, '\0');
    for (std::uint32_t i = 0; i < n; ++i) {
        const T& it = bucketed[i];
        recs[i] = it.rec;
        if (len > 16) std::memcpy(out.data() + static_cast<std::size_t>(i) * len, k + (it.rec - 1) * len, len);
        else it.bytes(keys.data() + static_cast<std::size_t>(i) * len, len);
    }
    if (len > 16) keys.swap(out);
    return recs;
}

} // namespace

std::vector<std::uint32_t> sortKeys(std::string& keys, std::size_t len, std::uint32_t n) {
    return len <= kShortKey ? sortItems<ShortItem>(keys, len, n) : sortItems<Item>(keys, len, n);
}

std::size_t sortBytesPerKey(std::size_t len) { return len + 4 + (len <= kShortKey ? sizeof(ShortItem) : sizeof(Item) + (len > 16 ? len : 0)); }

// ---------------------------------------------------------------- KeySorter

KeySorter::KeySorter(std::size_t len, std::string scratch, std::size_t memory) : len_(len), scratch_(std::move(scratch)) {
    std::size_t perKey = sortBytesPerKey(len);
    runLimit_ = static_cast<std::uint32_t>(std::clamp<std::size_t>(memory / perKey, 1024, 0xFFFFFFF0u));
    keys_.reserve(std::min<std::size_t>(runLimit_, 65536) * len + kSlack);
}

KeySorter::~KeySorter() {
    if (file_) {
        file_.reset();
        fileSystem().remove(scratch_);
    }
}

void KeySorter::grow() {
    // Twice the room, up to a whole run: the keys take no more than the
    // bound allows.
    keys_.reserve(std::min(keys_.capacity() * 2, static_cast<std::size_t>(runLimit_) * len_ + kSlack));
}

void KeySorter::sortRun() {
    recs_ = sortKeys(keys_, len_, inRun_);
    for (auto& r : recs_) r += first_ - 1;
}

void KeySorter::spill() {
    sortRun();
    if (!file_) {
        file_ = fileSystem().open(scratch_, true);
        if (!file_) throw base::RuntimeError("Errore di scrittura", scratch_);
    }
    Run run;
    run.at = end_;
    run.count = inRun_;
    std::string out;
    std::size_t entry = len_ + 4;
    out.reserve(std::min<std::size_t>(inRun_, 16384) * entry);
    for (std::uint32_t i = 0; i < inRun_; ++i) {
        out.append(keys_, static_cast<std::size_t>(i) * len_, len_);
        out.append(reinterpret_cast<const char*>(&recs_[i]), 4);
        if (out.size() >= 16384 * entry || i + 1 == inRun_) {
            if (!file_->write(end_, out.data(), out.size())) throw base::RuntimeError("Errore di scrittura", scratch_);
            end_ += out.size();
            out.clear();
        }
    }
    runs_.push_back(std::move(run));
    first_ += inRun_;
    inRun_ = 0;
    keys_.clear();
    std::vector<std::uint32_t>().swap(recs_);
}

void KeySorter::finish() {
    if (runs_.empty()) {
        // All in one run, in memory.
        sortRun();
        return;
    }
    if (inRun_) spill();
    std::string().swap(keys_);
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
    std::size_t entry = len_ + 4;
    if (r.taken) r.pos += entry;
    if (r.taken == r.count) return false;
    ++r.taken;
    if (r.pos < r.buffer.size()) return true;
    std::uint32_t left = r.count - r.taken + 1;
    std::size_t want = std::min<std::size_t>(left, std::max<std::size_t>(1, 65536 / entry)) * entry;
    r.buffer.resize(want);
    r.pos = 0;
    std::uint64_t from = r.at + static_cast<std::uint64_t>(r.taken - 1) * entry;
    if (file_->read(from, r.buffer.data(), want) != static_cast<long>(want)) throw base::RuntimeError("Errore di lettura", scratch_);
    return true;
}

bool KeySorter::next(const char*& key, std::uint32_t& rec) {
    if (!merging_) {
        if (memoryAt_ == recs_.size()) return false;
        key = keys_.data() + memoryAt_ * len_;
        rec = recs_[memoryAt_++];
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
