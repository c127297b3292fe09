#include "platform/table/cdx_node.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace table {
namespace {

constexpr int kLeafHeader = 24;
constexpr int kInteriorHeader = 12;

int bitWidth(std::uint32_t v) { return std::bit_width(v); }

int trailing(std::string_view k, char pad) {
    if (k.empty() || k.back() != pad) return 0;
    int t = 0;
    for (auto i = k.size(); i > 0 && k[i - 1] == pad; --i) ++t;
    return t;
}

// Leading bytes two keys share, eight at a time.
int common(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size()), i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return static_cast<int>(i) + __builtin_ctzll(x ^ y) / 8;
    }
    while (i < n && a[i] == b[i]) ++i;
    return static_cast<int>(i);
}

// The leading bytes a key takes from the key before it in a leaf: those they
// share, short of either key's trailing pad. Readers of other programs fill
// the previous key's pad with zeros before they copy from it, so a count
// reaching into it would give them zeros in place of blanks.
int dupCount(std::string_view prev, std::string_view cur, int t, char pad) {
    int len = static_cast<int>(cur.size());
    return std::min(common(prev, cur), len - std::max(t, trailing(prev, pad)));
}

struct Packing {
    int dupBits, recBits, bytes;
};

// The narrowest field of at least three bytes that holds the leaf's largest
// record number beside two counts of the key's length: what other writers use
// for long keys in small tables too (a 64-byte key of a table of a few hundred
// records packs in three bytes), so every leaf they write fits again here.
// least: the fewest bytes (1 for the narrowest field that holds them, as
// some writers pack small tables).
Packing packing(int keyLen, std::uint32_t maxRec, int least = 3) {
    Packing p;
    p.dupBits = bitWidth(static_cast<std::uint32_t>(keyLen));
    int rb = std::max(bitWidth(maxRec), 1);
    p.bytes = std::max(least, (rb + 2 * p.dupBits + 7) / 8);
    p.recBits = p.bytes * 8 - 2 * p.dupBits;
    if (p.recBits > 32) p.recBits = 32;
    return p;
}

void put16(char* p, unsigned v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put32be(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
unsigned get16(const char* p) { return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8); }
std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
std::uint32_t get32be(const char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Keys put together from a leaf's parts in whole words: the copies run up
// to 15 bytes past each part, into what is written next or into room left
// past the last key; each word is read whole before it is written, so a
// part may come from just before where it goes.
constexpr int kWord = 16;
void copyWords(char* to, const char* from, int count) {
    for (int i = 0; i < count; i += kWord) {
        char word[kWord];
        std::memcpy(word, from + i, kWord);
        std::memcpy(to + i, word, kWord);
    }
}
// n bytes, exactly (none read or written past them), for the short stretches
// of a leaf's keys: two overlapping words rather than a call.
void copyExact(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}
void padWords(char* to, const char* pads, int count) {
    for (int i = 0; i < count; i += kWord) std::memcpy(to + i, pads, kWord);
}

// Writes a leaf page of n entries: its header, then each entry's packed
// field and stored key bytes, which entry(i, stretch, rec, d, t) gives (d
// bytes shared with the key before, t pad bytes, the bytes between them at
// stretch). The fields are gathered whole words at a time in a scratch area
// (a word may run past a field) and copied in at the end.
template <class Entry>
void writeLeaf(char* out, bool root, int n, std::int32_t left, std::int32_t right, int keyLen, std::uint32_t maxRec, Entry entry, int least = 3) {
    put16(out, 2u | (root ? 1u : 0u));
    put16(out + 2, static_cast<unsigned>(n));
    put32(out + 4, static_cast<std::uint32_t>(left));
    put32(out + 8, static_cast<std::uint32_t>(right));
    Packing pk = packing(keyLen, maxRec, least);
    std::uint32_t recMask = pk.recBits >= 32 ? 0xFFFFFFFFu : (1u << pk.recBits) - 1;
    unsigned dupMask = (1u << pk.dupBits) - 1;
    put32(out + 14, recMask);
    out[18] = static_cast<char>(dupMask);
    out[19] = static_cast<char>(dupMask);
    out[20] = static_cast<char>(pk.recBits);
    out[21] = static_cast<char>(pk.dupBits);
    out[22] = static_cast<char>(pk.dupBits);
    out[23] = static_cast<char>(pk.bytes);
    char fields[kNodeSize + 8];
    char* info = fields;
    int end = static_cast<int>(kNodeSize);
    for (int i = 0; i < n; ++i) {
        const char* stretch;
        std::uint32_t rec;
        int d, t;
        entry(i, stretch, rec, d, t);
        int len = keyLen - d - t;
        end -= len;
        copyExact(out + end, stretch, static_cast<std::size_t>(len));
        std::uint64_t v = rec | (static_cast<std::uint64_t>(d) << pk.recBits) | (static_cast<std::uint64_t>(t) << (pk.recBits + pk.dupBits));
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(info, &v, 8);
        } else {
            for (int b = 0; b < pk.bytes; ++b) info[b] = static_cast<char>((v >> (8 * b)) & 0xFF);
        }
        info += pk.bytes;
    }
    std::size_t fieldBytes = static_cast<std::size_t>(info - fields);
    std::memcpy(out + kLeafHeader, fields, fieldBytes);
    // Every byte but the free room between the fields and the keys is
    // written above.
    std::memset(out + kLeafHeader + fieldBytes, 0, static_cast<std::size_t>(end) - kLeafHeader - fieldBytes);
    put16(out + 12, static_cast<unsigned>(end - (kLeafHeader + (info - fields))));
}

} // namespace

