#pragma once
// One 512-byte node of a compact compound index, in memory and on disk.
// Interior nodes hold (key, record number, child page) of the last entry of
// each child; leaf nodes hold (key, record number) and are stored compressed:
// a bit-packed record/duplicate/trailing count per key, and each key without
// the bytes it shares with the key before it and without its trailing pad.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace table {

constexpr std::uint32_t kNodeSize = 512;
// The longest key a tag can have.
constexpr int kMaxKeyLen = 240;

struct Node {
    std::uint32_t page = 0;        // offset of the node in the file
    bool leaf = true;
    std::int32_t left = -1;
    std::int32_t right = -1;
    int keyLen = 0;
    char pad = ' ';
    std::string keys;              // n keys of keyLen bytes each
    std::vector<std::uint32_t> recs;
    std::vector<std::uint32_t> kids;  // interior nodes only
    // Leaf: each key's counts as this engine packs it, kept with every
    // change of the entries: the leading bytes it takes from the key before
    // (none for the first) and its trailing pad.
    struct KeyCounts {
        std::uint8_t shared = 0, pad = 0;
    };
    std::vector<KeyCounts> counts;
    int storedSum = 0;             // leaf: key bytes stored after compression
    std::uint32_t maxRec = 0;      // leaf: upper bound of its record numbers
    bool dirty = false;
    bool root = false;
    bool queued = false;           // on its cache's list of nodes to write
    bool used = false;             // asked for since the cache last looked
    bool spared = false;           // interior: passed over once unasked
    bool packedCopy = false;       // its cache keeps its page packed too
    bool bounded = false;          // its entries were found within the separators above it
    // Read for a tag of keyLen bytes whose entries are records of the table
    // (the tag directory's are header offsets): a page is checked for the
    // tag that reads it, and is no other tag's.
    bool records = true;
    std::uint32_t counted = 0;     // bytes its cache counts for it
    // Interior nodes: where their children were found in the cache, by
    // entry (a node, or a packed page with the lowest bit set), while the
    // cache's epoch stays hintEpoch; any change of the entries forgets them.
    std::vector<std::uintptr_t> hints;
    std::uint64_t hintEpoch = 0;

    int size() const { return static_cast<int>(recs.size()); }
    std::string_view key(int i) const {
        return std::string_view(keys).substr(static_cast<std::size_t>(i) * static_cast<std::size_t>(keyLen), static_cast<std::size_t>(keyLen));
    }
    // Back to an empty leaf, keeping the room of the lists (a node that
    // left its cache, taken again).
    void clear();
    // Inserts an entry before position i (kid ignored for leaves).
    void insertAt(int i, std::string_view key, std::uint32_t rec, std::uint32_t kid = 0);
    void eraseAt(int i);
    // Replaces entry i's key and record number (interior separators).
    void setEntry(int i, std::string_view key, std::uint32_t rec);
    // Moves the entries from position `from` on into the empty node `to`.
    void moveTail(int from, Node& to);
    // Leaf: counts key i's shared bytes again from the key before it (its
    // pad count and the one before already right), storedSum with it.
    void recount(int i);
    // Whether the node, as it stands, fits in kNodeSize bytes when encoded
    // as this engine packs (a key takes no leading bytes from the pad of the
    // key before).
    bool fits() const;
    // Whether it fits at least when its keys take those bytes too, in the
    // narrowest packed field if need be, as other writers pack: how a leaf
    // read from their files goes back unchanged.
    bool fitsSharingPad() const;
    // The encoded size of a leaf of the first n entries (for splitting).
    int leafBytesOfFirst(int n) const;
    // Whether counts holds, for each key, what its bytes give (for checks).
    bool countsHold() const;
    // Fills an empty node with as many of the first `count` sorted entries as
    // fit (at least one when count > 0) and returns how many it took. Interior
    // nodes take their child pages from kidPages, one per entry.
    int fillFrom(const std::pair<std::string_view, std::uint32_t>* entries, int count, const std::uint32_t* kidPages = nullptr);
};

