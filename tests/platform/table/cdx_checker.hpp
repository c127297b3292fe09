#pragma once
// A structural checker of compact compound index files, written from the
// published description of the layout and sharing nothing with the engine:
// it reads the file's bytes itself. It checks the file header and the tag
// directory, every tag header with its expression pool and kind, every node
// (kind, key count, packing of any width, free-space count, order of
// entries), the sibling links of every level, that every interior entry
// equals the last entry of its child, that no page belongs to two
// structures, the free list (ended by -1 or by 0, as writers differ), and
// that each tag holds every record 1..records exactly once: a tag with a FOR
// condition or a unique one holds each record at most once (and a unique one
// each key once).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace cdxcheck {

struct Entry {
    std::string key;
    std::uint32_t rec = 0;
};

struct Tag {
    std::string name;
    std::string keyExpression;
    std::string condition;       // the FOR expression, empty for none
    bool unique = false;
    bool descending = false;
    int keyLength = 0;
    std::uint32_t header = 0;    // offset of the tag's header
    std::vector<Entry> entries;  // in the tree's order
};

struct Report {
    std::vector<std::string> problems;  // empty when the file is sound
    std::vector<Tag> tags;              // in header order
    std::size_t freePages = 0;          // pages on the free list
    bool ok() const { return problems.empty(); }
    std::string text() const;
};

// records: the table's record count (each tag must hold 1..records once);
// negative skips that check. zeroPadded: tags whose keys are numbers or dates
// (padded with zero bytes rather than blanks).
Report check(const std::string& path, long records, const std::set<std::string>& zeroPadded = {});

} // namespace cdxcheck
