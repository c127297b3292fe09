#include "platform/table/node_cache.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/base/error.hpp"

namespace table {
namespace {

// The most bytes one write of adjacent nodes takes.
constexpr std::size_t kFlushRun = 128 * 1024;
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
// Where the file header keeps the head of the free list.
constexpr std::uint64_t kFreeHead = 4;

void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

CacheBounds& bounds() {
    static CacheBounds b;
    return b;
}

} // namespace

void setCacheBounds(const CacheBounds& b) {
    bounds() = b;
    bounds().nodeBytes = std::max(b.nodeBytes, CacheBounds::kLeastNodeBytes);
    bounds().sharedNodeBytes = std::max(b.sharedNodeBytes, CacheBounds::kLeastNodeBytes);
}
const CacheBounds& cacheBounds() { return bounds(); }

template <class T> void PageMap<T>::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{0, nullptr});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
        if (s.page) put(s.node);
}

template <class T> void PageMap<T>::put(T* n) {
    // At most three slots in four taken.
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    std::size_t i = home(n->page);
    while (slots_[i].page && slots_[i].page != n->page) i = (i + 1) & mask_;
    if (!slots_[i].page) ++count_;
    slots_[i] = {n->page, n};
}

template <class T> void PageMap<T>::erase(std::uint32_t page) {
    if (count_ == 0) return;
    std::size_t i = home(page);
    while (slots_[i].page != page) {
        if (!slots_[i].page) return;
        i = (i + 1) & mask_;
    }
    // The entries after it that would no longer be found move back into the gap.
    for (std::size_t j = (i + 1) & mask_; slots_[j].page; j = (j + 1) & mask_) {
        std::size_t h = home(slots_[j].page);
        bool between = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (!between) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = {0, nullptr};
    --count_;
}

template <class T> void PageMap<T>::fit() {
    if (slots_.size() <= 64 || count_ * 8 > slots_.size()) return;
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t size = 64;
    while ((count_ + 1) * 4 > size * 3 / 2) size *= 2;
    slots_.assign(size, Slot{0, nullptr});
    mask_ = size - 1;
    count_ = 0;
    for (const Slot& s : old)
        if (s.page) put(s.node);
}

template class PageMap<Node>;
template class PageMap<PackedPage>;

void NodeCache::releaseFreedMemory() { ::malloc_trim(0); }

std::size_t NodeCache::packedFootprint(const PackedPage& p) {
    // As the allocator holds it: its usable bytes and its header.
    return ::malloc_usable_size(const_cast<PackedPage*>(&p)) + sizeof(void*);
}

std::unique_ptr<Node> NodeCache::spare() {
    if (spares_.empty()) return std::make_unique<Node>();
    auto n = std::move(spares_.back());
    spares_.pop_back();
    spareBytes_ -= footprint(*n);
    return n;
}

void NodeCache::keepPacked(std::uint32_t page, const char* encoded, std::size_t keyBytes, int keyLen, bool records, bool own) {
    std::size_t count = PackedPage::pageEntries(encoded);
    bool leaf = (static_cast<unsigned char>(encoded[0]) & 2) != 0;
    std::size_t head = leaf ? 24 + count * static_cast<std::size_t>(static_cast<unsigned char>(encoded[23])) : 12 + count * static_cast<std::size_t>(keyLen + 8);
    std::size_t tail = leaf ? keyBytes : 0;
    // An interior node is never empty (one that is stays decoded).
    if (head + tail > kNodeSize || (!leaf && count == 0)) return;
    dropPacked(page);
    PackedPtr p(static_cast<PackedPage*>(::operator new(packedBytes(head, tail, leaf, count))));
    p->page = page;
    p->head = static_cast<std::uint16_t>(head);
    p->tail = static_cast<std::uint16_t>(tail);
    p->used = true;
    p->spared = p->bounded = false;
    p->own = own;
    p->keyLen = static_cast<std::uint8_t>(keyLen);
    p->records = records;
    std::memcpy(p->bytes(), encoded, head);
    std::memcpy(p->bytes() + head, encoded + kNodeSize - tail, tail);
    std::memset(p->bytes() + head + tail, 0, kPackedSlack);
    if (!leaf) *p->hints() = 0;
    p->slot = static_cast<std::uint32_t>(packed_.size());
    packedBytes_ += packedFootprint(*p);
    packedMap_.put(p.get());
    packed_.push_back(std::move(p));
    if (Node* node = map_.find(page)) node->packedCopy = true;
}

void NodeCache::keepEncoded(const Node& node, const char* encoded) {
    std::size_t n = PackedPage::pageEntries(encoded);
    std::size_t free = static_cast<unsigned char>(encoded[12]) | (static_cast<std::size_t>(static_cast<unsigned char>(encoded[13])) << 8);
    bool leaf = (static_cast<unsigned char>(encoded[0]) & 2) != 0;
    keepPacked(node.page, encoded, leaf ? kNodeSize - 24 - n * static_cast<unsigned char>(encoded[23]) - free : 0, node.keyLen, node.records,
               node.fits());
}

void NodeCache::dropPacked(std::uint32_t page) {
    PackedPage* p = packedMap_.find(page);
    if (!p) return;
    ++epoch_;
    if (Node* n = map_.find(page)) n->packedCopy = false;
    packedMap_.erase(page);
    packedBytes_ -= packedFootprint(*p);
    std::size_t slot = p->slot;
    if (slot + 1 != packed_.size()) {
        packed_[slot] = std::move(packed_.back());
        packed_[slot]->slot = static_cast<std::uint32_t>(slot);
    }
    packed_.pop_back();
}

std::size_t NodeCache::evictPacked() {
    std::size_t before = packedBytes_;
    // A clock as over the nodes; a page that goes leaves its slot to the
    // last one, which the hand looks at next.
    std::size_t bound = byteBound(), target = bound - bound / 16;
    std::size_t spared = 0, total = packed_.size();
    while (!packed_.empty() && held() > target) {
        if (packedHand_ >= packed_.size()) packedHand_ = 0;
        PackedPage& p = *packed_[packedHand_];
        if (p.used && spared++ < total) {
            p.used = false;
            p.spared = false;
            ++packedHand_;
            continue;
        }
        // An interior page not asked for gets one more round, as a decoded
        // one does (it leads to a few dozen leaves).
        if (!p.spared && !p.leaf() && spared++ < total) {
            p.spared = true;
            ++packedHand_;
            continue;
        }
        dropPacked(p.page);
    }
    return before - packedBytes_;
}

bool NodeCache::putSpare(std::unique_ptr<Node> n) {
    // Enough for the nodes a few operations take, not a share of the bound
    // that the pages of a tag in use could have.
    std::size_t room = byteBound() / 64, bytes = footprint(*n);
    if (spareBytes_ + bytes > room) return false;
    spareBytes_ += bytes;
    spares_.push_back(std::move(n));
    return true;
}

Node& NodeCache::hold(std::unique_ptr<Node> node) {
    std::size_t n = footprint(*node);
    node->counted = static_cast<std::uint32_t>(n);
    bytes_ += n;
    node->used = true;
    Node* raw = node.get();
    nodes_.push_back(std::move(node));
    map_.put(raw);
    return *raw;
}

void NodeCache::damaged() const { throw base::RuntimeError("Indice danneggiato", path_); }

bool NodeCache::read(std::uint32_t page, char* buf, int keyLen, char pad, bool records, Node& node, std::size_t* leafKeyBytes, std::size_t run,
                     std::size_t* pagesRead) {
    std::uint32_t limit = records && recordLimit ? recordLimit() : 0xFFFFFFFFu;
    long got = file_.read(page, buf, run * kNodeSize);
    bool ok = got >= static_cast<long>(kNodeSize);
    if (ok) pagesRead_ += static_cast<std::size_t>(got) / kNodeSize;
    if (pagesRead) *pagesRead = ok ? static_cast<std::size_t>(got) / kNodeSize : 0;
    bool checked = ok && leafKeyBytes && (static_cast<unsigned char>(buf[0]) & 2);
    ok = ok && (checked ? checkLeaf(buf, page, keyLen, pad, limit, node, *leafKeyBytes) : decodeNode(buf, page, keyLen, pad, limit, node));
    // A page read while another process was writing it may not decode; the
    // check after the load tells that apart from real damage.
    if (afterLoad) afterLoad();
    if (!ok) damaged();
    return checked;
}

Node& NodeCache::load(std::uint32_t page, int keyLen, char pad, bool records) {
    if (page == 0 || page % kNodeSize != 0) damaged();
    // A page past the end of the file fails its read before it takes a slot.
    char buf[kNodeSize];
    auto node = spare();
    if (PackedPage* p = packedMap_.find(page)) {
        // A clean page kept packed: decoded again, with no read; a leaf,
        // checked when it was read or written here for this tag, with no
        // check.
        if (!p->readAs(keyLen, records)) damaged();
        if (p->leaf()) {
            decodeKeptLeaf(p->bytes(), p->keysEnd(), page, keyLen, pad, p->own, *node);
            node->records = records;
            node->packedCopy = true;
            return hold(std::move(node));
        }
        std::memcpy(buf, p->bytes(), p->head);
        std::memset(buf + p->head, 0, kNodeSize - p->head - p->tail);
        std::memcpy(buf + kNodeSize - p->tail, p->bytes() + p->head, p->tail);
        std::uint32_t limit = records && recordLimit ? recordLimit() : 0xFFFFFFFFu;
        if (!decodeNode(buf, page, keyLen, pad, limit, *node)) damaged();
        node->records = records;
        node->packedCopy = true;
        return hold(std::move(node));
    }
    read(page, buf, keyLen, pad, records, *node);
    node->records = records;
    return hold(std::move(node));
}

NodeCache::Found NodeCache::find(std::uint32_t page, int keyLen, char pad, bool records) {
    // A page kept packed is the page as it stands whether or not it is also
    // decoded (a change drops the packed copy), so it is looked for there
    // first.
    if (PackedPage* p = packedMap_.find(page)) {
        if (!p->readAs(keyLen, records)) damaged();
        p->used = true;
        return {nullptr, p};
    }
    if (Node* n = map_.find(page)) {
        if (n->keyLen != keyLen || n->records != records) damaged();
        n->used = true;
        return {n, nullptr};
    }
    // A node a seek or walk reads is kept packed (a leaf in about half the
    // room of a decoded one, and searched as fast; an interior node as its
    // entries stand, with its hints beside them), so that all of a tag in
    // use stays in memory.
    if (!cacheBounds().packed) return {&load(page, keyLen, pad, records), nullptr};
    if (page == 0 || page % kNodeSize != 0) damaged();
    auto node = spare();
    std::size_t keyBytes = 0, pages = 0;
    // The pages after a leaf are read with it: where they are the leaves
    // that follow it in its chain (a tag built or grown in order lies so in
    // the file), seeks and walks soon want them.
    char run[kLeafRun * kNodeSize];
    if (!read(page, run, keyLen, pad, records, *node, &keyBytes, kLeafRun, &pages)) {
        // An interior node, decoded to be checked.
        keepPacked(page, run, 0, keyLen, records);
        putSpare(std::move(node));
        if (PackedPage* p = packedMap_.find(page)) return {nullptr, p};
        return {&load(page, keyLen, pad, records), nullptr};
    }
    keepPacked(page, run, keyBytes, keyLen, records);
    for (std::size_t i = 1; i < pages; ++i) {
        const char* prev = run + (i - 1) * kNodeSize;
        const char* next = run + i * kNodeSize;
        std::uint32_t at = page + static_cast<std::uint32_t>(i * kNodeSize);
        auto linkAt = [](const char* p) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8) |
                                              (static_cast<unsigned char>(p[2]) << 16) | (static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24));
        };
        if (linkAt(prev + 8) != at || linkAt(next + 4) != at - kNodeSize || !(static_cast<unsigned char>(next[0]) & 2)) break;
        if (map_.find(at) || packedMap_.find(at)) continue;
        std::uint32_t limit = records && recordLimit ? recordLimit() : 0xFFFFFFFFu;
        std::size_t bytes = 0;
        if (!checkLeaf(next, at, keyLen, pad, limit, *node, bytes)) break;
        keepPacked(at, next, bytes, keyLen, records);
    }
    putSpare(std::move(node));
    if (PackedPage* p = packedMap_.find(page)) return {nullptr, p};
    return {&load(page, keyLen, pad, records), nullptr};
}

