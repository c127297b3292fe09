#pragma once
// The in-memory copy of an index file's nodes by page: decoded, or, for
// clean leaves of a cache near its bound, packed as their pages stand.
// Readers get nodes from here; writers change them here and mark them dirty;
// flush() writes the dirty ones back. A shared table drops the cache when
// another process has changed the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/table/cdx_node.hpp"
#include "platform/table/file_system.hpp"

namespace table {

// How much every open table keeps in memory: decoded nodes of its index, and
// bytes of its records. Tests make them small to reach the eviction paths.
struct CacheBounds {
    std::size_t nodes = 65536;
    std::size_t recordBytes = 32u << 20;
    // An index rebuild sorts the keys of a tag in runs of this many bytes
    // (keys and sort items); a larger tag goes through a scratch file.
    std::size_t sortBytes = 16u << 20;
    // Bytes of decoded nodes (a leaf of short keys takes about a kilobyte),
    // of tables open exclusively and of shared ones.
    std::size_t nodeBytes = 16u << 20;
    std::size_t sharedNodeBytes = 6u << 20;
    // Once a cache holds half its bytes, a leaf a seek reads from the file
    // is kept as its page stands (without the free gap: about half the room
    // of a decoded leaf), searched as it is by later seeks and walks, and
    // decoded, with no read, to be changed; a decoded leaf that goes leaves
    // that copy behind while it has not changed. Off: every leaf is decoded
    // when read, and every node that leaves memory is read again.
    bool packed = true;
};
void setCacheBounds(const CacheBounds& bounds);
const CacheBounds& cacheBounds();

// A leaf kept as its encoded page: the header and packed fields (head bytes)
// and the keys at the page's end (tail bytes), in one allocation.
struct PackedPage {
    std::uint32_t page;
    std::uint32_t slot;  // where its cache holds it
    std::uint16_t head, tail;
    mutable bool used;   // asked for since the cache last looked
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    const char* keysEnd() const { return bytes() + head + tail; }
};
struct FreePacked {
    void operator()(PackedPage* p) const { ::operator delete(p); }
};
using PackedPtr = std::unique_ptr<PackedPage, FreePacked>;

// Nodes (or packed pages) in memory by page: open addressing sized to the
// entries held, not to the file. Page 0 (the file header) is never a node.
template <class T> class PageMap {
public:
    T* find(std::uint32_t page) const {
        if (count_ == 0) return nullptr;
        for (std::size_t i = home(page);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.page == page) return s.node;
            if (s.page == 0) return nullptr;
        }
    }
    // Puts or replaces the entry of its page.
    void put(T* n);
    void erase(std::uint32_t page);
    void clear() {
        slots_.clear();
        slots_.shrink_to_fit();
        count_ = mask_ = 0;
    }
    std::size_t bytes() const { return slots_.capacity() * sizeof(Slot); }

private:
    struct Slot {
        std::uint32_t page;
        T* node;
    };
    std::size_t home(std::uint32_t page) const { return static_cast<std::size_t>(((page / kNodeSize) * 0x9E3779B97F4A7C15ull) >> 40) & mask_; }
    void grow();
    std::vector<Slot> slots_;
    std::size_t count_ = 0, mask_ = 0;
};

class NodeCache {
public:
    NodeCache(File& file, std::string path) : file_(file), path_(std::move(path)) {}

