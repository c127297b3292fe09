#pragma once
// The in-memory copy of an index file's nodes by page: packed as their pages
// stand (what seeks and walks read), or decoded (what writes change).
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

// How much every open table keeps in memory: nodes of its index, and bytes
// of its records. Tests make them small to reach the eviction paths.
struct CacheBounds {
    std::size_t nodes = 65536;
    // Records: blocks read and written, or the batch a walk reads ahead (of
    // a shared table: sharedRecordBytes below).
    std::size_t recordBytes = 28u << 20;
    // An index rebuild sorts the keys of a tag in runs of this many bytes
    // (keys and sort items); a larger tag goes through a scratch file. The
    // rebuild lets the other two go first, so it may take their room.
    std::size_t sortBytes = 32u << 20;
    // Bytes of nodes, decoded and packed, of tables open exclusively and of
    // shared ones: all of a tag of a million short keys as pages, beside
    // what a few changes keep decoded.
    std::size_t nodeBytes = 20u << 20;
    std::size_t sharedNodeBytes = 3u << 20;
    // The smallest node bound a cache keeps to (a smaller one set is taken
    // as this): eight pages, so a tree operation's path and its leaf's
    // neighbours fit beside each other.
    static constexpr std::size_t kLeastNodeBytes = 4096;
    // A node a seek or walk reads from the file is kept as its page stands
    // (a leaf without its free gap: about a quarter of the room of a decoded
    // one), searched as it is by later seeks and walks, and decoded, with no
    // read, to be changed; a clean decoded node that goes leaves its page
    // behind. Off: every node is decoded when read, and every node that
    // leaves memory is read again.
    bool packed = true;
    // The records an ordered walk of a shared table reads ahead in one
    // batch: another workstation's write drops them, so a larger batch only
    // weighs on the memory.
    std::size_t sharedAheadBytes = 1u << 20;
    // Bytes of records of a shared table: another workstation's write drops
    // its blocks, and its writes go to the file at once, so keeping many only
    // weighs on the memory. (The smaller of the two bounds holds.)
    std::size_t sharedRecordBytes = 4u << 20;
};
void setCacheBounds(const CacheBounds& bounds);
const CacheBounds& cacheBounds();

