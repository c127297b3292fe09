#include "cdx_writer.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace cdxwrite {
namespace {

constexpr std::size_t kPage = 512;

int bitsFor(std::uint32_t v) {
    int b = 0;
    while (b < 32 && (v >> b) != 0) ++b;
    return b;
}

// The leading bytes a key shares with the one before it (none for the first)
// and its trailing pad bytes: neither is stored.
void counts(const std::vector<Entry>& es, std::size_t i, std::size_t first, char pad, std::size_t& dup, std::size_t& trail) {
    const std::string& k = es[i].key;
    trail = 0;
    while (trail < k.size() && k[k.size() - 1 - trail] == pad) ++trail;
    dup = 0;
    if (i > first) {
        const std::string& prev = es[i - 1].key;
        while (dup < k.size() - trail && prev[dup] == k[dup]) ++dup;
    }
}

// One leaf's bytes from its entries (sorted), with the tag's packing.
std::string leafPage(const std::vector<Entry>& es, std::size_t from, std::size_t n, int keyLen, char pad, int bytes, int recBits,
                     int countBits, std::uint32_t left, std::uint32_t right, bool root) {
    std::string p(kPage, '\0');
    put(p, 0, 2u | (root ? 1u : 0u), 2);
    put(p, 2, static_cast<std::uint32_t>(n), 2);
    put(p, 4, left, 4);
    put(p, 8, right, 4);
    put(p, 14, recBits >= 32 ? 0xFFFFFFFFu : (1u << recBits) - 1, 4);
    p[18] = p[19] = static_cast<char>((1u << countBits) - 1);
    p[20] = static_cast<char>(recBits);
    p[21] = p[22] = static_cast<char>(countBits);
    p[23] = static_cast<char>(bytes);
    std::size_t end = kPage;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& k = es[from + i].key;
        std::size_t dup, trail;
        counts(es, from + i, from, pad, dup, trail);
        std::size_t len = static_cast<std::size_t>(keyLen) - dup - trail;
        end -= len;
        p.replace(end, len, k, dup, len);
        std::uint64_t v = es[from + i].rec | (static_cast<std::uint64_t>(dup) << recBits) | (static_cast<std::uint64_t>(trail) << (recBits + countBits));
        for (int b = 0; b < bytes; ++b) p[24 + i * static_cast<std::size_t>(bytes) + static_cast<std::size_t>(b)] = static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    put(p, 12, static_cast<std::uint32_t>(end - 24 - n * static_cast<std::size_t>(bytes)), 2);
    return p;
}

// The bytes a leaf of entries from..from+n would take.
std::size_t leafSize(const std::vector<Entry>& es, std::size_t from, std::size_t n, char pad, int bytes) {
    std::size_t sum = 24 + n * static_cast<std::size_t>(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t dup, trail;
        counts(es, from + i, from, pad, dup, trail);
        sum += es[from + i].key.size() - dup - trail;
    }
    return sum;
}

struct Tree {
    std::vector<Entry> entries;
    int keyLen = 0;
    char pad = ' ';
};

// Writes a tree's nodes at `at` onwards; returns the root and fills levels.
std::uint32_t writeTree(std::string& f, const Tree& t, const Style& style, std::vector<std::vector<std::uint32_t>>& levels) {
    std::uint32_t maxRec = 1;
    for (const Entry& e : t.entries) maxRec = std::max(maxRec, e.rec);
    int countBits = bitsFor(static_cast<std::uint32_t>(t.keyLen));
    int bytes = style.entryBytes;
    if (!bytes) bytes = std::max(3, (bitsFor(maxRec) + 2 * countBits + 7) / 8);
    int recBits = std::min(32, bytes * 8 - 2 * countBits);
    // Leaves: as many entries as fit each.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t i = 0;
    do {
        std::size_t n = 0;
        while (i + n < t.entries.size() && leafSize(t.entries, i, n + 1, t.pad, bytes) <= static_cast<std::size_t>(style.leafBytes)) ++n;
        if (n == 0 && i < t.entries.size()) n = 1;
        runs.emplace_back(i, n);
        i += n;
    } while (i < t.entries.size());
    std::uint32_t first = static_cast<std::uint32_t>(f.size());
    std::vector<std::uint32_t> pages;
    for (std::size_t r = 0; r < runs.size(); ++r) pages.push_back(first + static_cast<std::uint32_t>(r * kPage));
    bool only = runs.size() == 1;
    std::vector<Entry> seps;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::uint32_t left = r ? pages[r - 1] : 0xFFFFFFFFu, right = r + 1 < runs.size() ? pages[r + 1] : 0xFFFFFFFFu;
        f += leafPage(t.entries, runs[r].first, runs[r].second, t.keyLen, t.pad, bytes, recBits, countBits, left, right, only);
        if (runs[r].second) seps.push_back(t.entries[runs[r].first + runs[r].second - 1]);
    }
    levels.push_back(pages);
    // Interior levels: each entry the last of its child, big-endian record
    // and child page.
    std::size_t most = std::min<std::size_t>(static_cast<std::size_t>(style.interiorEntries), (kPage - 12) / (static_cast<std::size_t>(t.keyLen) + 8));
    while (pages.size() > 1) {
        std::vector<std::uint32_t> up;
        std::vector<Entry> upSeps;
        std::size_t count = (pages.size() + most - 1) / most;
        std::uint32_t base = static_cast<std::uint32_t>(f.size());
        for (std::size_t n = 0; n < count; ++n) up.push_back(base + static_cast<std::uint32_t>(n * kPage));
        for (std::size_t n = 0; n < count; ++n) {
            std::size_t from = n * most, to = std::min(pages.size(), from + most);
            std::string p(kPage, '\0');
            put(p, 0, count == 1 ? 1u : 0u, 2);
            put(p, 2, static_cast<std::uint32_t>(to - from), 2);
            put(p, 4, n ? up[n - 1] : 0xFFFFFFFFu, 4);
            put(p, 8, n + 1 < count ? up[n + 1] : 0xFFFFFFFFu, 4);
            std::size_t q = 12;
            for (std::size_t c = from; c < to; ++c, q += static_cast<std::size_t>(t.keyLen) + 8) {
                p.replace(q, static_cast<std::size_t>(t.keyLen), seps[c].key);
                putBe(p, q + static_cast<std::size_t>(t.keyLen), seps[c].rec);
                putBe(p, q + static_cast<std::size_t>(t.keyLen) + 4, pages[c]);
            }
            f += p;
            upSeps.push_back(seps[to - 1]);
        }
        levels.push_back(up);
        pages = up;
        seps = upSeps;
    }
    return pages[0];
}

