#pragma once
// A compound index file: the tag directory (itself a small tag keyed by tag
// name) and the tags, in the order they were created. Files this engine
// creates keep, on the page after the directory header (a page no tree or
// list of the layout refers to), the table's state at the last index update
// (its change counter, record count and update date, a digest of its last
// records, and the index's own change counters), so an index left behind by
// its table is recognised;
// files written by other programs have no such page and are taken as current.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/cdx_tag.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/journal.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/node_cache.hpp"

namespace table {

// What a tag is made of, as a rebuild makes it again.
struct TagDef {
    std::string name;        // upper case, at most 10 characters
    std::string key;         // the key expression
    std::string condition;   // the FOR expression; empty: every record
    bool unique = false;     // one entry per key: the first record that has it
    bool descending = false; // read from the greatest key to the least
};

struct IndexTag {
    std::string name;        // upper case, at most 10 characters
    std::string expression;  // as given when the tag was created
    std::string condition;   // the FOR expression, empty for none
    bool unique = false;
    bool descending = false;
    KeyFunction key;
    // The FOR condition compiled (empty for none): records for which it is
    // false have no entry.
    KeyFunction forKey;
    std::unique_ptr<CdxTag> tree;
    TagDef def() const { return {name, expression, condition, unique, descending}; }
};

class CdxIndex {
public:
    enum class OpenStatus { Ok, NotFound, Damaged };
    // What an open that refused the file could still read of it: the tags it
    // could rebuild, and the names of those it cannot keep (an expression
    // outside what keys may do, a kind it does not know).
    struct Refusal {
        std::vector<TagDef> tags;
        std::vector<std::string> lost;
    };
    // The most tags a file holds.
    static constexpr int kMaxTags = 256;

    // Creates an empty compound file (replacing one of that name); nullptr when
    // it cannot be written. made: the file it is written in, when not one at
    // `path` (the index made whole under another name, to take its own after).
    static std::unique_ptr<CdxIndex> create(const std::string& path, std::unique_ptr<File> made = nullptr);
    // Moves on the change counter of the directory of the index file at
    // path (a change every program and process sees); false when the file
    // cannot be read or written.
    static bool touch(const std::string& path);
    // Opens a compound file and compiles its tags' expressions (key and FOR)
    // against the layout. Damaged when the directory or a tag header cannot be
    // read, or the root of a tag is no node; refusal then tells what could be
    // read. A tag this engine cannot keep (an expression outside what keys
    // may do or that fails in any way, a key of another length, a kind it
    // does not know) is left out of the tags and named by foreignTags() and
    // refusal. Never throws for the file's contents.
    static std::unique_ptr<CdxIndex> open(const std::string& path, const Layout& layout, OpenStatus& status, Refusal* refusal = nullptr);

    const std::string& path() const { return path_; }
    JournaledFile& file() { return *file_; }
    // The file's writes go through j while a write is under way (nullptr: none).
    void journal(Journal* j) { file_->journal(j); }
    NodeCache& cache() { return cache_; }
    int tagCount() const { return static_cast<int>(tags_.size()); }
    IndexTag& tag(int i) { return tags_[static_cast<std::size_t>(i)]; }
    // The tags of the file that are not among tag(i): this engine cannot
    // keep them, so the file must never be written here.
    const std::vector<std::string>& foreignTags() const { return foreign_; }
    // 0-based position of a tag by name (case and blanks ignored), -1 if none.
    int find(std::string_view name) const;

    // Adds an empty tag at the end of the order (replacing a tag of the same
    // name, which is dropped from the order). forKey: the compiled condition.
    IndexTag& addTag(const TagDef& def, KeyFunction key, KeyFunction forKey, KeyType type, bool empty = true);
    // Drops a tag from the directory; its pages stay unused in the file.
    void removeTag(int i);

    // The state of the table recorded at the last index update.
    struct Stamp {
        std::uint32_t counter = 0;   // the table's change counter
        bool state = false;          // the fields below were recorded
        unsigned char date[3] = {};  // the table header's update date
        std::uint32_t records = 0;   // the table header's record count
        std::uint32_t counters = 0;  // counters() of the index
        bool tail = false;           // the digest below was recorded
        std::uint32_t digest = 0;    // DbfFile::tailDigest(records) then
        // Shared appends under way: records appended whose keys their
        // workstation puts in at their first write (at most kUnderWay).
        std::vector<std::uint32_t> underWay;
    };
    static constexpr std::size_t kUnderWay = 60;
    // Whether the file has the page of the stamp (see above).
    bool hasStamp() const { return hasStamp_; }
    const Stamp& stamp() const { return stamp_; }
    void readStamp();
    // The sum of the change counters of the directory and of every tag as
    // last read or written: any program that changes the index moves one.
    std::uint32_t counters() const;
    // Whether the change counters of the directory and of every tag header
    // are still those last read or written here, as the file's mapping shows
    // them: a look each, with no system call; where the file gives no
    // mapping (a network share, a mapping given up) a read each. False when
    // a header cannot be looked at either way.
    bool unmoved();
    // Whether the file's headers hold other change counters than those last
    // read or written here (reads every header's counter).
    bool countersMoved();
    // Tells the journal of a write that begins what the index holds that
    // the write may leave as it is: the change counters of the directory
    // and of every tag, and the stamp, as last read or written here.
    void found(Journal& j) const;
    // Files with the stamp page keep a free list (see NodeCache): reads its
    // head from the file header. A head that is no page of the file leaves
    // the list unused (as the file has it).
    void readFreeList();
    // Records the table's state (nothing for a file without the page); throws
    // RuntimeError on a write error.
    void writeStamp(const Stamp& stamp);
    // Stamps a counter that no table reaches at rest (an odd one), so every
    // process finds the index damaged from now on. Never throws.
    void markDamaged() noexcept;
    // The same for an index file that is not open (one refused at open);
    // nothing for a file without the stamp page. Never throws.
    static void markDamaged(const std::string& path) noexcept;
    // Whether a stamp marks the index damaged.
    static bool damagedStamp(const Stamp& s);
    // Writes the changed nodes, then the tag headers whose root or tree
    // changed, bumping their change counters and the file's. Throws
    // RuntimeError on a write error or a node that does not fit its page.
    void flush();
    // Forgets every change not yet written.
    void discard();
    // Forgets cached nodes and reads the directory and every tag header
    // again (another process changed the file: a rebuild elsewhere may have
    // moved, added or removed tags). Returns whether the tags changed (their
    // names, headers or expressions). Throws RuntimeError("Indice
    // danneggiato") when the directory or a tag cannot be read or kept.
    bool reload();

private:
    CdxIndex(std::string path, std::unique_ptr<File> file, Layout layout);
    // Reads the tags the directory lists into tags_, with the compiled
    // expressions of `before` that are unchanged; false (tags_ as it was)
    // when the file is damaged or a tag cannot be kept (refusal says which).
    bool readTags(const std::vector<IndexTag>& before, Refusal* refusal);
    std::string path_;
    std::unique_ptr<JournaledFile> file_;
    Layout layout_;
    NodeCache cache_;
    CdxTag directory_;
    std::vector<IndexTag> tags_;
    // Views of the headers' counters for unmoved(): the directory's first,
    // then the tags', each with the header it was taken of.
    std::vector<std::pair<std::uint64_t, FileView>> counterViews_;
    std::vector<std::string> foreign_;
    Stamp stamp_;
    bool hasStamp_ = false;
};

} // namespace table