void NodeCache::readPages(const std::vector<std::uint32_t>& pages, int keyLen, char pad, bool records) {
    // A read runs on over wanted pages at most this far apart, up to this
    // many bytes.
    constexpr std::uint32_t kGap = 16 * 1024, kMost = 256 * 1024;
    std::vector<char> buf;
    auto node = spare();
    std::size_t i = 0;
    while (i < pages.size()) {
        std::uint32_t first = pages[i];
        if (first == 0 || first % kNodeSize != 0 || map_.find(first) || packedMap_.find(first)) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::uint32_t last = first;
        for (; j < pages.size() && pages[j] - last <= kGap && pages[j] + kNodeSize - first <= kMost; ++j)
            if (pages[j] % kNodeSize == 0) last = pages[j];
        std::size_t want = last + kNodeSize - first;
        buf.resize(want);
        long got = file_.read(first, buf.data(), want);
        if (got < 0) throw base::RuntimeError("Errore di lettura", path_);
        pagesRead_ += static_cast<std::size_t>(got) / kNodeSize;
        // A page read while another process was writing it may not pass its
        // check: the check after the load tells.
        if (afterLoad) afterLoad();
        std::uint32_t limit = records && recordLimit ? recordLimit() : 0xFFFFFFFFu;
        for (; i < j; ++i) {
            std::uint32_t page = pages[i];
            std::size_t at = page - first;
            if (page % kNodeSize != 0 || at + kNodeSize > static_cast<std::size_t>(got) || map_.find(page) || packedMap_.find(page)) continue;
            const char* bytes = buf.data() + at;
            std::size_t keyBytes = 0;
            bool leaf = (static_cast<unsigned char>(bytes[0]) & 2) != 0;
            if (leaf ? checkLeaf(bytes, page, keyLen, pad, limit, *node, keyBytes) : decodeNode(bytes, page, keyLen, pad, limit, *node))
                keepPacked(page, bytes, keyBytes, keyLen, records);
        }
        trim();
    }
    putSpare(std::move(node));
}