void Node::clear() {
    std::string k = std::move(keys);
    std::vector<std::uint32_t> r = std::move(recs), c = std::move(kids);
    std::vector<std::uintptr_t> h = std::move(hints);
    std::vector<KeyCounts> n = std::move(counts);
    k.clear();
    r.clear();
    c.clear();
    h.clear();
    n.clear();
    *this = Node();
    keys = std::move(k);
    recs = std::move(r);
    kids = std::move(c);
    hints = std::move(h);
    counts = std::move(n);
}

void Node::recount(int i) {
    KeyCounts& c = counts[static_cast<std::size_t>(i)];
    storedSum += c.shared;
    c.shared = static_cast<std::uint8_t>(i ? std::min(common(key(i - 1), key(i)), keyLen - std::max<int>(c.pad, counts[static_cast<std::size_t>(i - 1)].pad)) : 0);
    storedSum -= c.shared;
}

bool Node::countsHold() const {
    if (!leaf) return counts.empty();
    if (counts.size() != recs.size()) return false;
    int sum = 0;
    for (int i = 0; i < size(); ++i) {
        const KeyCounts& c = counts[static_cast<std::size_t>(i)];
        int t = trailing(key(i), pad);
        int d = i ? dupCount(key(i - 1), key(i), t, pad) : 0;
        if (c.pad != t || c.shared != d) return false;
        sum += keyLen - d - t;
    }
    return sum == storedSum;
}

void Node::insertAt(int i, std::string_view key, std::uint32_t rec, std::uint32_t kid) {
    KeyCounts c;
    if (leaf) c.pad = static_cast<std::uint8_t>(trailing(key, pad));
    keys.insert(static_cast<std::size_t>(i) * static_cast<std::size_t>(keyLen), key.data(), static_cast<std::size_t>(keyLen));
    recs.insert(recs.begin() + i, rec);
    if (leaf) {
        // The new key's counts, and its next key's shared bytes again.
        counts.insert(counts.begin() + i, c);
        storedSum += keyLen - c.pad;
        recount(i);
        if (i + 1 < size()) recount(i + 1);
        maxRec = std::max(maxRec, rec);
    }
    if (!leaf) kids.insert(kids.begin() + i, kid);
    hintEpoch = 0;
    dirty = true;
}

