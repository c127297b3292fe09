#pragma once
// The in-memory copy of an index file's nodes, decoded, by page. Readers get
// nodes from here; writers change them here and mark them dirty; flush()
// writes the dirty ones back. A shared table drops the cache when another
// process has changed the file.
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
    std::size_t nodes = 16384;          // about a kilobyte each
    std::size_t recordBytes = 40u << 20;
    // An index rebuild sorts the keys of a tag in runs of this many bytes
    // (keys and sort items); a larger tag goes through a scratch file.
    std::size_t sortBytes = 16u << 20;
};
void setCacheBounds(const CacheBounds& bounds);
const CacheBounds& cacheBounds();

class NodeCache {
public:
    NodeCache(File& file, std::string path) : file_(file), path_(std::move(path)) {}

    // The node at a page, read and decoded on first use. Throws
    // base::RuntimeError("Indice danneggiato", path) when the page cannot be
    // read or is not a valid node. afterLoad runs after every page read.
    // records: the node's record numbers are records of the table, so none
    // may exceed recordLimit() (the tag directory holds header offsets).
    Node& get(std::uint32_t page, int keyLen, char pad, bool records = true) {
        std::size_t i = page / kNodeSize;
        if (i < slots_.size() && slots_[i] && page % kNodeSize == 0) {
            slots_[i]->used = true;
            return *slots_[i];
        }
        return load(page, keyLen, pad, records);
    }
    // Raises base::RuntimeError("Indice danneggiato", path).
    [[noreturn]] void damaged() const;
    // The node at a page when it is in memory already, else nullptr (no read).
    Node* cached(std::uint32_t page) const {
        std::size_t i = page / kNodeSize;
        return i < slots_.size() ? slots_[i] : nullptr;
    }
    // A new empty node on a fresh page at the end of the file (dirty).
    Node& create(bool leaf, int keyLen, char pad);
    // Reserves pages for a tag header (two pages); returns the offset.
    std::uint32_t reserve(std::uint32_t bytes);
    // Puts a changed node on the list that flush() writes.
    void markDirty(Node& n) {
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
        if (nodes_.size() > cacheBounds().nodes) evict();
    }
    // Nodes in memory (for tests).
    std::size_t size() const { return nodes_.size(); }
    // Forgets every node (requires no dirty node unless discarding on purpose).
    void drop();
    // Re-reads where the file ends before the next page is handed out (another
    // process may have grown it).
    void forgetEnd() { endKnown_ = false; }
    bool anyDirty() const { return !dirty_.empty(); }
    // Whether nodes written again go through the file's mapping (no system
    // call: for shared tables, which write a few nodes at a time) or by
    // writes (exclusive tables, which write many at once). By default they do.
    void setStores(bool on) { stores_ = on; }

    std::function<void()> afterLoad;
    // The table's record count: a node with a record number beyond it is
    // damaged. None: no bound.
    std::function<std::uint32_t()> recordLimit;

private:
    Node*& slot(std::uint32_t page);
    Node& load(std::uint32_t page, int keyLen, char pad, bool records);
    void evict();
    // Encodes and writes these nodes (sorted by page) in runs of adjacent
    // pages; they are clean afterwards.
    void write(const std::vector<Node*>& nodes);
    File& file_;
    std::string path_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Node*> dirty_;
    std::uint32_t end_ = 0;
    bool endKnown_ = false;
    // The file reaches at least this far: pages written here once go on
    // through the file's mapping. Only a rebuild cuts the file, and every
    // process drops its cache after one, which starts this again from 0.
    std::uint64_t written_ = 0;
    std::vector<Node*> slots_;
    std::size_t hand_ = 0;   // where the next eviction looks first
    bool stores_ = true;
};

} // namespace table