// A clean node kept as its encoded page: a leaf's header and packed fields
// (head bytes) and its keys at the page's end (tail bytes), or an interior
// node's header and entries (head bytes, no tail), in one allocation. An
// interior page has room after its bytes for where its children were found
// in the cache (see hints()).
struct PackedPage {
    std::uint32_t page;
    std::uint32_t slot;  // where its cache holds it
    std::uint16_t head, tail;
    mutable bool used;     // asked for since the cache last looked
    mutable bool spared;   // interior: passed over once unasked
    mutable bool bounded;  // its entries were found within the separators above it
    bool own;              // this engine encoded it (a leaf packed as it packs)
    // The tag it was checked for: its key length, and whether its entries
    // are records (see Node::records). Read by any other, it is damage.
    std::uint8_t keyLen;
    bool records;
    bool readAs(int len, bool recs) const { return keyLen == len && records == recs; }
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    const char* keysEnd() const { return bytes() + head + tail; }
    bool leaf() const { return (static_cast<unsigned char>(bytes()[0]) & 2) != 0; }
    std::size_t entries() const { return pageEntries(bytes()); }
    // The count of entries an encoded page's header gives.
    static std::size_t pageEntries(const char* page) {
        return static_cast<unsigned char>(page[2]) | (static_cast<std::size_t>(static_cast<unsigned char>(page[3])) << 8);
    }
    // Interior pages: the cache's epoch at which the hints were taken, then
    // one hint per entry (a node, or a packed page with the lowest bit set,
    // 0 for none). Kept beside the bytes, which never change.
    std::uint64_t* hints() const {
        auto at = reinterpret_cast<std::uintptr_t>(keysEnd()) + kPackedSlack;
        return reinterpret_cast<std::uint64_t*>((at + 7) & ~std::uintptr_t{7});
    }
    // The bytes after the page's own for an interior page of n entries.
    static std::size_t hintBytes(std::size_t n) { return 8 + 8 * (n + 1); }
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
    // Gives back the room of entries that went (the table never shrinks on
    // its own).
    void fit();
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
    // A page in memory that was read for a tag of another key length (or
    // the directory's page read for a tag, or the other way round) is damage:
    // each page is read as the tag it was checked for.
    Node& get(std::uint32_t page, int keyLen, char pad, bool records = true) {
        if (Node* n = map_.find(page)) {
            if (n->keyLen != keyLen || n->records != records) damaged();
            n->used = true;
            return *n;
        }
        return load(page, keyLen, pad, records);
    }
    // The node at a page as it is in memory: a clean node kept packed, else
    // decoded, else read from the file and kept packed. Exactly one is set;
    // a packed page stays valid until the cache's epoch() moves. Throws as
    // get() does.
    struct Found {
        Node* node;
        const PackedPage* packed;
    };
    Found find(std::uint32_t page, int keyLen, char pad, bool records = true);
    // Raises base::RuntimeError("Indice danneggiato", path).
    [[noreturn]] void damaged() const;
    // The node at a page when it is in memory already, read for a tag of
    // this key length, else nullptr (no read).
    Node* cached(std::uint32_t page, int keyLen, bool records = true) const {
        Node* n = map_.find(page);
        return n && n->keyLen == keyLen && n->records == records ? n : nullptr;
    }
    // The page kept packed (a leaf or an interior node) for a tag of this
    // key length, else nullptr (no read).
    const PackedPage* packedPage(std::uint32_t page, int keyLen, bool records = true) const {
        const PackedPage* p = packedMap_.find(page);
        return p && p->readAs(keyLen, records) ? p : nullptr;
    }
    // A new empty node (dirty) on a page from the free list, else on a fresh
    // page at the end of the file.
    Node& create(bool leaf, int keyLen, char pad, bool records = true);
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
    // Reads the pages given (sorted) that are in memory in neither form, in
    // file order and in long reads (over the pages between them when they
    // lie close), and keeps each packed as find() would; a page that is no
    // valid node is left for find() to report. Keeps the cache within its
    // bound as it goes, so only where trim() may run. Throws RuntimeError on
    // a read error.
    void readPages(const std::vector<std::uint32_t>& pages, int keyLen, char pad, bool records = true);
    // Pages read from the file so far (by any call).
    std::uint64_t pagesRead() const { return pagesRead_; }
    // What a page kept packed takes on average (a page's size when none is).
    std::size_t packedAverage() const { return packed_.empty() ? kNodeSize : packedBytes_ / packed_.size(); }
    // The bytes the cache may give to the pages of one tag: most of its bound.
    std::size_t tagRoom() const { return byteBound() - byteBound() / 8; }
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
    // Hands out pages from the start of the file (a new one) with no look
    // at its length, and where the pages handed out end.
    void startAtZero() {
        end_ = 0;
        endKnown_ = true;
    }
    std::uint32_t end() const { return end_; }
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
    // Decoded nodes take at most this share of the bound when pages are kept
    // packed: the rest holds four times as many nodes as pages.
    std::size_t decodedBound() const { return cacheBounds().packed ? byteBound() / kDecodedShare : byteBound(); }
    static constexpr std::size_t kDecodedShare = 4;
    bool over() const { return nodes_.size() > cacheBounds().nodes || held() > byteBound() || bytes_ > decodedBound(); }
    // The bytes a node takes: the node and its lists as allocated (each
    // block with its allocator's header and rounding, and the room freed
    // blocks of other sizes leave).
    static std::size_t footprint(const Node& n) {
        return sizeof(Node) + 64 + n.keys.capacity() + 4 * (n.recs.capacity() + n.kids.capacity()) + 8 * n.hints.capacity() + 2 * n.counts.capacity();
    }
    // The bytes a packed page asks for, and takes as allocated.
    static std::size_t packedBytes(std::size_t head, std::size_t tail, bool leaf, std::size_t entries) {
        return sizeof(PackedPage) + head + tail + kPackedSlack + (leaf ? 0 : PackedPage::hintBytes(entries));
    }
    static std::size_t packedFootprint(const PackedPage& p);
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
    // Keeps a page as read (kNodeSize bytes, checked) packed: a leaf whose
    // keys take keyBytes at the end, or an interior node of keys of keyLen
    // bytes.
    void keepPacked(std::uint32_t page, const char* encoded, std::size_t keyBytes, int keyLen, bool records, bool own = false);
    // The same for a node this engine encoded (a leaf's free gap says its
    // keyBytes); own: packed as this engine packs (Node::fits()).
    void keepEncoded(const Node& n, const char* encoded);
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
    // pages; they are clean afterwards. keep: the nodes (which leave memory)
    // stay packed as written.
    void write(const std::vector<Node*>& nodes, bool keep = false);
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
    std::uint64_t pagesRead_ = 0;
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