void Node::eraseAt(int i) {
    if (leaf) {
        // The record field's width follows the largest record: keep it exact.
        if (recs[static_cast<std::size_t>(i)] == maxRec) {
            maxRec = 0;
            for (int j = 0; j < size(); ++j)
                if (j != i) maxRec = std::max(maxRec, recs[static_cast<std::size_t>(j)]);
        }
        const KeyCounts& c = counts[static_cast<std::size_t>(i)];
        storedSum -= keyLen - c.shared - c.pad;
        counts.erase(counts.begin() + i);
    }
    keys.erase(static_cast<std::size_t>(i) * static_cast<std::size_t>(keyLen), static_cast<std::size_t>(keyLen));
    recs.erase(recs.begin() + i);
    if (!leaf) kids.erase(kids.begin() + i);
    if (leaf && i < size()) recount(i);
    hintEpoch = 0;
    dirty = true;
}

void Node::setEntry(int i, std::string_view key, std::uint32_t rec) {
    std::memcpy(keys.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(keyLen), key.data(), static_cast<std::size_t>(keyLen));
    recs[static_cast<std::size_t>(i)] = rec;
    if (leaf) {
        KeyCounts& c = counts[static_cast<std::size_t>(i)];
        storedSum += c.pad;
        c.pad = static_cast<std::uint8_t>(trailing(key, pad));
        storedSum -= c.pad;
        recount(i);
        if (i + 1 < size()) recount(i + 1);
        maxRec = std::max(maxRec, rec);
    }
    dirty = true;
}

void Node::moveTail(int from, Node& to) {
    hintEpoch = to.hintEpoch = 0;
    to.keys.assign(keys, static_cast<std::size_t>(from) * static_cast<std::size_t>(keyLen));
    to.recs.assign(recs.begin() + from, recs.end());
    if (!leaf) to.kids.assign(kids.begin() + from, kids.end());
    keys.resize(static_cast<std::size_t>(from) * static_cast<std::size_t>(keyLen));
    recs.resize(static_cast<std::size_t>(from));
    if (!leaf) kids.resize(static_cast<std::size_t>(from));
    if (leaf) {
        to.counts.assign(counts.begin() + from, counts.end());
        counts.resize(static_cast<std::size_t>(from));
        if (!to.counts.empty()) to.counts.front().shared = 0;
        storedSum = 0;
        to.storedSum = 0;
        for (const KeyCounts& c : counts) storedSum += keyLen - c.shared - c.pad;
        for (const KeyCounts& c : to.counts) to.storedSum += keyLen - c.shared - c.pad;
        maxRec = recs.empty() ? 0 : *std::max_element(recs.begin(), recs.end());
        to.maxRec = to.recs.empty() ? 0 : *std::max_element(to.recs.begin(), to.recs.end());
    }
    dirty = to.dirty = true;
}

int Node::leafBytesOfFirst(int n) const {
    int sum = 0;
    std::uint32_t mr = 0;
    for (int i = 0; i < n; ++i) {
        const KeyCounts& c = counts[static_cast<std::size_t>(i)];
        sum += keyLen - c.shared - c.pad;
        mr = std::max(mr, recs[static_cast<std::size_t>(i)]);
    }
    return kLeafHeader + n * packing(keyLen, mr).bytes + sum;
}

int Node::fillFrom(const std::pair<std::string_view, std::uint32_t>* entries, int count, const std::uint32_t* kidPages) {
    int taken = 0;
    if (leaf) {
        // The leaf's encoded size grows entry by entry: the compressed key bytes,
        // and the packed record field, whose width follows the largest record.
        int sum = 0;
        std::uint32_t mr = 0;
        std::string_view prev;
        counts.clear();
        for (; taken < count; ++taken) {
            std::string_view k = entries[taken].first;
            KeyCounts c;
            c.pad = static_cast<std::uint8_t>(trailing(k, pad));
            c.shared = static_cast<std::uint8_t>(taken ? dupCount(prev, k, c.pad, pad) : 0);
            int len = keyLen - c.shared - c.pad;
            std::uint32_t m = std::max(mr, entries[taken].second);
            if (taken > 0 && kLeafHeader + (taken + 1) * packing(keyLen, m).bytes + sum + len > static_cast<int>(kNodeSize)) break;
            counts.push_back(c);
            sum += len;
            mr = m;
            prev = k;
        }
        storedSum = sum;
        maxRec = mr;
    } else {
        int room = (static_cast<int>(kNodeSize) - kInteriorHeader) / (keyLen + 8);
        taken = std::min(count, std::max(room, 1));
        kids.assign(kidPages, kidPages + taken);
    }
    keys.reserve(static_cast<std::size_t>(taken) * static_cast<std::size_t>(keyLen));
    recs.reserve(static_cast<std::size_t>(taken));
    for (int i = 0; i < taken; ++i) {
        keys.append(entries[i].first);
        recs.push_back(entries[i].second);
    }
    dirty = true;
    return taken;
}

