#include "platform/table/cdx_tag.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/base/error.hpp"

namespace table {
namespace {

// Byte order of two keys of equal length; the first eight bytes compare as one
// number, which settles most comparisons without a call.
int compareKeys(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
        if (n == 8) return 0;
        if (n <= 16) {
            // The last eight bytes, which overlap the first eight (equal).
            std::memcpy(&x, a + n - 8, 8);
            std::memcpy(&y, b + n - 8, 8);
            if (x == y) return 0;
            return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
        }
        return std::memcmp(a + 8, b + 8, n - 8);
    }
    return std::memcmp(a, b, n);
}

int compareEntry(std::string_view a, std::uint32_t ra, std::string_view b, std::uint32_t rb) {
    int c = compareKeys(a.data(), b.data(), a.size());
    if (c) return c;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// Asks for every line of a node's keys at once: a binary search then waits
// for memory once instead of once per probe.
void prefetchKeys(const Node& n) {
    const char* p = n.keys.data();
    const char* end = p + n.keys.size();
    for (; p < end; p += 64) __builtin_prefetch(p);
}

// First entry of a node that is >= (key, rec).
int lowerBound(const Node& n, std::string_view key, std::uint32_t rec) {
    prefetchKeys(n);
    int lo = 0, hi = n.size();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (compareEntry(n.key(mid), n.recs[static_cast<std::size_t>(mid)], key, rec) < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// The entries of an interior node kept as its page: key, record number and
// child page (both stored high byte first) one after the other.
struct Interior {
    const char* entries;
    int count, keyLen;
    Interior(const PackedPage& p, int len) : entries(p.bytes() + 12), count(static_cast<int>(p.entries())), keyLen(len) {}
    int size() const { return count; }
    const char* at(int i) const { return entries + static_cast<std::ptrdiff_t>(i) * (keyLen + 8); }
    std::string_view key(int i) const { return std::string_view(at(i), static_cast<std::size_t>(keyLen)); }
    static std::uint32_t be(const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
    }
    std::uint32_t rec(int i) const { return be(at(i) + keyLen); }
    std::uint32_t kid(int i) const { return be(at(i) + keyLen + 4); }
};

// First entry of a node (decoded, or an interior one as its page) whose key
// satisfies the prefix test.
template <class N> int prefixBound(const N& n, std::string_view prefix, bool after) {
    if constexpr (std::is_same_v<N, Node>) prefetchKeys(n);
    int lo = 0, hi = n.size();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int c = compareKeys(n.key(mid).data(), prefix.data(), prefix.size());
        bool ok = after ? c > 0 : c >= 0;
        if (ok) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Asks for every line of a packed page at once, as soon as it is known: the
// search over it then waits for memory once.
void prefetchPage(const PackedPage* p) {
    const char* end = p->keysEnd();
    for (const char* at = reinterpret_cast<const char*>(p); at < end; at += 64) __builtin_prefetch(at);
    __builtin_prefetch(end - 1);
}

void put16(char* p, unsigned v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

// Deeper than any tree of 2^32 entries with two entries a node.
constexpr std::size_t kMaxDepth = 34;

void CdxTag::initialise(const Text& text) {
    Node& rootNode = cache_.create(true, type_.length, type_.pad(), !directory_);
    rootNode.root = true;
    root_ = rootNode.page;
    writeHeader(text);
}

void CdxTag::writeHeader(const Text& text) {
    char h[1024] = {};
    put32(h, root_);
    put32(h + 4, 0xFFFFFFFFu);  // no free pages
    put32(h + 8, ++counter_);
    put16(h + 12, static_cast<unsigned>(type_.length));
    // Compact and compound; the directory also marks the structure, a tag
    // its kind (unique, with a FOR condition).
    unsigned options = directory_ ? 0xE0u : 0x60u | (text.unique ? 0x01u : 0u) | (text.condition.empty() ? 0u : 0x08u);
    h[14] = static_cast<char>(options);
    h[15] = 1;
    // The pool holds the key expression and then the FOR expression, each
    // ending with a zero byte; lengths count that byte. Together they fill at
    // most the 512 bytes of the pool.
    std::size_t len = std::min<std::size_t>(text.key.size(), 510);
    std::size_t forLen = std::min<std::size_t>(text.condition.size(), 510 - len);
    put16(h + 502, text.descending ? 1u : 0u);
    put16(h + 504, static_cast<unsigned>(len + 1));     // FOR expression: after the key
    put16(h + 506, static_cast<unsigned>(forLen + 1));
    put16(h + 508, 0);                                  // key expression: first
    put16(h + 510, static_cast<unsigned>(len + 1));
    std::memcpy(h + 512, text.key.data(), len);
    std::memcpy(h + 512 + len + 1, text.condition.data(), forLen);
    if (!file_.write(header_, h, sizeof h)) throw base::RuntimeError("Errore di scrittura", "indice");
    rootDirty_ = changed_ = false;
    ++version_;
}

bool CdxTag::loadRoot() {
    unsigned char b[12];
    if (file_.read(header_, b, sizeof b) != static_cast<long>(sizeof b)) return false;
    root_ = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    counter_ = b[8] | (b[9] << 8) | (b[10] << 16) | (static_cast<std::uint32_t>(b[11]) << 24);
    rootDirty_ = changed_ = false;
    ++version_;
    return root_ != 0 && root_ % kNodeSize == 0;
}

void CdxTag::flushHeader() {
    if (!rootDirty_ && !changed_) return;
    auto put = [&](std::uint64_t at, std::uint32_t v) {
        char b[4];
        put32(b, v);
        if (!file_.store(at, b, 4) && !file_.write(at, b, 4)) throw base::RuntimeError("Errore di scrittura", "indice");
    };
    if (rootDirty_) put(header_, root_);
    if (changed_) put(header_ + 8, ++counter_);
    rootDirty_ = changed_ = false;
}

Node& CdxTag::child(const Node& parent, int i, std::size_t depth) {
    if (depth >= kMaxDepth) cache_.damaged();
    return node(parent.kids[static_cast<std::size_t>(i)]);
}

Node& CdxTag::rightOf(const Node& leaf) {
    Node& r = node(static_cast<std::uint32_t>(leaf.right));
    if (!r.leaf || r.left != static_cast<std::int32_t>(leaf.page) || r.size() == 0 ||
        (leaf.size() && compareEntry(leaf.key(leaf.size() - 1), leaf.recs.back(), r.key(0), r.recs.front()) >= 0))
        cache_.damaged();
    return r;
}

Node& CdxTag::leftOf(const Node& leaf) {
    Node& l = node(static_cast<std::uint32_t>(leaf.left));
    if (!l.leaf || l.right != static_cast<std::int32_t>(leaf.page) || l.size() == 0 ||
        (leaf.size() && compareEntry(l.key(l.size() - 1), l.recs.back(), leaf.key(0), leaf.recs.front()) >= 0))
        cache_.damaged();
    return l;
}

CdxTag::Bounds CdxTag::Bounds::of(const Node& parent, int i) const {
    Bounds b = *this;
    if (i > 0) {
        b.low = true;
        b.lowKey = parent.key(i - 1);
        b.lowRec = parent.recs[static_cast<std::size_t>(i - 1)];
    }
    b.high = true;
    b.highKey = parent.key(i);
    b.highRec = parent.recs[static_cast<std::size_t>(i)];
    return b;
}

CdxTag::Bounds CdxTag::Bounds::below(bool hasLow, std::string_view lk, std::uint32_t lr, std::string_view hk, std::uint32_t hr) const {
    Bounds b = *this;
    if (hasLow) {
        b.low = true;
        b.lowKey = lk;
        b.lowRec = lr;
    }
    b.high = true;
    b.highKey = hk;
    b.highRec = hr;
    return b;
}

bool CdxTag::Bounds::hold(const Node& n) const {
    if (n.size() == 0) return true;
    return hold(n.key(0), n.recs.front(), n.key(n.size() - 1), n.recs.back());
}

bool CdxTag::Bounds::hold(std::string_view firstKey, std::uint32_t firstRec, std::string_view lastKey, std::uint32_t lastRec) const {
    if (low && compareEntry(firstKey, firstRec, lowKey, lowRec) <= 0) return false;
    return !high || compareEntry(lastKey, lastRec, highKey, highRec) <= 0;
}

void CdxTag::checkBounds(const Bounds& b, Node& n) {
    // Once a node is read: changes made here keep every node within its
    // separators, and another process's change drops the cache.
    if (n.bounded) return;
    if (!b.hold(n)) cache_.damaged();
    n.bounded = true;
}

Node& CdxTag::descend(std::string_view key, std::uint32_t rec, bool raiseSeparators) {
    path_.clear();
    Node* n = &node(root_);
    Bounds b;
    while (!n->leaf) {
        int i = lowerBound(*n, key, rec);
        if (i == n->size()) {
            i = n->size() - 1;
            if (raiseSeparators) {
                n->setEntry(i, key, rec);
                cache_.markDirty(*n);
            }
        }
        path_.push_back({n, i});
        b = b.of(*n, i);
        n = &child(*n, i, path_.size());
        checkBounds(b, *n);
    }
    if (n->size() == 0 && !path_.empty()) cache_.damaged();
    return *n;
}

void CdxTag::insert(std::string_view key, std::uint32_t rec) {
    cache_.trim();
    Node& leaf = descend(key, rec, true);
    int pos = lowerBound(leaf, key, rec);
    // The neighbour on the side the entry goes in at must not hold it: a
    // separator that sent it to the wrong leaf would break the order.
    if (pos == 0 && leaf.left != -1 && leaf.size()) {
        Node& l = leftOf(leaf);
        if (compareEntry(l.key(l.size() - 1), l.recs.back(), key, rec) >= 0) cache_.damaged();
    }
    if (pos == leaf.size() && leaf.right != -1 && leaf.size()) {
        Node& r = rightOf(leaf);
        if (compareEntry(r.key(0), r.recs.front(), key, rec) <= 0) cache_.damaged();
    }
    leaf.insertAt(pos, key, rec);
    cache_.markDirty(leaf);
    touched();
    if (!leaf.fits()) split(&leaf, pos, path_.size());
}

void CdxTag::split(Node* cur, int hint, std::size_t level) {
    while (!cur->fits()) {
        int n = cur->size();
        // An entry added at the very end (appends in key order) leaves the
        // left node full; otherwise the node splits in the middle, moved left
        // as far as the left part needs to fit.
        int m = (cur->right == -1 && hint == n - 1) ? n - 1 : n / 2;
        if (cur->leaf)
            while (m > 1 && cur->leafBytesOfFirst(m) > static_cast<int>(kNodeSize)) --m;
        m = std::clamp(m, 1, n - 1);
        Node& right = cache_.create(cur->leaf, type_.length, type_.pad(), !directory_);
        cur->moveTail(m, right);
        right.left = static_cast<std::int32_t>(cur->page);
        right.right = cur->right;
        if (cur->right != -1) {
            Node& rr = node(static_cast<std::uint32_t>(cur->right));
            rr.left = static_cast<std::int32_t>(right.page);
            cache_.markDirty(rr);
        }
        cur->right = static_cast<std::int32_t>(right.page);
        cache_.markDirty(*cur);
        if (level == 0) {
            Node& top = cache_.create(false, type_.length, type_.pad(), !directory_);
            top.insertAt(0, cur->key(cur->size() - 1), cur->recs.back(), cur->page);
            top.insertAt(1, right.key(right.size() - 1), right.recs.back(), right.page);
            cur->root = false;
            top.root = true;
            root_ = top.page;
            rootDirty_ = true;
            path_.insert(path_.begin(), Step{&top, 0});
            level = 1;
        } else {
            Step& st = path_[level - 1];
            std::string oldKey(st.node->key(st.index));
            std::uint32_t oldRec = st.node->recs[static_cast<std::size_t>(st.index)];
            st.node->setEntry(st.index, cur->key(cur->size() - 1), cur->recs.back());
            st.node->insertAt(st.index + 1, oldKey, oldRec, right.page);
            cache_.markDirty(*st.node);
        }
        Step& st = path_[level - 1];
        if (!cur->fits()) continue;  // the left part splits again first
        if (!right.fits()) {
            // The right part is still too long (long keys compressing badly):
            // it splits again under the same parent.
            st.index += 1;
            cur = &right;
            hint = -1;
            continue;
        }
        hint = st.index + 1;
        cur = st.node;
        --level;
    }
}

void CdxTag::raise(std::size_t level, const Node* c) {
    for (; level > 0; --level) {
        Step& st = path_[level - 1];
        st.node->setEntry(st.index, c->key(c->size() - 1), c->recs.back());
        cache_.markDirty(*st.node);
        if (st.index != st.node->size() - 1) return;
        c = st.node;
    }
}

bool CdxTag::remove(std::string_view key, std::uint32_t rec) {
    cache_.trim();
    Node& leaf = descend(key, rec, false);
    int pos = lowerBound(leaf, key, rec);
    if (pos == leaf.size() || compareEntry(leaf.key(pos), leaf.recs[static_cast<std::size_t>(pos)], key, rec) != 0) return false;
    leaf.eraseAt(pos);
    cache_.markDirty(leaf);
    touched();
    std::size_t level = path_.size();
    if (leaf.size() == 0) {
        removeEmpty(leaf, level);
        return true;
    }
    if (pos == leaf.size()) raise(level, &leaf);
    // The key after the removed one loses what it shared with it, so the
    // leaf can grow: it splits as after an insert.
    if (!leaf.fits()) split(&leaf, -1, level);
    else mergeRight(leaf, level);
    return true;
}

void CdxTag::mergeRight(Node& leaf, std::size_t level) {
    if (level == 0) return;
    Step& st = path_[level - 1];
    if (st.index + 1 >= st.node->size() || leaf.right == -1) return;
    if (leaf.leafBytesOfFirst(leaf.size()) > static_cast<int>(kNodeSize) / 4) return;
    std::uint32_t page = st.node->kids[static_cast<std::size_t>(st.index + 1)];
    if (page != static_cast<std::uint32_t>(leaf.right)) return;
    Node& r = rightOf(leaf);
    int n = leaf.size();
    for (int i = 0; i < r.size(); ++i) leaf.insertAt(n + i, r.key(i), r.recs[static_cast<std::size_t>(i)]);
    if (!leaf.fits()) {
        // Together they would not fit: put the entries back where they were.
        for (int i = r.size() - 1; i >= 0; --i) leaf.eraseAt(n + i);
        cache_.markDirty(leaf);
        return;
    }
    leaf.right = r.right;
    if (r.right != -1) {
        Node& rr = node(static_cast<std::uint32_t>(r.right));
        rr.left = static_cast<std::int32_t>(leaf.page);
        cache_.markDirty(rr);
    }
    cache_.markDirty(leaf);
    // The joined leaf ends where the right one ended.
    st.node->setEntry(st.index, leaf.key(leaf.size() - 1), leaf.recs.back());
    st.node->eraseAt(st.index + 1);
    cache_.markDirty(*st.node);
    // No tree refers to the right page any more.
    r.keys.clear();
    r.recs.clear();
    r.counts.clear();
    cache_.release(r);
}

void CdxTag::removeEmpty(Node& leaf, std::size_t level) {
    Node* cur = &leaf;
    while (cur->size() == 0 && level > 0) {
        if (cur->left != -1) {
            Node& l = node(static_cast<std::uint32_t>(cur->left));
            l.right = cur->right;
            cache_.markDirty(l);
        }
        if (cur->right != -1) {
            Node& r = node(static_cast<std::uint32_t>(cur->right));
            r.left = cur->left;
            cache_.markDirty(r);
        }
        // No tree refers to the emptied page any more.
        cache_.release(*cur);
        Step st = path_[--level];
        st.node->eraseAt(st.index);
        cache_.markDirty(*st.node);
        if (st.node->size() > 0 && st.index == st.node->size()) raise(level, st.node);
        cur = st.node;
    }
    if (cur->size() == 0 && level == 0 && !cur->leaf) {
        cur->leaf = true;
        cur->kids.clear();
        cur->hintEpoch = 0;
        cur->storedSum = 0;
        cur->maxRec = 0;
        cache_.markDirty(*cur);
    }
}

void CdxTag::build(const EntrySource& source) {
    // Level by level from the sorted entries: each node is filled at once and
    // written out in runs of adjacent pages, never kept; the last entry of
    // each node goes up as its separator in the level above. No entries
    // leave one empty leaf as the root.
    using Entry = std::pair<std::string_view, std::uint32_t>;
    std::vector<std::pair<std::string, std::uint32_t>> seps, upKeys;
    std::vector<Entry> up;
    std::vector<std::uint32_t> pages, kids;
    std::string out;
    std::uint64_t outAt = 0;
    auto spill = [&] {
        if (!out.empty() && !file_.write(outAt, out.data(), out.size())) throw base::RuntimeError("Errore di scrittura", "indice");
        out.clear();
    };
    // The room of the page at `page` in the run to be written.
    auto room = [&](std::uint32_t page) {
        if (!out.empty() && outAt + out.size() != page) spill();
        if (out.empty()) outAt = page;
        out.resize(out.size() + kNodeSize);
        return out.data() + out.size() - kNodeSize;
    };
    // The leaves, packed straight from the entries as they come.
    {
        LeafPacker leaf(type_.length, type_.pad());
        std::uint32_t page = cache_.reserve(kNodeSize);
        std::int32_t left = -1;
        const char* k;
        std::uint32_t r;
        for (bool more = source(k, r); more; more = source(k, r)) {
            if (leaf.add(k, r)) continue;
            std::uint32_t next = cache_.reserve(kNodeSize);
            seps.emplace_back(std::string(leaf.lastKey()), leaf.lastRec());
            leaf.encode(left, static_cast<std::int32_t>(next), false, room(page));
            if (out.size() >= 128 * 1024) spill();
            pages.push_back(page);
            left = static_cast<std::int32_t>(page);
            page = next;
            leaf.add(k, r);
        }
        if (leaf.size()) seps.emplace_back(std::string(leaf.lastKey()), leaf.lastRec());
        leaf.encode(left, -1, pages.empty(), room(page));
        pages.push_back(page);
        spill();
    }
    while (pages.size() > 1) {
        upKeys.swap(seps);
        up.clear();
        for (auto& [k, r] : upKeys) up.emplace_back(k, r);
        kids = pages;
        const Entry* entries = up.data();
        std::size_t count = up.size();
        seps.clear();
        pages.clear();
        std::size_t i = 0;
        std::uint32_t page = cache_.reserve(kNodeSize);
        std::int32_t left = -1;
        bool again;
        // One node filled again and again, keeping the room of its lists.
        Node nd;
        do {
            nd.clear();
            nd.page = page;
            nd.leaf = false;
            nd.keyLen = type_.length;
            nd.pad = type_.pad();
            i += static_cast<std::size_t>(nd.fillFrom(entries + i, static_cast<int>(count - i), kids.data() + i));
            again = i < count;
            std::uint32_t next = again ? cache_.reserve(kNodeSize) : 0;
            nd.left = left;
            nd.right = again ? static_cast<std::int32_t>(next) : -1;
            if (!encodeNode(nd, !again && pages.empty(), room(page))) cache_.damaged();
            if (out.size() >= 128 * 1024) spill();
            if (nd.size()) seps.emplace_back(std::string(nd.key(nd.size() - 1)), nd.recs.back());
            pages.push_back(page);
            left = static_cast<std::int32_t>(page);
            page = next;
        } while (again);
        spill();
    }
    if (root_) {
        Node& old = node(root_);
        old.root = false;
        cache_.markDirty(old);
    }
    root_ = pages[0];
    rootDirty_ = true;
    touched();
}

void CdxTag::build(const std::string& keys, const std::vector<std::uint32_t>& recs) {
    std::size_t len = static_cast<std::size_t>(type_.length), i = 0;
    build([&](const char*& k, std::uint32_t& r) {
        if (i == recs.size()) return false;
        k = keys.data() + i * len;
        r = recs[i++];
        return true;
    });
}

bool CdxTag::normalise(TagCursor& c) {
    Node* n = &node(c.leaf);
    if (c.pos < n->size()) return true;
    if (n->right == -1) {
        c.pos = -1;
        return false;
    }
    n = &rightOf(*n);
    c = {n->page, 0};
    return true;
}

bool CdxTag::first(TagCursor& c) {
    cache_.trim();
    Node* n = &node(root_);
    for (std::size_t depth = 1; !n->leaf; ++depth) n = &child(*n, 0, depth);
    c = {n->page, 0};
    return normalise(c);
}

bool CdxTag::last(TagCursor& c) {
    cache_.trim();
    Node* n = &node(root_);
    for (std::size_t depth = 1; !n->leaf; ++depth) n = &child(*n, n->size() - 1, depth);
    c = {n->page, n->size() - 1};
    if (c.pos >= 0) return true;
    if (n->left == -1) return false;
    n = &leftOf(*n);
    c = {n->page, n->size() - 1};
    return true;
}

bool CdxTag::next(TagCursor& c) {
    cache_.trim();
    ++c.pos;
    return normalise(c);
}

bool CdxTag::next(TagCursor& c, std::string_view& k, std::uint32_t& r) {
    readWholeWhenMissing();
    // Within a packed leaf already found, the step reads nothing into the
    // cache, and so leaves it as it is.
    if (!placed(c) || !place_.page || place_.epoch != cache_.epoch()) cache_.trim();
    if (placed(c)) {
        const PackedPage* p = place_.epoch == cache_.epoch() ? place_.page : nullptr;
        if (!p && (p = cache_.packedPage(c.leaf, type_.length, !directory_)) && p->leaf()) {
            // Another copy of the page than the reader's (read again, or
            // packed anew from its decoded node): the reader is made again
            // over it.
            if ((p != place_.made || place_.madeEpoch != cache_.epoch()) && !replace(p, c.pos)) p = nullptr;
            else {
                place_.page = place_.made = p;
                place_.epoch = place_.madeEpoch = cache_.epoch();
            }
        }
        if (p && p->leaf()) {
            // On through the packed leaf as it stands.
            LeafReader& rd = place_.reader;
            rd.bind(p->bytes(), p->keysEnd());
            if (rd.next()) {
                c.pos = rd.pos();
                place_.at = c;
                k = rd.key();
                r = rd.rec();
                return true;
            }
            if (rd.right() == -1) return c.pos = -1, false;
            return enterRight(c.leaf, rd.right(), rd.key(), rd.rec(), c, k, r);
        }
    }
    ++c.pos;
    Node* n = &node(c.leaf);
    if (c.pos >= n->size()) {
        if (n->right == -1) return c.pos = -1, false;
        if (n->size() == 0) {
            n = &rightOf(*n);
            c = {n->page, 0};
            k = n->key(0);
            r = n->recs.front();
            return true;
        }
        return enterRight(n->page, n->right, n->key(n->size() - 1), n->recs.back(), c, k, r);
    }
    k = n->key(c.pos);
    r = n->recs[static_cast<std::size_t>(c.pos)];
    return true;
}

std::size_t CdxTag::nextMany(TagCursor& c, std::size_t most, std::vector<TagCursor>& at, std::vector<std::uint32_t>& recs) {
    std::size_t got = 0;
    std::string_view k;
    std::uint32_t r = 0;
    // A long walk reads the leaves it goes through as it meets them, in runs
    // of those that follow in the file (see NodeCache::find): it does not
    // read the tag whole, which would read the leaves on either side of it
    // too (the pages read up to here, the walk's seek among them, are taken
    // as seen).
    for (; got < most && (readsSeen_ = cache_.pagesRead(), next(c, k, r));) {
        at.push_back(c);
        recs.push_back(r);
        ++got;
        // On through the rest of the packed leaf it stands in, with none of
        // the lookups of a step of its own.
        if (!placed(c) || !place_.page || place_.epoch != cache_.epoch()) continue;
        LeafReader& rd = place_.reader;
        while (got < most && rd.next()) {
            c.pos = rd.pos();
            at.push_back(c);
            recs.push_back(rd.rec());
            ++got;
        }
        place_.at = c;
    }
    return got;
}

bool CdxTag::replace(const PackedPage* p, int pos) {
    LeafReader r(p->bytes(), p->keysEnd(), type_.length, type_.pad());
    while (r.pos() < pos)
        if (!r.next()) return false;
    place_.reader = r;
    return true;
}

bool CdxTag::enterRight(std::uint32_t from, std::int32_t right, std::string_view lastKey, std::uint32_t lastRec, TagCursor& c,
                        std::string_view& k, std::uint32_t& r) {
    NodeCache::Found f = cache_.find(static_cast<std::uint32_t>(right), type_.length, type_.pad(), !directory_);
    if (f.packed) {
        if (!f.packed->leaf()) cache_.damaged();
        LeafReader rd(f.packed->bytes(), f.packed->keysEnd(), type_.length, type_.pad());
        if (rd.left() != static_cast<std::int32_t>(from) || !rd.next() || compareEntry(lastKey, lastRec, rd.key(), rd.rec()) >= 0)
            cache_.damaged();
        c = {static_cast<std::uint32_t>(right), 0};
        place(c, rd, f.packed);
        k = place_.reader.key();
        r = place_.reader.rec();
        return true;
    }
    const Node& n = *f.node;
    if (!n.leaf || n.left != static_cast<std::int32_t>(from) || n.size() == 0 || compareEntry(lastKey, lastRec, n.key(0), n.recs.front()) >= 0)
        cache_.damaged();
    c = {n.page, 0};
    k = n.key(0);
    r = n.recs.front();
    return true;
}

std::uint32_t CdxTag::recAhead(const TagCursor& c, int ahead) const {
    int pos = c.pos + ahead;
    std::uint32_t page = c.leaf;
    for (int steps = 0; steps <= ahead + 1; ++steps) {
        if (const Node* n = cache_.cached(page, type_.length, !directory_)) {
            if (pos < n->size()) return n->recs[static_cast<std::size_t>(pos)];
            if (n->right == -1) return 0;
            pos -= n->size();
            page = static_cast<std::uint32_t>(n->right);
        } else if (const PackedPage* p = cache_.packedPage(page, type_.length, !directory_); p && p->leaf()) {
            LeafReader rd(p->bytes(), p->keysEnd(), type_.length, type_.pad());
            if (pos < rd.size()) return rd.recAt(pos);
            if (rd.right() == -1) return 0;
            pos -= rd.size();
            page = static_cast<std::uint32_t>(rd.right());
        } else {
            return 0;
        }
    }
    return 0;
}

bool CdxTag::prev(TagCursor& c) {
    cache_.trim();
    --c.pos;
    if (c.pos >= 0) return true;
    Node& n = node(c.leaf);
    if (n.left == -1) return c.pos = -1, false;
    Node& l = leftOf(n);
    c = {l.page, l.size() - 1};
    return true;
}

// Whether a key, compared on prefix.size() bytes, is where a seek for prefix
// stops: at or past it (strictly past it when after).
static bool reaches(std::string_view key, std::string_view prefix, bool after) {
    int cmp = compareKeys(key.data(), prefix.data(), prefix.size());
    return after ? cmp > 0 : cmp >= 0;
}

NodeCache::Found CdxTag::fromHint(std::uintptr_t h) {
    if (h & 1) {
        auto* p = reinterpret_cast<const PackedPage*>(h & ~std::uintptr_t{1});
        prefetchPage(p);
        p->used = true;
        return {nullptr, p};
    }
    auto* n = reinterpret_cast<Node*>(h);
    n->used = true;
    return {n, nullptr};
}

NodeCache::Found CdxTag::childOf(Node& parent, int i) {
    std::uint64_t epoch = cache_.epoch();
    auto at = static_cast<std::size_t>(i);
    if (parent.hintEpoch == epoch && at < parent.hints.size()) {
        if (std::uintptr_t h = parent.hints[at]) return fromHint(h);
    } else {
        parent.hints.assign(static_cast<std::size_t>(parent.size()), 0);
        parent.hintEpoch = epoch;
    }
    NodeCache::Found f = cache_.find(parent.kids[at], type_.length, type_.pad(), !directory_);
    // A look-up that took something out of the cache leaves the hints of
    // this epoch unused.
    if (cache_.epoch() == epoch) parent.hints[at] = hintOf(f);
    return f;
}

NodeCache::Found CdxTag::childOf(const PackedPage& parent, int i, std::uint32_t kid) {
    std::uint64_t epoch = cache_.epoch();
    std::uint64_t* hints = parent.hints();
    if (hints[0] == epoch) {
        if (std::uintptr_t h = hints[1 + i]) return fromHint(h);
    } else {
        std::memset(hints + 1, 0, 8 * parent.entries());
        hints[0] = epoch;
    }
    NodeCache::Found f = cache_.find(kid, type_.length, type_.pad(), !directory_);
    // The parent's page stays while the epoch does.
    if (cache_.epoch() == epoch) hints[1 + i] = hintOf(f);
    return f;
}

void CdxTag::checkBefore(std::uint32_t page, std::int32_t left, std::string_view prefix, bool after) {
    NodeCache::Found f = cache_.find(static_cast<std::uint32_t>(left), type_.length, type_.pad(), !directory_);
    if (f.packed) {
        if (!f.packed->leaf()) cache_.damaged();
        LeafReader r(f.packed->bytes(), f.packed->keysEnd(), type_.length, type_.pad());
        if (r.right() != static_cast<std::int32_t>(page) || r.size() == 0) cache_.damaged();
        while (r.next()) {
        }
        if (reaches(r.key(), prefix, after)) cache_.damaged();
        return;
    }
    const Node& l = *f.node;
    if (!l.leaf || l.right != static_cast<std::int32_t>(page) || l.size() == 0 || reaches(l.key(l.size() - 1), prefix, after))
        cache_.damaged();
}

void CdxTag::readWholeWhenMissing() {
    // Looked at every so many operations: how many pages came from the file.
    constexpr std::uint64_t kEvery = 1024, kReads = 16;
    if (++operations_ % kEvery) return;
    std::uint64_t reads = cache_.pagesRead() - readsSeen_;
    if (reads >= kReads && operations_ >= nextWhole_) readWhole();
    readsSeen_ = cache_.pagesRead();
}

void CdxTag::readWhole() {
    std::vector<std::uint32_t> level{root_}, below;
    for (std::size_t depth = 1; !level.empty() && depth < kMaxDepth; ++depth) {
        // A level that would not fit stays where it is (read as used).
        if (level.size() * cache_.packedAverage() > cache_.tagRoom()) break;
        std::sort(level.begin(), level.end());
        cache_.readPages(level, type_.length, type_.pad(), !directory_);
        below.clear();
        // Pages that did not come (no valid node: left for the read that
        // needs them to report) lead nowhere.
        for (std::uint32_t page : level) {
            if (const PackedPage* p = cache_.packedPage(page, type_.length, !directory_)) {
                if (p->leaf()) continue;
                Interior v(*p, type_.length);
                for (int i = 0; i < v.size(); ++i) below.push_back(v.kid(i));
            } else if (const Node* n = cache_.cached(page, type_.length, !directory_); n && !n->leaf) {
                below.insert(below.end(), n->kids.begin(), n->kids.end());
            }
        }
        level.swap(below);
    }
    nextWhole_ = operations_ + std::max<std::uint64_t>(1024, cache_.tagRoom() / cache_.packedAverage());
}

bool CdxTag::seekFirst(std::string_view prefix, bool after, TagCursor& c) {
    readWholeWhenMissing();
    cache_.trim();
    NodeCache::Found f = cache_.find(root_, type_.length, type_.pad(), !directory_);
    Node* n = nullptr;
    Bounds b;
    for (std::size_t depth = 1;; ++depth) {
        if (const PackedPage* p = f.packed; p && !p->leaf()) {
            // An interior node kept as its page, searched as it stands and
            // checked once against the separators above it.
            Interior v(*p, type_.length);
            if (depth > 1 && !p->bounded) {
                if (!b.hold(v.key(0), v.rec(0), v.key(v.size() - 1), v.rec(v.size() - 1))) cache_.damaged();
                p->bounded = true;
            }
            if (depth >= kMaxDepth) cache_.damaged();
            // Past every separator the search still goes down the last child,
            // so that a separator below its child's keys is found out.
            int i = std::min(prefixBound(v, prefix, after), v.size() - 1);
            b = b.below(i > 0, i > 0 ? v.key(i - 1) : std::string_view(), i > 0 ? v.rec(i - 1) : 0, v.key(i), v.rec(i));
            f = childOf(*p, i, v.kid(i));
            continue;
        }
        if (const PackedPage* p = f.packed) {
            std::uint32_t page = p->page;
            // A leaf in its packed form is searched as it stands, its entries
            // checked against the separators above as they go by.
            LeafReader r(p->bytes(), p->keysEnd(), type_.length, type_.pad());
            if (r.next()) {
                if (b.low && compareEntry(r.key(), r.rec(), b.lowKey, b.lowRec) <= 0) cache_.damaged();
                if (reaches(r.key(), prefix, after)) {
                    if (r.left() != -1) checkBefore(page, r.left(), prefix, after);
                } else if (!r.find(prefix, after)) {
                    // Past its last entry (a parent entry above its child's
                    // last): the leaf's right neighbour holds the place.
                    n = &node(page);
                    break;
                }
                // Not past the separator above (the last child, gone down
                // to when the prefix is past every separator, may be).
                if (b.high && compareEntry(r.key(), r.rec(), b.highKey, b.highRec) > 0) cache_.damaged();
                c = {page, r.pos()};
                place(c, r, p);
                return true;
            }
            n = &node(page);
            break;
        }
        n = f.node;
        if (depth > 1) checkBounds(b, *n);
        if (n->leaf) break;
        if (depth >= kMaxDepth) cache_.damaged();
        int i = std::min(prefixBound(*n, prefix, after), n->size() - 1);
        b = b.of(*n, i);
        f = childOf(*n, i);
    }
    c = {n->page, prefixBound(*n, prefix, after)};
    if (c.pos == 0 && n->left != -1 && n->size()) checkBefore(n->page, n->left, prefix, after);
    if (c.pos < n->size()) return true;
    // On to the right neighbour, whose first entry must then be the place.
    if (!normalise(c)) return false;
    if (!reaches(key(c), prefix, after)) cache_.damaged();
    return true;
}

bool CdxTag::containsKey(std::string_view k) {
    TagCursor c;
    return seekFirst(k, false, c) && key(c) == k;
}

bool CdxTag::locate(std::string_view key, std::uint32_t rec, TagCursor& c) {
    cache_.trim();
    Node& leaf = descend(key, rec, false);
    c = {leaf.page, lowerBound(leaf, key, rec)};
    return normalise(c);
}

std::string_view CdxTag::key(const TagCursor& c) {
    if (placed(c)) return place_.reader.key();
    return node(c.leaf).key(c.pos);
}
std::uint32_t CdxTag::rec(const TagCursor& c) {
    if (placed(c)) return place_.reader.rec();
    return node(c.leaf).recs[static_cast<std::size_t>(c.pos)];
}

double CdxTag::fraction(std::string_view key, std::uint32_t rec) {
    cache_.trim();
    // Each level places the entry at (child index + place inside the child) /
    // children, so the first entry is 0 and the last is 1.
    Node& leaf = descend(key, rec, false);
    int n = leaf.size();
    double f = n > 1 ? static_cast<double>(std::min(lowerBound(leaf, key, rec), n - 1)) / (n - 1) : 0;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) f = (it->index + f) / it->node->size();
    return std::clamp(f, 0.0, 1.0);
}

bool CdxTag::atFraction(double f, TagCursor& c) {
    cache_.trim();
    f = std::clamp(f, 0.0, 1.0);
    Node* n = &node(root_);
    for (std::size_t depth = 1; !n->leaf; ++depth) {
        int size = n->size();
        double x = f * size;
        int i = std::min(size - 1, static_cast<int>(x));
        f = std::min(1.0, x - i);
        n = &child(*n, i, depth);
    }
    int size = n->size();
    c = {n->page, size > 1 ? static_cast<int>(f * (size - 1) + 0.5) : 0};
    if (normalise(c)) return true;
    return last(c);
}

std::vector<std::pair<std::string, std::uint32_t>> CdxTag::entries() {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    TagCursor c;
    for (bool ok = first(c); ok; ok = next(c)) out.emplace_back(std::string(key(c)), rec(c));
    return out;
}

} // namespace table
