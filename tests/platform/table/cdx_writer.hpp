#pragma once
// Compound index files written byte by byte from the published description of
// the compact layout, as another DBF program writes them, sharing nothing
// with the engine: the file header and tag directory, tag headers with their
// expression pools and kinds (unique, FOR, descending), leaves packed with
// the widths a writer chooses (three-byte entries for long keys in small
// tables), interior levels, and a free list ended the way the writer ends it.
#include <cstdint>
#include <string>
#include <vector>

namespace cdxwrite {

struct Entry {
    std::string key;  // exactly the tag's key length
    std::uint32_t rec = 0;
};

struct Tag {
    std::string name;
    std::string key;        // the key expression
    std::string condition;  // the FOR expression, empty for none
    bool unique = false;
    bool descending = false;
    int keyLength = 0;
    char pad = ' ';         // blank for text keys, zero for numbers and dates
    std::vector<Entry> entries;  // in any order: written sorted (key bytes, then record)
};

struct Style {
    // Bytes of a leaf entry's packed field: 0 for the fewest (at least three)
    // that hold the largest record number beside the two counts.
    int entryBytes = 0;
    // What ends the free list (and fills the tag headers' list fields).
    std::uint32_t listEnd = 0;
    // Free pages chained at the end of the file.
    int freePages = 0;
    // 504 holds the length of both expressions, the FOR one right after the
    // key's (rather than the FOR expression's position).
    bool poolLengths = false;
    // Bytes a leaf fills at most, and entries an interior node holds at most
    // (smaller ones make deeper trees of few keys).
    int leafBytes = 512;
    int interiorEntries = 1000;
};

struct Written {
    std::string bytes;
    struct Pages {
        std::uint32_t header = 0, root = 0;
        std::vector<std::vector<std::uint32_t>> levels;  // [0] the leaves, left to right; then each level above
    };
    std::vector<Pages> tags;  // as given
    std::vector<std::uint32_t> freePages;
};

Written write(const std::vector<Tag>& tags, const Style& style = {});
void save(const std::string& path, const Written& w);

// Little-endian and big-endian fields, for tests that change written bytes.
void put(std::string& f, std::size_t at, std::uint32_t v, int n);
std::uint32_t get(const std::string& f, std::size_t at, int n);
void putBe(std::string& f, std::size_t at, std::uint32_t v);

}  // namespace cdxwrite