// Reads the entries of a leaf in its encoded form, one after the other, with
// no decoded copy. head: the page's start (header and packed fields);
// keysEnd: just past the first entry's key bytes (the page's end). Only for
// leaves that decodeNode accepts. The place is kept as offsets, so a reader
// goes on over another copy of the same page after bind().
class LeafReader {
public:
    LeafReader() = default;
    LeafReader(const char* head, const char* keysEnd, int keyLen, char pad);
    void bind(const char* head, const char* keysEnd) {
        head_ = head;
        keysEnd_ = keysEnd;
    }
    int size() const { return count_; }
    std::int32_t left() const { return left_; }
    std::int32_t right() const { return right_; }
    // Moves to the next entry (the first on the first call); false past the last.
    bool next() {
        if (pos_ + 1 >= count_) {
            pos_ = count_;
            return false;
        }
        int d, t, stretch;
        const char* bytes = step(d, t, stretch);
        assemble(d, bytes, stretch, t);
        return true;
    }
    // Moves on from here to the first entry whose key, compared on
    // prefix.size() bytes, is at or past prefix (strictly past when after);
    // the entry it stands on, if any, must come before that. False, past
    // the last entry, when there is none. Entries whose shared leading
    // bytes tell that they still come before are passed over unread.
    bool find(std::string_view prefix, bool after);
    int pos() const { return pos_; }
    std::string_view key() const { return std::string_view(key_, static_cast<std::size_t>(keyLen_)); }
    std::uint32_t rec() const { return rec_; }
    // The record number of entry i, read straight from its packed field.
    std::uint32_t recAt(int i) const;

private:
    // Entry i's packed field: eight bytes read at once where the page
    // holds them (little-endian order), masked to its width.
    std::uint64_t field(int i) const {
        const char* info = head_ + 24 + static_cast<std::ptrdiff_t>(i) * bytes_;
        std::uint64_t v = 0;
        if (std::endian::native == std::endian::little && info + 8 <= keysEnd_) {
            std::memcpy(&v, info, 8);
            return v & fieldMask_;
        }
        for (int b = bytes_ - 1; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(info[b]);
        return v;
    }
    // Takes the next entry's packed field: its record number into rec_, its
    // counts (shared with the key before, pad bytes, stored) into d, t and
    // stretch; returns where its stored bytes are.
    const char* step(int& d, int& t, int& stretch) {
        ++pos_;
        std::uint64_t v = field(pos_);
        rec_ = static_cast<std::uint32_t>(v & recMask_);
        d = static_cast<int>((v >> recBits_) & dupMask_);
        t = static_cast<int>((v >> (recBits_ + dupBits_)) & trailMask_);
        stretch = keyLen_ - d - t;
        keys_ += static_cast<std::size_t>(stretch);
        return keysEnd_ - keys_;
    }
    // Puts an entry's key together: d bytes shared with the key before, the
    // stretch stored, t pad bytes. Copies run in whole words: the key buffer
    // and the packed page both have room past their ends.
    void assemble(int d, const char* stretchBytes, int stretch, int t) {
        char* to = key_ + d;
        for (int i = 0; i < stretch; i += 16) std::memcpy(to + i, stretchBytes + i, 16);
        char* tail = key_ + keyLen_ - t;
        for (int i = 0; i < t; i += 16) std::memcpy(tail + i, pads_, 16);
    }
    const char* head_ = nullptr;
    const char* keysEnd_ = nullptr;
    std::size_t keys_ = 0;  // key bytes read so far, back from keysEnd
    int keyLen_ = 0, count_ = 0, pos_ = -1, bytes_ = 1, recBits_ = 1, dupBits_ = 0;
    std::uint32_t recMask_ = 0, dupMask_ = 0, trailMask_ = 0, rec_ = 0;
    std::uint64_t fieldMask_ = 0;
    std::int32_t left_ = -1, right_ = -1;
    char pad_ = ' ';
    char pads_[16];
    char key_[kMaxKeyLen + 32];
};

// Packs sorted entries into leaves one after the other, each filled as far
// as it goes, as Node::fillFrom and encodeNode would pack them, with no
// decoded node between: what an index build writes.
class LeafPacker {
public:
    LeafPacker(int keyLen, char pad) : keyLen_(keyLen), pad_(pad), keys_(kMostEntries * static_cast<std::size_t>(keyLen)) {}
    // Takes the entry into the leaf under way when it fits there (an empty
    // leaf takes any); false, taking nothing, when the leaf is full.
    bool add(const char* key, std::uint32_t rec);
    int size() const { return n_; }
    std::string_view lastKey() const {
        return std::string_view(keys_.data() + static_cast<std::size_t>(n_ - 1) * static_cast<std::size_t>(keyLen_), static_cast<std::size_t>(keyLen_));
    }
    std::uint32_t lastRec() const { return recs_[static_cast<std::size_t>(n_ - 1)]; }
    // Writes the leaf under way into kNodeSize bytes at out, with its links
    // and root mark, and starts an empty one.
    void encode(std::int32_t left, std::int32_t right, bool root, char* out);

private:
    // The most entries a leaf holds: fields of three bytes, no key bytes.
    static constexpr std::size_t kMostEntries = (kNodeSize - 24) / 3;
    int keyLen_;
    char pad_;
    std::vector<char> keys_;
    std::uint32_t recs_[kMostEntries];
    std::uint8_t dups_[kMostEntries], trails_[kMostEntries];  // the counts of each entry's packed field
    int n_ = 0, stored_ = 0, trail_ = 0;                      // entries; key bytes stored; the last key's pad
    int fieldBytes_ = 3;                                       // the packed field's width for maxRec_
    std::uint32_t maxRec_ = 0;
};

// The bytes a packed page keeps readable past its keys (LeafReader copies in
// whole words).
constexpr std::size_t kPackedSlack = 16;

// Writes the node into exactly kNodeSize bytes at out; root sets the root mark.
// A leaf goes as this engine packs it when it fits so (fits()), otherwise
// with its keys taking the pad of the key before, in the narrowest field if
// need be (fitsSharingPad()). False,
// writing nothing, when the node does not fit its page either way.
bool encodeNode(const Node& node, bool root, char* out);
// Reads a node from its kNodeSize bytes; false when the bytes are not a valid
// node for this key length (a damaged index): a packing its masks and widths
// do not describe, counts that leave the key or the page, entries out of
// order, a record number 0 or above recLimit, a link to itself. A leaf is
// judged as stored, not as this engine would pack it.
bool decodeNode(const char* in, std::uint32_t page, int keyLen, char pad, std::uint32_t recLimit, Node& node);
// Decodes a leaf kept as its packed form (head: header and packed fields;
// keysEnd: past its first key's bytes) that decodeNode or checkLeaf accepted
// when it was read, or that encodeNode wrote: no check is made again.
// ownPacking: encodeNode wrote it, so its stored bytes are what this engine
// counts (another writer may have shared fewer bytes, which are counted
// again as this engine packs them).
void decodeKeptLeaf(const char* head, const char* keysEnd, std::uint32_t page, int keyLen, char pad, bool ownPacking, Node& node);
// The same checks for a leaf without decoding its entries: node gets the
// header's fields only, keyBytes the bytes its keys take at the page's end.
// False too for an interior node.
bool checkLeaf(const char* in, std::uint32_t page, int keyLen, char pad, std::uint32_t recLimit, Node& node, std::size_t& keyBytes);

} // namespace table