std::uint32_t NodeCache::reserve(std::uint32_t bytes) {
    if (!endKnown_) {
        std::uint64_t size = file_.size();
        end_ = std::max<std::uint32_t>(end_, static_cast<std::uint32_t>((size + kNodeSize - 1) / kNodeSize * kNodeSize));
        endKnown_ = true;
    }
    std::uint32_t at = end_;
    end_ += bytes;
    return at;
}

Node& NodeCache::create(bool leaf, int keyLen, char pad, bool records) {
    std::uint32_t page = takePage();
    dropPacked(page);
    auto node = spare();
    node->clear();
    node->page = page;
    node->leaf = leaf;
    node->keyLen = keyLen;
    node->pad = pad;
    node->records = records;
    Node& n = hold(std::move(node));
    markDirty(n);
    return n;
}

std::uint32_t NodeCache::takePage() {
    if (!freeList_ || head_ == kNoPage || head_ == 0) return reserve(kNodeSize);
    std::uint32_t page = head_, next;
    if (!released_.empty() && released_.back().first == page) {
        next = released_.back().second;
        released_.pop_back();
    } else {
        // A free page holds its successor and zeros: anything else (a node,
        // a link out of the file) means a list that cannot be trusted. It
        // ends here (no program is to take that page for a free one), and a
        // fresh page is taken instead.
        unsigned char b[kNodeSize];
        bool free = page >= firstFree_ && page % kNodeSize == 0 && !map_.find(page) &&
                    file_.read(page, b, kNodeSize) == static_cast<long>(kNodeSize);
        for (std::size_t i = 4; free && i < kNodeSize; ++i) free = b[i] == 0;
        next = free ? b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24) : 0;
        if (!free || next == page) {
            head_ = listEnd_;
            headChanged_ = true;
            return reserve(kNodeSize);
        }
    }
    head_ = next;
    headChanged_ = true;
    return page;
}

