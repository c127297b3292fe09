#include "platform/table/key_sort.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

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

struct Item {
    std::uint64_t hi, lo;  // the first sixteen key bytes as two numbers
    std::uint32_t rec;
};

// A function object, not a function pointer, so that the sort inlines it.
struct Before {
    bool operator()(const Item& x, const Item& y) const {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        return x.rec < y.rec;
    }
};

} // namespace

std::vector<std::uint32_t> sortKeys(std::string& keys, std::size_t len, std::uint32_t n) {
    const auto* base = reinterpret_cast<const unsigned char*>(keys.data());
    std::vector<Item> items(n);
    // One counting pass on the first two bytes splits the keys into buckets
    // small enough to sort inside the processor's cache.
    std::vector<std::uint32_t> start(65537, 0);
    for (std::uint32_t r = 0; r < n; ++r) {
        const unsigned char* k = base + static_cast<std::size_t>(r) * len;
        items[r] = {bigEndian(k, 0, len), bigEndian(k, 8, len), r + 1};
        ++start[(items[r].hi >> 48) + 1];
    }
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<Item> bucketed(n);
    {
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (const Item& it : items) bucketed[at[it.hi >> 48]++] = it;
    }
    items.clear();
    items.shrink_to_fit();
    // Keys longer than sixteen bytes compare the rest only on ties.
    const char* k = keys.data();
    auto longBefore = [&](const Item& x, const Item& y) {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        int c = std::memcmp(k + (x.rec - 1) * len + 16, k + (y.rec - 1) * len + 16, len - 16);
        return c ? c < 0 : x.rec < y.rec;
    };
    for (std::size_t b = 0; b + 1 < start.size(); ++b) {
        if (start[b + 1] - start[b] < 2) continue;
        Item* first = bucketed.data() + start[b];
        Item* last = bucketed.data() + start[b + 1];
        if (len <= 16) std::sort(first, last, Before{});
        else std::sort(first, last, longBefore);
    }
    std::vector<std::uint32_t> recs(n);
    std::string out(static_cast<std::size_t>(n) * len, '\0');
    for (std::uint32_t i = 0; i < n; ++i) {
        const Item& it = bucketed[i];
        recs[i] = it.rec;
        char* to = out.data() + static_cast<std::size_t>(i) * len;
        // Short keys are whole in the item: no read back from the scattered originals.
        if (len > 16) {
            std::memcpy(to, k + (it.rec - 1) * len, len);
            continue;
        }
        std::uint64_t words[2] = {it.hi, it.lo};
        if constexpr (std::endian::native == std::endian::little) {
            words[0] = __builtin_bswap64(words[0]);
            words[1] = __builtin_bswap64(words[1]);
            std::memcpy(to, words, len);
        } else {
            std::memcpy(to, words, len);
        }
    }
    keys.swap(out);
    return recs;
}

} // namespace table
