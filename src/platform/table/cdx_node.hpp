#pragma once
// One 512-byte node of a compact compound index, in memory and on disk.
// Interior nodes hold (key, record number, child page) of the last entry of
// each child; leaf nodes hold (key, record number) and are stored compressed:
// a bit-packed record/duplicate/trailing count per key, and each key without
// the bytes it shares with the key before it and without its trailing pad.
#include <cstdint>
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
    int storedSum = 0;             // leaf: key bytes stored after compression
    std::uint32_t maxRec = 0;      // leaf: upper bound of its record numbers
    bool dirty = false;
    bool root = false;
    bool queued = false;           // on its cache's list of nodes to write
    bool used = false;             // asked for since the cache last looked
    bool spared = false;           // interior: passed over once unasked
    std::uint32_t counted = 0;     // bytes its cache counts for it

    int size() const { return static_cast<int>(recs.size()); }
    std::string_view key(int i) const {
        return std::string_view(keys).substr(static_cast<std::size_t>(i) * static_cast<std::size_t>(keyLen), static_cast<std::size_t>(keyLen));
    }
    // Inserts an entry before position i (kid ignored for leaves).
    void insertAt(int i, std::string_view key, std::uint32_t rec, std::uint32_t kid = 0);
    void eraseAt(int i);
    // Replaces entry i's key and record number (interior separators).
    void setEntry(int i, std::string_view key, std::uint32_t rec);
    // Moves the entries from position `from` on into the empty node `to`.
    void moveTail(int from, Node& to);
    // Whether the node, as it stands, fits in kNodeSize bytes when encoded.
    bool fits() const;
    // The encoded size of a leaf of the first n entries (for splitting).
    int leafBytesOfFirst(int n) const;
    // Fills an empty node with as many of the first `count` sorted entries as
    // fit (at least one when count > 0) and returns how many it took. Interior
    // nodes take their child pages from kidPages, one per entry.
    int fillFrom(const std::pair<std::string_view, std::uint32_t>* entries, int count, const std::uint32_t* kidPages = nullptr);
};

// Writes the node into exactly kNodeSize bytes at out; root sets the root mark.
// False, writing nothing, when the node does not fit its page.
bool encodeNode(const Node& node, bool root, char* out);
// Reads a node from its kNodeSize bytes; false when the bytes are not a valid
// node for this key length (a damaged index): a packing its masks and widths
// do not describe, counts that leave the key or the page, entries out of
// order, a record number 0 or above recLimit, a link to itself, or a leaf
// that would not fit its page as this engine writes it.
bool decodeNode(const char* in, std::uint32_t page, int keyLen, char pad, std::uint32_t recLimit, Node& node);

} // namespace table