void NodeCache::release(Node& n) {
    if (!freeList_) return;
    ++epoch_;
    dropPacked(n.page);
    released_.emplace_back(n.page, head_);
    head_ = n.page;
    headChanged_ = true;
    n.keys.clear();
    n.recs.clear();
    n.counts.clear();
    n.kids.clear();
    n.dirty = false;
    if (n.queued) {
        n.queued = false;
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &n), dirty_.end());
    }
    if (map_.find(n.page) == &n) map_.erase(n.page);
}

void NodeCache::write(const std::vector<Node*>& todo, bool keep) {
    // Runs of adjacent pages go out in one write (a rebuild writes whole trees).
    std::string buf;
    std::size_t i = 0;
    while (i < todo.size()) {
        std::size_t j = i;
        buf.clear();
        do {
            buf.resize(buf.size() + kNodeSize);
            // A node that does not fit is never written past its page.
            char* encoded = buf.data() + buf.size() - kNodeSize;
            if (!encodeNode(*todo[j], todo[j]->root, encoded)) damaged();
            todo[j]->dirty = false;
            // Its packed copy, if any, is what it was before the change.
            if (todo[j]->packedCopy) dropPacked(todo[j]->page);
            // A node that leaves memory stays packed, as written.
            if (keep && cacheBounds().packed) keepEncoded(*todo[j], encoded);
            ++j;
        } while (j < todo.size() && todo[j]->page == todo[j - 1]->page + kNodeSize && buf.size() < kFlushRun);
        std::uint64_t end = todo[i]->page + buf.size();
        if (!stores_ || end > written_ || !file_.store(todo[i]->page, buf.data(), buf.size())) {
            if (!file_.write(todo[i]->page, buf.data(), buf.size())) writeFailed(path_);
            written_ = std::max(written_, end);
        }
        i = j;
    }
}