    // The node at a page, read and decoded on first use. Throws
    // base::RuntimeError("Indice danneggiato", path) when the page cannot be
    // read or is not a valid node. afterLoad runs after every page read.
    // records: the node's record numbers are records of the table, so none
    // may exceed recordLimit() (the tag directory holds header offsets).
    Node& get(std::uint32_t page, int keyLen, char pad, bool records = true) {
        if (Node* n = map_.find(page)) {
            n->used = true;
            return *n;
        }
        return load(page, keyLen, pad, records);
    }
    // The node at a page as it is in memory: decoded, or a clean leaf kept
    // packed (read from the file and kept packed when it is in neither form,
    // an interior node decoded). Exactly one is set; the packed page stays
    // valid until the next call on the cache. Throws as get() does. leaf:
    // the page is likely a leaf (looked for among the packed pages first).
    struct Found {
        Node* node;
        const PackedPage* packed;
    };
    Found find(std::uint32_t page, int keyLen, char pad, bool records = true, bool leaf = false);
    // Raises base::RuntimeError("Indice danneggiato", path).
    [[noreturn]] void damaged() const;
    // The node at a page when it is in memory already, else nullptr (no read).
    Node* cached(std::uint32_t page) const { return map_.find(page); }
    // The page kept packed, else nullptr (no read).
    const PackedPage* packedPage(std::uint32_t page) const { return packedMap_.find(page); }
    // A new empty node (dirty) on a page from the free list, else on a fresh
    // page at the end of the file.
    Node& create(bool leaf, int keyLen, char pad);
    // The free list: a chain of free pages through the first four bytes of
    // each (the rest zero), its head at byte 4 of the file header, ended by
    // -1 or by 0 (writers differ; a chain keeps the end its file has). head:
    // as the file has it; firstPage: the lowest page a list may hold.
    // listEnd: what ends a list this cache cuts short.
    void useFreeList(std::uint32_t head, std::uint32_t firstPage, std::uint32_t listEnd) {
        freeList_ = true;
        head_ = head;
        firstFree_ = firstPage;
        listEnd_ = listEnd;
        headChanged_ = false;
        released_.clear();
    }
    // No free list (its head is no page of the file): pages no tree refers
    // to stay unreferenced, the head as it is.
    void noFreeList() {
        freeList_ = false;
        headChanged_ = false;
        released_.clear();
    }
    // The page of a node no tree refers to any more goes on the free list
    // (with no free list it stays unreferenced until a rebuild). The node
    // stays, empty and never written, for the operation under way.
    void release(Node& n);
    // Reserves pages for a tag header (two pages); returns the offset.
    std::uint32_t reserve(std::uint32_t bytes);
    // Puts a changed node on the list that flush() writes.
    void markDirty(Node& n) {
        if (n.packedCopy) dropPacked(n.page);
        // A changed node may have grown: its bytes are counted again.
        std::size_t now = footprint(n);
        bytes_ += now - n.counted;
        n.counted = static_cast<std::uint32_t>(now);
        n.dirty = true;
        if (!n.queued) {
            n.queued = true;
            dirty_.push_back(&n);
        }
    }
    // Writes every dirty node; throws RuntimeError on a write error.
    void flush();
    // Keeps the cache within its bound: past it, the nodes least recently
    // asked for go (an eighth of the bound at a time, so evictions are rare),
    // leaves before interior nodes; a dirty one is written first. Only where
    // no caller holds a node (the start of a tree operation). Throws as
    // flush() does.
    void trim() {
        if (over()) evict();
    }
    // Nodes in memory, decoded (for tests).
    std::size_t size() const { return nodes_.size(); }
    // Counts every drop(): what was read from the cache before is stale after.
    std::uint64_t generation() const { return generation_; }
    // Moves on whenever a node or packed page leaves the cache: a pointer to
    // one taken at an epoch stays valid while the epoch does.
    std::uint64_t epoch() const { return epoch_; }
    // Forgets every node (requires no dirty node unless discarding on purpose).
    void drop();
    // Re-reads where the file ends before the next page is handed out (another
    // process may have grown it).
    void forgetEnd() { endKnown_ = false; }
    bool anyDirty() const { return !dirty_.empty(); }
    // A shared table writes nodes again through the file's mapping (no
    // system call: it writes a few nodes at a time; an exclusive one writes
    // many at once, by writes), and keeps the smaller cache of
    // CacheBounds::sharedNodeBytes: another workstation's write empties it
    // anyway. By default a cache is shared.
    void setShared(bool on) { stores_ = on; }

