#include "platform/table/node_cache.hpp"

#include <algorithm>

#include "platform/base/error.hpp"

namespace table {
namespace {

// The most bytes one write of adjacent nodes takes.
constexpr std::size_t kFlushRun = 128 * 1024;
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
// Where the file header keeps the head of the free list.
constexpr std::uint64_t kFreeHead = 4;
// No node lies before the directory header and the page after it.
constexpr std::uint32_t kFirstPage = 1536;

void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

CacheBounds& bounds() {
    static CacheBounds b;
    return b;
}

} // namespace

void setCacheBounds(const CacheBounds& b) { bounds() = b; }
const CacheBounds& cacheBounds() { return bounds(); }

void PageMap::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{0, nullptr});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
        if (s.page) put(s.node);
}

void PageMap::put(Node* n) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    std::size_t i = home(n->page);
    while (slots_[i].page && slots_[i].page != n->page) i = (i + 1) & mask_;
    if (!slots_[i].page) ++count_;
    slots_[i] = {n->page, n};
}

void PageMap::erase(std::uint32_t page) {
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

Node& NodeCache::load(std::uint32_t page, int keyLen, char pad, bool records) {
    if (page == 0 || page % kNodeSize != 0) damaged();
    // A page past the end of the file fails its read before it takes a slot.
    char buf[kNodeSize];
    auto node = std::make_unique<Node>();
    std::uint32_t limit = records && recordLimit ? recordLimit() : 0xFFFFFFFFu;
    bool ok = file_.read(page, buf, kNodeSize) == static_cast<long>(kNodeSize) && decodeNode(buf, page, keyLen, pad, limit, *node);
    // A page read while another process was writing it may not decode; the
    // check after the load tells that apart from real damage.
    if (afterLoad) afterLoad();
    if (!ok) throw base::RuntimeError("Indice danneggiato", path_);
    return hold(std::move(node));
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

Node& NodeCache::create(bool leaf, int keyLen, char pad) {
    auto node = std::make_unique<Node>();
    node->page = takePage();
    node->leaf = leaf;
    node->keyLen = keyLen;
    node->pad = pad;
    Node& n = hold(std::move(node));
    markDirty(n);
    return n;
}

std::uint32_t NodeCache::takePage() {
    if (!freeList_ || head_ == kNoPage) return reserve(kNodeSize);
    std::uint32_t page = head_, next;
    if (!released_.empty() && released_.back().first == page) {
        next = released_.back().second;
        released_.pop_back();
    } else {
        // A free page holds its successor and zeros: anything else (a node,
        // a link out of the file) is a damaged list, never a page to reuse.
        unsigned char b[kNodeSize];
        if (page < kFirstPage || page % kNodeSize != 0 || map_.find(page) ||
            file_.read(page, b, kNodeSize) != static_cast<long>(kNodeSize))
            damaged();
        for (std::size_t i = 4; i < kNodeSize; ++i)
            if (b[i]) damaged();
        next = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        if (next == page) damaged();
    }
    head_ = next;
    headChanged_ = true;
    return page;
}

void NodeCache::release(Node& n) {
    if (!freeList_) return;
    released_.emplace_back(n.page, head_);
    head_ = n.page;
    headChanged_ = true;
    n.keys.clear();
    n.recs.clear();
    n.kids.clear();
    n.dirty = false;
    if (n.queued) {
        n.queued = false;
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &n), dirty_.end());
    }
    if (map_.find(n.page) == &n) map_.erase(n.page);
}

void NodeCache::write(const std::vector<Node*>& todo) {
    // Runs of adjacent pages go out in one write (a rebuild writes whole trees).
    std::string buf;
    std::size_t i = 0;
    while (i < todo.size()) {
        std::size_t j = i;
        buf.clear();
        do {
            buf.resize(buf.size() + kNodeSize);
            // A node that does not fit is never written past its page.
            if (!encodeNode(*todo[j], todo[j]->root, buf.data() + buf.size() - kNodeSize)) damaged();
            todo[j]->dirty = false;
            ++j;
        } while (j < todo.size() && todo[j]->page == todo[j - 1]->page + kNodeSize && buf.size() < kFlushRun);
        std::uint64_t end = todo[i]->page + buf.size();
        if (!stores_ || end > written_ || !file_.store(todo[i]->page, buf.data(), buf.size())) {
            if (!file_.write(todo[i]->page, buf.data(), buf.size())) throw base::RuntimeError("Errore di scrittura", path_);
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
        write(todo);
    }
    auto put = [&](std::uint64_t at, const char* bytes, std::size_t n) {
        if (!(stores_ && at + n <= written_ && file_.store(at, bytes, n)) && !file_.write(at, bytes, n))
            throw base::RuntimeError("Errore di scrittura", path_);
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
}

void NodeCache::evict() {
    // A clock over the nodes: one asked for since the hand last passed it is
    // passed again (its mark cleared), one not asked for goes; an interior
    // node (one in a few dozen) only after two rounds unasked, so a seek
    // after an eviction mostly reads its leaf alone, while the interior nodes
    // of tags nobody uses leave room for the leaves of those in use.
    std::size_t target = cacheBounds().nodes - cacheBounds().nodes / 8, bytes = byteBound() - byteBound() / 8;
    auto over = [&] { return nodes_.size() > target || bytes_ > bytes; };
    std::vector<std::unique_ptr<Node>> gone;
    for (int round = 0; round < 3 && over(); ++round) {
        std::size_t looked = 0, total = nodes_.size();
        while (over() && looked++ < total) {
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
            this->write(write);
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
    for (auto& n : gone)
        if (map_.find(n->page) == n.get()) map_.erase(n->page);
}

void NodeCache::drop() {
    // The free list goes back to what the file holds (read again by the index).
    released_.clear();
    headChanged_ = false;
    nodes_.clear();
    map_.clear();
    bytes_ = 0;
    dirty_.clear();
    endKnown_ = false;
    written_ = 0;
}

} // namespace table