bool Node::fits() const {
    if (leaf) return kLeafHeader + size() * packing(keyLen, maxRec).bytes + storedSum <= static_cast<int>(kNodeSize);
    return kInteriorHeader + size() * (keyLen + 8) <= static_cast<int>(kNodeSize);
}

namespace {

// The fewest bytes of a packed field a leaf that does not fit as this engine
// packs needs to fit with its keys taking the pad of the key before: 3, or 1
// for the narrowest field (as some writers pack small tables); 0 when it
// does not fit either way.
int sharingPadWidth(const Node& node) {
    int sum = 0;
    for (int i = 0; i < node.size(); ++i) {
        std::string_view cur = node.key(i);
        int t = node.counts[static_cast<std::size_t>(i)].pad;
        int d = i ? std::min(common(node.key(i - 1), cur), node.keyLen - t) : 0;
        sum += node.keyLen - d - t;
    }
    for (int least : {3, 1})
        if (kLeafHeader + node.size() * packing(node.keyLen, node.maxRec, least).bytes + sum <= static_cast<int>(kNodeSize)) return least;
    return 0;
}

} // namespace

bool Node::fitsSharingPad() const { return fits() || (leaf && sharingPadWidth(*this) > 0); }

bool encodeNode(const Node& node, bool root, char* out) {
    // A leaf read from another writer's file that does not fit as this
    // engine packs it (it was not changed, or it would have split) goes back
    // packed as that writer packs: keys take the pad of the key before too,
    // in the narrowest field if need be.
    bool own = node.fits();
    // (Checked builds make sure the counts kept with each change are what
    // the keys give.)
    assert(node.countsHold());
    int least = own ? 3 : node.leaf ? sharingPadWidth(node) : 0;
    if (least == 0) return false;
    int n = node.size();
    if (!node.leaf) {
        // The header and the entries are written whole; the room after them is zeros.
        std::size_t entries = static_cast<std::size_t>(n) * static_cast<std::size_t>(node.keyLen + 8);
        std::memset(out + kInteriorHeader + entries, 0, kNodeSize - kInteriorHeader - entries);
        put16(out, root ? 1u : 0u);
        put16(out + 2, static_cast<unsigned>(n));
        put32(out + 4, static_cast<std::uint32_t>(node.left));
        put32(out + 8, static_cast<std::uint32_t>(node.right));
        char* p = out + kInteriorHeader;
        for (int i = 0; i < n; ++i) {
            std::memcpy(p, node.key(i).data(), static_cast<std::size_t>(node.keyLen));
            put32be(p + node.keyLen, node.recs[static_cast<std::size_t>(i)]);
            put32be(p + node.keyLen + 4, node.kids[static_cast<std::size_t>(i)]);
            p += node.keyLen + 8;
        }
        return true;
    }
    std::uint32_t mr = 0;
    for (auto r : node.recs) mr = std::max(mr, r);
    const char* keys = node.keys.data();
    std::size_t keyLen = static_cast<std::size_t>(node.keyLen);
    const Node::KeyCounts* counts = node.counts.data();
    if (own) {
        // Packed as counted with each change.
        writeLeaf(out, root, n, node.left, node.right, node.keyLen, mr, [&](int i, const char*& stretch, std::uint32_t& rec, int& d, int& t) {
            std::size_t at = static_cast<std::size_t>(i);
            d = counts[at].shared;
            t = counts[at].pad;
            stretch = keys + at * keyLen + static_cast<std::size_t>(d);
            rec = node.recs[at];
        });
        return true;
    }
    writeLeaf(out, root, n, node.left, node.right, node.keyLen, mr, [&](int i, const char*& stretch, std::uint32_t& rec, int& d, int& t) {
        std::string_view cur(keys + static_cast<std::size_t>(i) * keyLen, keyLen);
        t = counts[static_cast<std::size_t>(i)].pad;
        d = i ? std::min(common(std::string_view(cur.data() - keyLen, keyLen), cur), node.keyLen - t) : 0;
        stretch = cur.data() + d;
        rec = node.recs[static_cast<std::size_t>(i)];
    }, least);
    return true;
}

