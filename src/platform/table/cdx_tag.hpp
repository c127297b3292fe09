#pragma once
// One tag of a compound index: its header page (root, key length, key
// expression) and its B-tree of keys with record numbers, ascending by key
// bytes and then by record number. The tag directory of the file is a tag too,
// keyed by tag name with the header offset in place of a record number.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/key_expression.hpp"
#include "platform/table/node_cache.hpp"

namespace table {

// A place in a tag: a leaf page and an entry in it. Valid while the tag's
// version() stays the same.
struct TagCursor {
    std::uint32_t leaf = 0;
    int pos = -1;
    bool valid() const { return pos >= 0; }
};

class CdxTag {
public:
    // header: offset of the tag's 1024-byte header. directory: the tag
    // directory of the file (its entries hold header offsets, not records).
    CdxTag(NodeCache& cache, File& file, std::uint32_t header, KeyType type, bool directory)
        : cache_(cache), file_(file), header_(header), type_(type), directory_(directory) {}

    const KeyType& keyType() const { return type_; }
    std::uint32_t headerOffset() const { return header_; }
    std::uint64_t version() const { return version_; }
    void bumpVersion() { ++version_; }
    // The header's change counter as last read or written.
    std::uint32_t counter() const { return counter_; }

    // What a tag header says besides its root: the expressions and the kind.
    struct Text {
        std::string key;
        std::string condition;  // the FOR expression, empty for none
        bool unique = false;
        bool descending = false;
    };
    // Writes a fresh header with an empty root leaf (a new tag).
    void initialise(const Text& text);
    // Writes the whole header for the present root (after build()): the
    // options (unique, FOR), the order flag, and the key expression first in
    // the expression pool with the FOR expression after it, each with its
    // position and length.
    void writeHeader(const Text& text);
    // Re-reads the root and the change counter from the header (after another
    // process changed it); false when the header cannot be read or its root
    // is no node page.
    bool loadRoot();
    // After the changed nodes are written: stores a new root and bumps the
    // header's change counter when the tree changed since the last call.
    // Throws RuntimeError on a write error.
    void flushHeader();
    // Forgets a new root and the change not yet stored (the changes are
    // discarded).
    void discardHeader() { rootDirty_ = changed_ = false; }
    bool changed() const { return changed_ || rootDirty_; }
    // Counts one more change of the structure (the tag directory's header
    // counts every change of the file).
    void markChanged() { changed_ = true; }

    void insert(std::string_view key, std::uint32_t rec);
    // Removes one entry; false when it is not there.
    bool remove(std::string_view key, std::uint32_t rec);
    // Replaces the whole tree with these entries, which must be sorted: key i
    // is keys[i*len, (i+1)*len), its record recs[i]. The nodes are written as
    // they fill; none stays in memory.
    void build(const std::string& keys, const std::vector<std::uint32_t>& recs);
    // The same from a source of sorted entries: each call gives the next key
    // (keyType().length bytes, valid until the next call) and its record
    // number, false after the last.
    using EntrySource = std::function<bool(const char*& key, std::uint32_t& rec)>;
    void build(const EntrySource& source);

    bool first(TagCursor& c);
    bool last(TagCursor& c);
    bool next(TagCursor& c);
    bool prev(TagCursor& c);
    // First entry whose key, compared on prefix.size() bytes, is >= prefix
    // (strictly > when after); false when there is none.
    bool seekFirst(std::string_view prefix, bool after, TagCursor& c);
    // Whether some entry has exactly this key (of any record).
    bool containsKey(std::string_view key);
    // The entry (key, rec) itself, or the first one after it when it is missing.
    bool locate(std::string_view key, std::uint32_t rec, TagCursor& c);
    std::string_view key(const TagCursor& c);
    std::uint32_t rec(const TagCursor& c);
    // Moves c to the next entry and gives its key and record number with one
    // node look-up; false (c invalid) after the last entry.
    bool next(TagCursor& c, std::string_view& key, std::uint32_t& rec);
    // Up to `most` steps of next(c, ...) in a row, each entry's place and
    // record appended to the lists; the number taken (fewer past the last).
    std::size_t nextMany(TagCursor& c, std::size_t most, std::vector<TagCursor>& at, std::vector<std::uint32_t>& recs);
    // The record number `ahead` (>= 1) entries after c, for reading ahead;
    // 0 when that entry is not in a node in memory already. Reads nothing.
    std::uint32_t recAhead(const TagCursor& c, int ahead) const;

    // Relative place of an entry in the whole tag, 0..1, from the path through
    // the tree (no counting).
    double fraction(std::string_view key, std::uint32_t rec);
    // The entry nearest to a relative place 0..1; false when the tag is empty.
    bool atFraction(double f, TagCursor& c);