void header(std::string& f, std::size_t at, std::uint32_t root, std::uint32_t listEnd, int keyLen, unsigned options, bool descending,
            const std::string& key, const std::string& cond, bool poolLengths) {
    put(f, at, root, 4);
    put(f, at + 4, listEnd, 4);
    put(f, at + 8, 1, 4);
    put(f, at + 12, static_cast<std::uint32_t>(keyLen), 2);
    f[at + 14] = static_cast<char>(options);
    f[at + 15] = 1;
    put(f, at + 502, descending ? 1 : 0, 2);
    std::uint32_t keyPool = static_cast<std::uint32_t>(key.size() + 1), forPool = static_cast<std::uint32_t>(cond.size() + 1);
    put(f, at + 504, poolLengths ? keyPool + forPool : keyPool, 2);
    put(f, at + 506, forPool, 2);
    put(f, at + 508, 0, 2);
    put(f, at + 510, keyPool, 2);
    f.replace(at + 512, key.size(), key);
    f.replace(at + 512 + key.size() + 1, cond.size(), cond);
}

}  // namespace

void put(std::string& f, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t get(const std::string& f, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(f[at + static_cast<std::size_t>(i)]);
    return v;
}
void putBe(std::string& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

Written write(const std::vector<Tag>& tags, const Style& style) {
    Written w;
    std::string& f = w.bytes;
    f.assign(1024, '\0');
    // The directory's one leaf comes after the tags (its entries hold their
    // header offsets), so the tags are written first from page 1024 on and the
    // directory's leaf at the end.
    std::vector<Entry> names;
    for (const Tag& t : tags) {
        Written::Pages pages;
        pages.header = static_cast<std::uint32_t>(f.size());
        f.append(1024, '\0');
        Tree tree;
        tree.keyLen = t.keyLength;
        tree.pad = t.pad;
        tree.entries = t.entries;
        std::sort(tree.entries.begin(), tree.entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.rec < b.rec); });
        pages.root = writeTree(f, tree, style, pages.levels);
        unsigned options = 0x60 | (t.unique ? 0x01 : 0) | (t.condition.empty() ? 0 : 0x08);
        header(f, pages.header, pages.root, style.listEnd, t.keyLength, options, t.descending, t.key, t.condition, style.poolLengths);
        std::string name = t.name;
        name.resize(10, ' ');
        names.push_back({name, pages.header});
        w.tags.push_back(pages);
    }
    Tree dir;
    dir.keyLen = 10;
    dir.entries = names;
    std::sort(dir.entries.begin(), dir.entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    Style dirStyle;
    std::vector<std::vector<std::uint32_t>> levels;
    std::uint32_t dirRoot = writeTree(f, dir, dirStyle, levels);
    // Free pages: each names the next, the last the list's end.
    std::uint32_t head = style.listEnd;
    for (int i = 0; i < style.freePages; ++i) w.freePages.push_back(static_cast<std::uint32_t>(f.size() + static_cast<std::size_t>(i) * kPage));
    for (std::size_t i = 0; i < w.freePages.size(); ++i) {
        std::string p(kPage, '\0');
        put(p, 0, i + 1 < w.freePages.size() ? w.freePages[i + 1] : style.listEnd, 4);
        f += p;
    }
    if (!w.freePages.empty()) head = w.freePages[0];
    header(f, 0, dirRoot, head, 10, 0xE0, false, "", "", style.poolLengths);
    return w;
}

void save(const std::string& path, const Written& w) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
}

}  // namespace cdxwrite