bool LeafPacker::add(const char* key, std::uint32_t rec) {
    std::string_view cur(key, static_cast<std::size_t>(keyLen_));
    int t = trailing(cur, pad_);
    int d = n_ ? std::min(common(lastKey(), cur), keyLen_ - std::max(t, trail_)) : 0;
    int len = keyLen_ - d - t;
    int bytes = rec > maxRec_ ? packing(keyLen_, rec).bytes : fieldBytes_;
    if (n_ > 0 && kLeafHeader + (n_ + 1) * bytes + stored_ + len > static_cast<int>(kNodeSize)) return false;
    std::size_t at = static_cast<std::size_t>(n_++);
    std::memcpy(keys_.data() + at * static_cast<std::size_t>(keyLen_), key, static_cast<std::size_t>(keyLen_));
    recs_[at] = rec;
    dups_[at] = static_cast<std::uint8_t>(d);
    trails_[at] = static_cast<std::uint8_t>(t);
    stored_ += len;
    trail_ = t;
    if (rec > maxRec_) maxRec_ = rec;
    fieldBytes_ = bytes;
    return true;
}

void LeafPacker::encode(std::int32_t left, std::int32_t right, bool root, char* out) {
    std::size_t keyLen = static_cast<std::size_t>(keyLen_);
    writeLeaf(out, root, size(), left, right, keyLen_, maxRec_, [&](int i, const char*& stretch, std::uint32_t& rec, int& d, int& t) {
        std::size_t at = static_cast<std::size_t>(i);
        d = dups_[at];
        t = trails_[at];
        stretch = keys_.data() + at * keyLen + static_cast<std::size_t>(d);
        rec = recs_[at];
    });
    n_ = stored_ = trail_ = 0;
    maxRec_ = 0;
    fieldBytes_ = packing(keyLen_, 0).bytes;
}

LeafReader::LeafReader(const char* head, const char* keysEnd, int keyLen, char pad)
    : head_(head), keysEnd_(keysEnd), keyLen_(keyLen), pad_(pad) {
    std::memset(pads_, pad, sizeof pads_);
    count_ = static_cast<int>(get16(head + 2));
    left_ = static_cast<std::int32_t>(get32(head + 4));
    right_ = static_cast<std::int32_t>(get32(head + 8));
    recMask_ = get32(head + 14);
    dupMask_ = static_cast<unsigned char>(head[18]);
    trailMask_ = static_cast<unsigned char>(head[19]);
    recBits_ = static_cast<unsigned char>(head[20]);
    dupBits_ = static_cast<unsigned char>(head[21]);
    bytes_ = static_cast<unsigned char>(head[23]);
    fieldMask_ = bytes_ >= 8 ? ~0ull : (1ull << (8 * bytes_)) - 1;
}

std::uint32_t LeafReader::recAt(int i) const { return static_cast<std::uint32_t>(field(i) & recMask_); }

bool LeafReader::find(std::string_view prefix, bool after) {
    const int plen = static_cast<int>(prefix.size());
    // The bytes the last key looked at shares with prefix. A key sharing
    // more than that with the one before it shares as much with prefix and
    // comes before it as that one did. One sharing less (d bytes) shares
    // those d with prefix too, and is compared from there: its count of
    // shared bytes says no more than that, since it stops where the key's
    // pad begins (a key equal to the one before it but for the pad shares
    // fewer bytes than it could), and another writer may share fewer still.
    int match = 0;
    if (pos_ >= 0)
        while (match < plen && key_[match] == prefix[static_cast<std::size_t>(match)]) ++match;
    while (pos_ + 1 < count_) {
        int d, t, stretch;
        const char* bytes = step(d, t, stretch);
        if (pos_ > 0 && d > match) continue;
        // From byte d on, the stored stretch and then the pad bytes.
        int j = d;
        unsigned char mine = 0, theirs = 0;
        for (; j < plen; ++j) {
            mine = static_cast<unsigned char>(j - d < stretch ? bytes[j - d] : pad_);
            theirs = static_cast<unsigned char>(prefix[static_cast<std::size_t>(j)]);
            if (mine != theirs) break;
        }
        bool past = j == plen ? !after : mine > theirs;
        match = j;
        if (past) {
            // The key shares its first d bytes with prefix.
            std::memcpy(key_, prefix.data(), static_cast<std::size_t>(std::min(d, plen)));
            assemble(d, bytes, stretch, t);
            return true;
        }
    }
    pos_ = count_;
    return false;
}