    // Reads every entry in order (for checks and tests).
    std::vector<std::pair<std::string, std::uint32_t>> entries();

private:
    Node& node(std::uint32_t page) { return cache_.get(page, type_.length, type_.pad(), !directory_); }
    struct Step {
        Node* node;
        int index;
    };
    // The entries a subtree may hold: after `low` (none at the left edge)
    // and up to `high` (none at the right edge), as the separators above it
    // say. A child whose entries leave them is damage: a seek would go past
    // keys it holds.
    struct Bounds {
        std::string_view lowKey, highKey;
        std::uint32_t lowRec = 0, highRec = 0;
        bool low = false, high = false;
        // The bounds of child i of an interior node within these.
        Bounds of(const Node& parent, int i) const;
        // The bounds of a child whose parent's entries before and at it are
        // these (no entry before it: low false).
        Bounds below(bool low, std::string_view lowKey, std::uint32_t lowRec, std::string_view highKey, std::uint32_t highRec) const;
        // Checks a node's first and last entries against them.
        bool hold(const Node& n) const;
        bool hold(std::string_view firstKey, std::uint32_t firstRec, std::string_view lastKey, std::uint32_t lastRec) const;
    };
    // Checks a node against the bounds it was reached with, once after it is
    // read; damage when it leaves them.
    void checkBounds(const Bounds& b, Node& n);
    // Child i of an interior node `depth` levels below the root; a tree
    // deeper than any real one (a node pointing at itself or an ancestor) is
    // damaged.
    Node& child(const Node& parent, int i, std::size_t depth);
    // The leaf on either side of a leaf, which must link back to it, hold
    // entries, and continue the order strictly: so no walk can come back to a
    // leaf it has passed.
    Node& rightOf(const Node& leaf);
    Node& leftOf(const Node& leaf);
    // Descends towards (key, rec); fills path_ with the interior steps.
    Node& descend(std::string_view key, std::uint32_t rec, bool raiseSeparators);
    // Splits a node that no longer fits (at path_ depth `level`) and its
    // parents as far as needed; hint: where an entry went in, -1 after a
    // removal.
    void split(Node* cur, int hint, std::size_t level);
    // Sets the parents' entries for `child` (at depth level) to its last entry,
    // upwards while it is its parent's last child.
    void raise(std::size_t level, const Node* child);
    void removeEmpty(Node& leaf, std::size_t level);
    // Joins a leaf with its right sibling under the same parent when both fit
    // one page.
    void mergeRight(Node& leaf, std::size_t level);
    bool normalise(TagCursor& c);
    // Child i of an interior node as the cache has it, through the node's
    // hints where they still hold (no look-up in the cache's tables): of a
    // decoded node, or of one kept packed (whose child i is at page kid).
    NodeCache::Found childOf(Node& parent, int i);
    NodeCache::Found childOf(const PackedPage& parent, int i, std::uint32_t kid);
    // A found node as a hint, and back.
    static std::uintptr_t hintOf(const NodeCache::Found& f) {
        return f.packed ? reinterpret_cast<std::uintptr_t>(f.packed) | 1 : reinterpret_cast<std::uintptr_t>(f.node);
    }
    static NodeCache::Found fromHint(std::uintptr_t h);
    // A seek that stops at the first entry of the leaf at `page`: the last
    // entry of its left neighbour must be before the place (else a separator
    // sent the seek past keys that leaf holds).
    void checkBefore(std::uint32_t page, std::int32_t left, std::string_view prefix, bool after);
    void touched() {
        changed_ = true;
        ++version_;
    }

    // Where the last seek or walk stands in a leaf kept in its packed form,
    // so that key(), rec() and the next steps need not decode the leaf.
    struct Place {
        TagCursor at;
        std::uint64_t version = ~0ull, generation = 0;
        LeafReader reader;
        // The leaf's packed page once looked up, good while the cache's
        // epoch is the one it was found at.
        const PackedPage* page = nullptr;
        std::uint64_t epoch = 0;
        // The page the reader's place (offsets into it) was taken on, and
        // the epoch at which it was known to be in memory: a reader goes on
        // only over that page, never over another copy, which another
        // packing may lay out otherwise.
        const PackedPage* made = nullptr;
        std::uint64_t madeEpoch = 0;
    };
    bool placed(const TagCursor& c) const {
        return c.leaf == place_.at.leaf && c.pos == place_.at.pos && place_.version == version_ && place_.generation == cache_.generation();
    }
    void place(const TagCursor& c, const LeafReader& r, const PackedPage* on) {
        place_.at = c;
        place_.version = version_;
        place_.generation = cache_.generation();
        place_.reader = r;
        place_.page = nullptr;
        place_.made = on;
        place_.madeEpoch = cache_.epoch();
    }
    // The reader made again over the leaf's page p, at entry pos; false when
    // the page has no such entry.
    bool replace(const PackedPage* p, int pos);
    // From the last entry (lastKey, lastRec) of the leaf at `from` to the
    // first of its right neighbour, which must link back and go on in order.
    bool enterRight(std::uint32_t from, std::int32_t right, std::string_view lastKey, std::uint32_t lastRec, TagCursor& c,
                    std::string_view& k, std::uint32_t& r);

    // A tag in use whose pages keep coming from the file (a tag grown by
    // inserts lies scattered over it, and every page costs a read) is read
    // whole, level by level in file order, when it fits the cache; at most
    // once in as many operations as it has leaves.
    void readWholeWhenMissing();
    void readWhole();
    std::uint64_t operations_ = 0, readsSeen_ = 0, nextWhole_ = 0;

    NodeCache& cache_;
    File& file_;
    std::uint32_t header_;
    KeyType type_;
    bool directory_;
    std::uint32_t root_ = 0;
    std::uint32_t counter_ = 0;   // the header's change counter as last read or written
    bool rootDirty_ = false;
    bool changed_ = false;
    std::uint64_t version_ = 0;
    std::vector<Step> path_;
    Place place_;
};

} // namespace table
