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
    std::vector<Item> bucketed(n);
    {
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (std::uint32_t r = 0; r < n; ++r) {
            const unsigned char* k = base + static_cast<std::size_t>(r) * len;
            bucketed[at[top(r)]++] = {bigEndian(k, 0, len), bigEndian(k, 8, len), r + 1};
        }
    }
    // Keys longer than sixteen bytes compare the rest only on ties.
    const char* k = keys.data();
    auto longBefore = [&](const Item& x, const Item& y) {
        if (x.hi != y.hi) return x.hi < y.hi;
        if (x.lo != y.lo) return x.lo < y.lo;
        int c = std::memcmp(k + (x.rec - 1) * len + 16, k + (y.rec - 1) * len + 16, len - 16);
        return c ? c < 0 : x.rec < y.rec;
    };
    auto sortRun = [&](Item* first, Item* last) {
        if (len <= 16) std::sort(first, last, Before{});
        else std::sort(first, last, longBefore);
    };
    // A large bucket (keys of few distinct leading characters, such as codes
    // of digits and capitals) is split once more on its third byte.
    std::vector<Item> scratch;
    for (std::size_t b = 0; b + 1 < start.size(); ++b) {
        std::size_t m = start[b + 1] - start[b];
        if (m < 2) continue;
        Item* first = bucketed.data() + start[b];
        if (m <= 64 || len < 3) {
            sortRun(first, first + m);
            continue;
        }
        std::uint32_t sub[257] = {};
        for (std::size_t i = 0; i < m; ++i) ++sub[((first[i].hi >> 40) & 0xFF) + 1];
        for (int i = 1; i < 257; ++i) sub[i] += sub[i - 1];
        scratch.resize(m);
        std::uint32_t at[256];
        std::copy(sub, sub + 256, at);
        for (std::size_t i = 0; i < m; ++i) scratch[at[(first[i].hi >> 40) & 0xFF]++] = first[i];
        std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(m), first);
        for (int i = 0; i < 256; ++i)
            if (sub[i + 1] - sub[i] > 1) sortRun(first + sub[i], first + sub[i + 1]);
    }
    std::vector<std::uint32_t> recs(n);
    // Short keys are whole in their items and go back in place; longer ones
    // are read from the originals into a second run.
    std::string out;
    if (len > 16) out.assign(static_cast<std::size_t>(n) * len, '\0');
    for (std::uint32_t i = 0; i < n; ++i) {
        const Item& it = bucketed[i];
        recs[i] = it.rec;
        char* to = (len > 16 ? out.data() : keys.data()) + static_cast<std::size_t>(i) * len;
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
    if (len > 16) keys.swap(out);
    return recs;
}

} // namespace table