namespace {

// Decodes a node; Store false for a leaf only checks it, filling no lists
// (the keys go through two buffers by turns).
template <bool Store>
bool decodeInto(const char* in, std::uint32_t page, int keyLen, char pad, std::uint32_t recLimit, Node& node, std::size_t* keyBytes = nullptr) {
    node.clear();
    node.page = page;
    node.keyLen = keyLen;
    node.pad = pad;
    if (keyLen < 1 || keyLen > kMaxKeyLen) return false;
    unsigned attr = get16(in);
    int n = static_cast<int>(get16(in + 2));
    node.left = static_cast<std::int32_t>(get32(in + 4));
    node.right = static_cast<std::int32_t>(get32(in + 8));
    if (attr > 3) return false;
    // A sibling is another node's page, or -1.
    auto validLink = [&](std::int32_t link) {
        if (link == -1) return true;
        auto p = static_cast<std::uint32_t>(link);
        return p != 0 && p % kNodeSize == 0 && p != page;
    };
    if (!validLink(node.left) || !validLink(node.right) || (node.left != -1 && node.left == node.right)) return false;
    node.leaf = (attr & 2) != 0;
    node.root = (attr & 1) != 0;
    std::size_t len = static_cast<std::size_t>(keyLen);
    // Entry i after entry i - 1, whose keys share their first `same` bytes.
    auto ascending = [&](int i, std::size_t same) {
        const char* a = node.keys.data() + static_cast<std::size_t>(i - 1) * len;
        int c = std::memcmp(a + same, a + len + same, len - same);
        return c < 0 || (c == 0 && node.recs[static_cast<std::size_t>(i - 1)] < node.recs[static_cast<std::size_t>(i)]);
    };
    if (!node.leaf) {
        if constexpr (!Store) return false;
        if (n < 1 || kInteriorHeader + n * (keyLen + 8) > static_cast<int>(kNodeSize)) return false;
        node.keys.resize(static_cast<std::size_t>(n) * len);
        node.recs.resize(static_cast<std::size_t>(n));
        node.kids.resize(static_cast<std::size_t>(n));
        const char* p = in + kInteriorHeader;
        for (int i = 0; i < n; ++i) {
            std::uint32_t rec = get32be(p + keyLen), kid = get32be(p + keyLen + 4);
            if (rec == 0 || rec > recLimit || kid == 0 || kid % kNodeSize != 0 || kid == page) return false;
            std::memcpy(node.keys.data() + static_cast<std::size_t>(i) * len, p, len);
            node.recs[static_cast<std::size_t>(i)] = rec;
            node.kids[static_cast<std::size_t>(i)] = kid;
            if (i && !ascending(i, 0)) return false;
            p += keyLen + 8;
        }
        return true;
    }
    // The packing must be one that the masks and widths describe exactly, and
    // every count must stay inside the key and the page.
    std::uint32_t recMask = get32(in + 14);
    unsigned dupMask = static_cast<unsigned char>(in[18]), trailMask = static_cast<unsigned char>(in[19]);
    int recBits = static_cast<unsigned char>(in[20]);
    int dupBits = static_cast<unsigned char>(in[21]);
    int trailBits = static_cast<unsigned char>(in[22]);
    int bytes = static_cast<unsigned char>(in[23]);
    if (bytes < 1 || bytes > 8 || recBits < 1 || recBits > 32 || dupBits > 8 || trailBits > 8 ||
        recBits + dupBits + trailBits > bytes * 8 || kLeafHeader + n * bytes > static_cast<int>(kNodeSize))
        return false;
    if (recMask != (recBits == 32 ? 0xFFFFFFFFu : (1u << recBits) - 1) || dupMask != (1u << dupBits) - 1 || trailMask != (1u << trailBits) - 1)
        return false;
    if constexpr (Store) {
        node.keys.resize(static_cast<std::size_t>(n) * len);
        node.recs.resize(static_cast<std::size_t>(n));
        node.counts.resize(static_cast<std::size_t>(n));
    }
    // Room past each key for the copies in whole words.
    char turns[2][kMaxKeyLen + kWord];
    char pads[kWord];
    std::memset(pads, pad, kWord);
    int prevTrail = 0;  // pad bytes ending the key before
    std::uint32_t prevRec = 0;
    const char* info = in + kLeafHeader;
    const char* infoEnd = info + n * bytes;
    std::uint64_t fieldMask = bytes == 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
    int end = static_cast<int>(kNodeSize);
    int stored = 0;
    for (int i = 0; i < n; ++i) {
        std::uint64_t v = 0;
        if (info + 8 <= in + kNodeSize && std::endian::native == std::endian::little) {
            std::memcpy(&v, info, 8);
            v &= fieldMask;
        } else {
            for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(info[b]);
        }
        info += bytes;
        std::uint32_t rec = static_cast<std::uint32_t>(v & recMask);
        int d = static_cast<int>((v >> recBits) & dupMask);
        int t = static_cast<int>((v >> (recBits + dupBits)) & trailMask);
        int stretch = keyLen - d - t;
        if (rec == 0 || rec > recLimit || stretch < 0 || (i == 0 && d != 0) || end - stretch < infoEnd - in) return false;
        end -= stretch;
        char* k;
        const char* before;
        if constexpr (Store) {
            k = node.keys.data() + static_cast<std::size_t>(i) * len;
            before = k - len;
            node.recs[static_cast<std::size_t>(i)] = rec;
        } else {
            k = turns[i & 1];
            before = turns[(i + 1) & 1];
        }
        if constexpr (Store) {
            if (d) std::memcpy(k, before, static_cast<std::size_t>(d));
            std::memcpy(k + d, in + end, static_cast<std::size_t>(stretch));
            std::memset(k + keyLen - t, pad, static_cast<std::size_t>(t));
        } else {
            // Checked only: the parts go in whole words where the page has
            // the room (its first keys lie at its very end).
            copyWords(k, before, d);
            if (end + stretch + kWord <= static_cast<int>(kNodeSize))
                copyWords(k + d, in + end, stretch);
            else
                std::memcpy(k + d, in + end, static_cast<std::size_t>(stretch));
            padWords(k + keyLen - t, pads, t);
        }
        node.maxRec = std::max(node.maxRec, rec);
        // The key's pad bytes: the t the entry gives, and any the writer
        // stored.
        int j = keyLen - t;
        while (j > 0 && k[j - 1] == pad) --j;
        int trail = keyLen - j;
        // Counted the way this engine packs (a writer may have shared fewer
        // bytes than it could, or more, into the pad of the key before): the
        // leading bytes shared with the key before, short of either key's pad.
        int shared = 0;
        if (i) {
            // The first d bytes are the key before's own.
            int m = d + common(std::string_view(before + d, len - static_cast<std::size_t>(d)), std::string_view(k + d, len - static_cast<std::size_t>(d)));
            if (m == keyLen ? prevRec >= rec : static_cast<unsigned char>(before[m]) > static_cast<unsigned char>(k[m])) return false;
            shared = std::min(m, keyLen - std::max(trail, prevTrail));
        }
        prevRec = rec;
        prevTrail = trail;
        stored += keyLen - shared - trail;
        if constexpr (Store) node.counts[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(shared), static_cast<std::uint8_t>(trail)};
    }
    // Sound as stored: every key decoded, its counts and bytes inside the
    // key and the page. It may not fit its page as this engine packs it (a
    // key taking leading bytes that are the trailing pad of the key before,
    // as other writers pack): storedSum then says so, a change splits it,
    // and a page written again unchanged is packed as the file had it.
    node.storedSum = stored;
    if (keyBytes) *keyBytes = kNodeSize - static_cast<std::size_t>(end);
    return true;
}

} // namespace