    std::function<void()> afterLoad;
    // The table's record count: a node with a record number beyond it is
    // damaged. None: no bound.
    std::function<std::uint32_t()> recordLimit;

private:
    std::size_t byteBound() const { return stores_ ? cacheBounds().sharedNodeBytes : cacheBounds().nodeBytes; }
    // All the cache holds: nodes, packed pages, and the tables that find them.
    std::size_t held() const {
        return bytes_ + packedBytes_ + spareBytes_ + map_.bytes() + packedMap_.bytes() +
               sizeof(void*) * (nodes_.capacity() + packed_.capacity() + spares_.capacity());
    }
    bool over() const { return nodes_.size() > cacheBounds().nodes || held() > byteBound(); }
    // The bytes a node takes: the node and its lists as allocated (three
    // blocks, each with its allocator's header and rounding, and the room
    // freed blocks of other sizes leave).
    static std::size_t footprint(const Node& n) {
        return sizeof(Node) + 64 + n.keys.capacity() + 4 * (n.recs.capacity() + n.kids.capacity()) + 8 * n.hints.capacity();
    }
    // The bytes a packed page takes as allocated (with the same allowance).
    static std::size_t packedFootprint(const PackedPage& p) { return sizeof(PackedPage) + p.head + p.tail + kPackedSlack + 32; }
    // Takes a node into the cache, counting its bytes.
    Node& hold(std::unique_ptr<Node> node);
    Node& load(std::uint32_t page, int keyLen, char pad, bool records);
    // A node object to fill: one that left the cache, else a new one.
    std::unique_ptr<Node> spare();
    // Gives the heap's free pages back to the system.
    static void releaseFreedMemory();
    // Keeps a node for reuse; false when the spares are full (it is freed).
    bool putSpare(std::unique_ptr<Node> n);
    void evict();
    // Packed pages past the bound go, from where the hand stands; returns
    // the bytes freed.
    std::size_t evictPacked();
    // Keeps a leaf's page as read (kNodeSize bytes, checked; its keys take
    // keyBytes at the end) packed.
    void keepPacked(std::uint32_t page, const char* encoded, std::size_t keyBytes);
    // Reads and decodes a page from the file into node; throws when it is
    // no valid node. With leafKeyBytes, a leaf is only checked (node gets its
    // header's fields, *leafKeyBytes the bytes of its keys); true when it was.
    // run: pages to read into buf from page on (at least the first must be
    // there; the others as the file holds them, *pagesRead says how many).
    bool read(std::uint32_t page, char* buf, int keyLen, char pad, bool records, Node& node, std::size_t* leafKeyBytes = nullptr,
              std::size_t run = 1, std::size_t* pagesRead = nullptr);
    // Pages read at once when a leaf is read to be kept packed.
    static constexpr std::size_t kLeafRun = 8;
    // Forgets the packed copy of a page (its node changed or left the tree).
    void dropPacked(std::uint32_t page);
    // Encodes and writes these nodes (sorted by page) in runs of adjacent
    // pages; they are clean afterwards. keepLeaves: the leaves (which leave
    // memory) stay packed as written.
    void write(const std::vector<Node*>& nodes, bool keepLeaves = false);
    // A page for a new node.
    std::uint32_t takePage();
    File& file_;
    std::string path_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<std::unique_ptr<Node>> spares_;
    std::size_t spareBytes_ = 0;
    std::vector<Node*> dirty_;
    std::uint32_t end_ = 0;
    bool endKnown_ = false;
    // The file reaches at least this far: pages written here once go on
    // through the file's mapping. Only a rebuild cuts the file, and every
    // process drops its cache after one, which starts this again from 0.
    std::uint64_t written_ = 0;
    PageMap<Node> map_;
    std::size_t bytes_ = 0;  // of the nodes held, as counted when they came
    std::size_t hand_ = 0;   // where the next eviction looks first
    // Clean leaves kept as encoded pages; a decoded node may have one too
    // (Node::packedCopy) as long as it stays clean.
    std::vector<PackedPtr> packed_;
    PageMap<PackedPage> packedMap_;
    std::size_t packedBytes_ = 0;
    std::size_t packedHand_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t epoch_ = 1;
    bool stores_ = true;
    bool freeList_ = false;
    std::uint32_t head_ = 0xFFFFFFFFu;
    std::uint32_t firstFree_ = 1536;
    std::uint32_t listEnd_ = 0xFFFFFFFFu;
    bool headChanged_ = false;
    // Pages released since the last flush, with the page each points to.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> released_;
};

} // namespace table