void NodeCache::flush() {
    std::vector<Node*> todo;
    todo.swap(dirty_);
    for (Node* n : todo) n->queued = false;
    if (!todo.empty()) {
        std::sort(todo.begin(), todo.end(), [](Node* a, Node* b) { return a->page < b->page; });
        // Shared, every write flushes the few nodes it changed, which mostly
        // leave memory before they change again: they keep their pages as
        // written, so they go then without being encoded a second time.
        write(todo, stores_);
    }
    auto put = [&](std::uint64_t at, const char* bytes, std::size_t n) {
        if (!(stores_ && at + n <= written_ && file_.store(at, bytes, n)) && !file_.write(at, bytes, n))
            writeFailed(path_);
        written_ = std::max<std::uint64_t>(written_, at + n);
    };
    for (auto [page, next] : released_) {
        char b[kNodeSize] = {};
        put32(b, next);
        put(page, b, kNodeSize);
    }
    released_.clear();
    if (headChanged_) {
        char b[4];
        put32(b, head_);
        put(kFreeHead, b, 4);
        headChanged_ = false;
    }
    // The list keeps its room for the next write's nodes.
    if (dirty_.empty()) {
        todo.clear();
        dirty_.swap(todo);
    }
}

void NodeCache::evict() {
    // A clock over the nodes: one asked for since the hand last passed it is
    // passed again (its mark cleared), one not asked for goes; an interior
    // node (one in a few dozen) only after two rounds unasked, so a seek
    // after an eviction mostly reads its leaf alone, while the interior nodes
    // of tags nobody uses leave room for the leaves of those in use. When the
    // decoded nodes and the packed pages together pass the bound, the first
    // round takes the decoded nodes not asked for, and packed pages go after
    // them.
    std::size_t bound = byteBound();
    std::size_t target = cacheBounds().nodes - cacheBounds().nodes / 8, bytes = bound - bound / 8;
    std::size_t decoded = decodedBound() - decodedBound() / 8;
    bool packing = cacheBounds().packed;
    std::size_t total = bound - bound / 16;
    std::size_t tables = held() - bytes_ - packedBytes_;
    auto decodedOver = [&] { return nodes_.size() > target || bytes_ + tables > bytes || bytes_ > decoded; };
    auto totalOver = [&] { return packing && bytes_ + packedBytes_ + tables > total; };
    std::vector<std::unique_ptr<Node>> gone;
    ++epoch_;
    for (int round = 0; round < 3; ++round) {
        auto over = [&] { return decodedOver() || (round == 0 && totalOver()); };
        if (!over()) break;
        std::size_t looked = 0, count = nodes_.size();
        while (over() && looked++ < count) {
            if (hand_ >= nodes_.size()) hand_ = 0;
            Node& n = *nodes_[hand_];
            if (n.used) {
                n.used = false;
                n.spared = false;
                ++hand_;
                continue;
            }
            // An interior node not asked for gets one more round (a seek
            // after it goes reads its leaf and it), unless the leaves alone
            // cannot bring the cache down.
            if (!n.leaf && !n.spared && round < 2) {
                n.spared = true;
                ++hand_;
                continue;
            }
            bytes_ -= n.counted;
            gone.push_back(std::move(nodes_[hand_]));
            nodes_[hand_] = std::move(nodes_.back());
            nodes_.pop_back();
        }
    }
    std::vector<Node*> write;
    for (auto& n : gone)
        if (n->dirty) write.push_back(n.get());
    if (!write.empty()) {
        std::sort(write.begin(), write.end(), [](Node* a, Node* b) { return a->page < b->page; });
        try {
            this->write(write, true);
        } catch (...) {
            // Nothing was forgotten: the nodes go back as they were.
            for (auto& n : gone) {
                bytes_ += n->counted;
                nodes_.push_back(std::move(n));
            }
            throw;
        }
        for (Node* n : write) n->queued = false;
        dirty_.erase(std::remove_if(dirty_.begin(), dirty_.end(), [](Node* n) { return !n->queued; }), dirty_.end());
    }
    for (std::size_t i = 0; i < gone.size(); ++i) {
        Node* n = gone[i].get();
        // A node released from its tree (its page is free, or another node's
        // by now) is no longer in the map; a clean one stays packed (its
        // packed copy, or its page encoded again: no read when it is wanted
        // again, a leaf in a quarter of the room).
        if (map_.find(n->page) != n) continue;
        if (packing && !n->packedCopy) {
            char encoded[kNodeSize];
            if (encodeNode(*n, n->root, encoded)) keepEncoded(*n, encoded);
        }
        n->packedCopy = false;
        map_.erase(n->page);
    }
    std::size_t freed = 0;
    for (auto& n : gone) {
        std::size_t bytes = n->counted;
        if (!putSpare(std::move(n))) freed += bytes;
    }
    gone.clear();
    if (totalOver()) freed += evictPacked();
    map_.fit();
    packedMap_.fit();
    // Nodes and packed pages differ in size: the room freed by one kind is
    // not all taken by the other, and goes back to the system instead.
    if (freed > bound / 32) releaseFreedMemory();
}

void NodeCache::drop() {
    // The free list goes back to what the file holds (read again by the index).
    released_.clear();
    headChanged_ = false;
    nodes_.clear();
    map_.clear();
    bytes_ = 0;
    spares_.clear();
    spareBytes_ = 0;
    packed_.clear();
    packedMap_.clear();
    packedBytes_ = 0;
    ++generation_;
    ++epoch_;
    dirty_.clear();
    endKnown_ = false;
    written_ = 0;
}

} // namespace table