bool decodeNode(const char* in, std::uint32_t page, int keyLen, char pad, std::uint32_t recLimit, Node& node) {
    return decodeInto<true>(in, page, keyLen, pad, recLimit, node);
}

void decodeKeptLeaf(const char* head, const char* keysEnd, std::uint32_t page, int keyLen, char pad, bool ownPacking, Node& node) {
    node.clear();
    node.page = page;
    node.keyLen = keyLen;
    node.pad = pad;
    unsigned attr = get16(head);
    int n = static_cast<int>(get16(head + 2));
    node.left = static_cast<std::int32_t>(get32(head + 4));
    node.right = static_cast<std::int32_t>(get32(head + 8));
    node.leaf = true;
    node.root = (attr & 1) != 0;
    std::uint32_t recMask = get32(head + 14);
    unsigned dupMask = static_cast<unsigned char>(head[18]), trailMask = static_cast<unsigned char>(head[19]);
    int recBits = static_cast<unsigned char>(head[20]);
    int dupBits = static_cast<unsigned char>(head[21]);
    int bytes = static_cast<unsigned char>(head[23]);
    std::size_t len = static_cast<std::size_t>(keyLen);
    // The keys are put together in whole words, with room past the last
    // one that goes at the end (the packed page has room past its keys),
    // and the lists have room for the entry a change mostly adds.
    node.keys.reserve(static_cast<std::size_t>(n + 1) * len + kWord);
    node.keys.resize(static_cast<std::size_t>(n) * len + kWord);
    node.recs.reserve(static_cast<std::size_t>(n) + 1);
    node.counts.reserve(static_cast<std::size_t>(n) + 1);
    node.recs.resize(static_cast<std::size_t>(n));
    node.counts.resize(static_cast<std::size_t>(n));
    char pads[kWord];
    std::memset(pads, pad, kWord);
    // The page's lines are asked for at once: a page kept packed has mostly
    // left the processor's caches, and its keys are read from the end.
    for (const char* line = head; line < keysEnd; line += 64) __builtin_prefetch(line);
    const char* info = head + kLeafHeader;
    std::uint64_t fieldMask = bytes == 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
    const char* from = keysEnd;
    char* k = node.keys.data();
    std::uint32_t maxRec = 0;
    int stored = 0;
    for (int i = 0; i < n; ++i, info += bytes, k += len) {
        std::uint64_t v = 0;
        if (std::endian::native == std::endian::little && info + 8 <= keysEnd) {
            std::memcpy(&v, info, 8);
            v &= fieldMask;
        } else {
            for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(info[b]);
        }
        std::uint32_t rec = static_cast<std::uint32_t>(v & recMask);
        int d = static_cast<int>((v >> recBits) & dupMask);
        int t = static_cast<int>((v >> (recBits + dupBits)) & trailMask);
        int stretch = keyLen - d - t;
        from -= stretch;
        node.recs[static_cast<std::size_t>(i)] = rec;
        maxRec = std::max(maxRec, rec);
        copyWords(k, k - len, d);
        copyWords(k + d, from, stretch);
        padWords(k + keyLen - t, pads, t);
        Node::KeyCounts& c = node.counts[static_cast<std::size_t>(i)];
        if (ownPacking) {
            c = {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(t)};
        } else {
            std::string_view cur(k, len);
            c.pad = static_cast<std::uint8_t>(trailing(cur, pad));
            c.shared = static_cast<std::uint8_t>(i ? dupCount(std::string_view(k - len, len), cur, c.pad, pad) : 0);
        }
        stored += keyLen - c.shared - c.pad;
    }
    node.keys.resize(static_cast<std::size_t>(n) * len);
    node.maxRec = maxRec;
    node.storedSum = stored;
}

bool checkLeaf(const char* in, std::uint32_t page, int keyLen, char pad, std::uint32_t recLimit, Node& node, std::size_t& keyBytes) {
    return decodeInto<false>(in, page, keyLen, pad, recLimit, node, &keyBytes);
}

} // namespace table
