#pragma once
// A compound index file: the tag directory (itself a small tag keyed by tag
// name) and the tags, in the order they were created. Files this engine
// creates keep, on the page after the directory header (a page no tree or
// list of the layout refers to), the table's change counter at the last index
// update, so an index left behind by its table is recognised; files written
// by other programs have no such page and are taken as current.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/cdx_tag.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/node_cache.hpp"

namespace table {

struct IndexTag {
    std::string name;        // upper case, at most 10 characters
    std::string expression;  // as given when the tag was created
    KeyFunction key;
    std::unique_ptr<CdxTag> tree;
};

class CdxIndex {
public:
    enum class OpenStatus { Ok, NotFound, Damaged };

    // Creates an empty compound file (replacing one of that name); nullptr when
    // it cannot be written.
    static std::unique_ptr<CdxIndex> create(const std::string& path);
    // Opens a compound file and compiles its tags' expressions against the
    // layout. Damaged when the directory or a tag header cannot be read or a
    // key does not match its tag. A key expression the compiler refuses throws.
    static std::unique_ptr<CdxIndex> open(const std::string& path, const Layout& layout, OpenStatus& status);

    const std::string& path() const { return path_; }
    File& file() { return *file_; }
    NodeCache& cache() { return cache_; }
    int tagCount() const { return static_cast<int>(tags_.size()); }
    IndexTag& tag(int i) { return tags_[static_cast<std::size_t>(i)]; }
    // 0-based position of a tag by name (case and blanks ignored), -1 if none.
    int find(std::string_view name) const;

    // Adds an empty tag at the end of the order (replacing a tag of the same
    // name, which is dropped from the order).
    IndexTag& addTag(const std::string& name, const std::string& expression, KeyFunction key, KeyType type, bool empty = true);
    // Drops a tag from the directory; its pages stay unused in the file.
    void removeTag(int i);

    // Whether the file has the page of the table counter (see above).
    bool hasStamp() const { return hasStamp_; }
    // The table counter stamped at the last index update.
    std::uint32_t stamp() const { return stamp_; }
    void readStamp();
    // Files with the stamp page keep a free list (see NodeCache): reads its
    // head from the file header; false when the head is no page of the file.
    bool readFreeList();
    // Records the table counter (nothing for a file without the page); throws
    // RuntimeError on a write error.
    void writeStamp(std::uint32_t counter);
    // Stamps a counter that no table reaches at rest (an odd one), so every
    // process finds the index damaged from now on. Never throws.
    void markDamaged() noexcept;
    // Writes the changed nodes, then the tag headers whose root or tree
    // changed, bumping their change counters and the file's. Throws
    // RuntimeError on a write error or a node that does not fit its page.
    void flush();
    // Forgets every change not yet written.
    void discard();
    // Forgets cached nodes and re-reads every tag's root (another process
    // changed the file). Throws RuntimeError when a root cannot be read.
    void reload();

private:
    CdxIndex(std::string path, std::unique_ptr<File> file);
    std::string path_;
    std::unique_ptr<File> file_;
    NodeCache cache_;
    CdxTag directory_;
    std::vector<IndexTag> tags_;
    std::uint32_t stamp_ = 0;
    bool hasStamp_ = false;
};

} // namespace table
