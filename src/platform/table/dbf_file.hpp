#pragma once
// The record store: one DBF data file (header, field descriptors, fixed-width
// records with the delete mark, end-of-file mark) with a cache of record blocks.
// It knows nothing of indexes, locks or work areas; the work area decides when
// writes go straight to the file (shared) or wait for flush() (exclusive).
// Changes that wait for flush() never reach the file before it: the blocks
// of them the cache lets go meanwhile go to a file of this process's own
// that has no name (the side store), and come back from there.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/file_system.hpp"
#include "platform/table/journal.hpp"
#include "platform/table/slab.hpp"
#include "platform/table/structure.hpp"

namespace table {

// The part of the header that changes while a table is in use.
struct DbfHeader {
    std::uint32_t recordCount = 0;
    // Bumped by every writer under the update lock: odd while a write is under
    // way, even when it is complete. Readers compare it with the value their
    // caches were filled at.
    std::uint32_t changeCounter = 0;
    // The file holds fewer records than the header says (cut short, or a
    // writer stopped between growing the count and writing the record).
    bool cut = false;
    // The record count as the header says it (recordCount counts only the
    // records the file holds).
    std::uint32_t headerCount = 0;
    // The date of the last update (year - 1900, month, day).
    unsigned char date[3] = {};
    // The mark that the table has its compound index.
    bool structural = false;
};

// Why the last open of a table by this thread was refused although
// something is at its name, in the clerk's words: a link, a pipe or a second
// name planted there ("" when the open failed for another reason).
std::string openRefusal();
void noteOpenRefusal(std::string why);

class DbfFile {
public:
    // Denied: the file is there but cannot be opened for writing (a read-only
    // file or folder).
    enum class OpenStatus { Ok, NotFound, Denied, BadFile };

    // An empty data file with this layout written into `file`, just made at
    // `path` (empty). Returns nullptr when it is missing or cannot be written.
    static std::unique_ptr<DbfFile> create(const std::string& path, std::unique_ptr<File> file, const Layout& layout);
    // Opens an existing data file, reading its structure. Accepts files written
    // by other DBF programs (any version byte, with
    // C, N, D, L fields; other field types make it BadFile). A header whose
    // record count runs past the end of the file (a writer killed mid-append)
    // is read as the records that are really there. A file whose length runs
    // far past its records' real end (a megabyte of the records' room a
    // sparse file keeps no data for, or a large table whose last record is
    // zeros) is BadFile, its reason in openRefusal(): no start keys or
    // rebuilds records no program wrote.
    static std::unique_ptr<DbfFile> open(const std::string& path, OpenStatus& status);
    // The layout and header length a data file's first bytes give (`head`:
    // at least its header, the 32 bytes and the field descriptors): false
    // when they are no header open() reads (BadFile) or `head` ends before
    // the header does.
    static bool readLayout(std::string_view head, Layout& layout, int& headerLength);

    const Layout& layout() const { return layout_; }
    File& file() { return *file_; }
    // Every write of the file goes through j while a write of it is under
    // way (nullptr: none).
    void journal(Journal* j) { file_->journal(j); }
    // Where record recno starts in the file (past the last: where the next
    // goes).
    std::uint64_t offsetOf(std::uint32_t recno) const { return recordOffset(recno); }
    const std::string& path() const { return path_; }
    // Records that the file now goes by another name (it was renamed).
    void setPath(std::string path) { path_ = std::move(path); }
    int recordLength() const { return layout_.recordLength(); }

    // Record count as last read or set.
    std::uint32_t recordCount() const { return count_; }
    void setRecordCount(std::uint32_t n) { count_ = n; }
    std::uint32_t changeCounter() const { return counter_; }
    void setChangeCounter(std::uint32_t c) { counter_ = c; }

    // Reads the changing part of the header from the file (one read). False on
    // an I/O error. The file's length is looked at when the header holds
    // records not known to be in the file, when another process changed the
    // table since, and always when sized (under the update lock: a file cut
    // short by another program is found before it is written).
    bool readHeader(DbfHeader& h, bool sized = false);
    // Whether the room of `count` records runs far past the records the file
    // holds (see open()).
    bool emptyTail(std::uint32_t count);
    // Whether another program may have cut records off the file since they
    // were known to be in it: the last byte of the last of them, looked at
    // through the mapping, reads as nothing (or is no longer in the file at
    // all). True when the file gives no mapping; then only its length tells.
    bool mayBeCut();
    // Whether the file holds fewer records than the header says or than
    // were known to be in it: another program cut it while it was open. A
    // look through the mapping when it gives one; else, or when the look
    // fails, the file's length.
    bool cutShort();
    // A digest of the last records of the first `count` (up to four), as they stand here: cheap to take, and moved
    // by any change of those records. Requires count <= recordCount().
    // Throws RuntimeError on a read error.
    std::uint32_t tailDigest(std::uint32_t count);
    // Takes the records the file holds for the whole table, as a rebuild or
    // a pack with the table open exclusively does to mend one cut short: the
    // next header written says so.
    void acceptCut() { headerCount_ = std::min(headerCount_, diskCount_); }
    // The change counter as the file has it now: through the file's mapping
    // when it gives one (no system call), else by a read. False on a read
    // error.
    bool currentCounter(std::uint32_t& counter);
    // The same with the header's record count (another program that appends
    // moves that one only).
    bool currentState(std::uint32_t& counter, std::uint32_t& headerCount);
    // Whether the file's change counter and header count are still
    // changeCounter() and headerCount(): the look of currentState(), made
    // through a view of the header kept between calls.
    bool stateAsKnown();
    // The header's record count as the caches were filled at (set by the
    // caller that accepts a header read) or as last written here.
    std::uint32_t headerCount() const { return headerCount_; }
    void setHeaderCount(std::uint32_t n) { headerCount_ = n; }
    // Fixes the update date the next full header write stores (today's) and
    // returns it, so that it can be recorded elsewhere first.
    const unsigned char* dateToday();
    // Writes count and counter (and today's date, or the one dateToday()
    // fixed) into the file's header; only the counter when counterOnly. The
    // other bytes of the header stay as the file has them. Throws
    // RuntimeError on a write error.
    void writeHeader(bool counterOnly = false);
    // Sets or clears the header's mark that the table has its compound index
    // (written at once when it changes). Throws RuntimeError on a write error.
    void setStructuralIndex(bool on);

    // The bytes of record recno (1-based, requires recno <= recordCount()),
    // valid until the next call on this object. Throws RuntimeError on a read
    // error. afterLoad runs after every block read from the file.
    const char* record(std::uint32_t recno) {
        if (!kept_.recs.empty())
            if (const char* k = keptRecord(recno)) return k;
        std::uint32_t i = (recno - 1) / perBlock_;
        const char* b;
        if (i < blocks_.size() && blocks_[i]) {
            flags_[i] |= kUsed;
            b = blocks_[i];
        } else {
            b = block(i, false);
        }
        return b + static_cast<std::size_t>((recno - 1) % perBlock_) * static_cast<std::size_t>(recordLength());
    }
    // Asks the processor to fetch record recno into its cache when the record
    // is in memory already (nothing is read from the file); for walks that
    // know which records come next.
    void prefetch(std::uint32_t recno) const {
        std::uint32_t i = (recno - 1) / perBlock_;
        if (i < blocks_.size() && blocks_[i])
            __builtin_prefetch(blocks_[i] + static_cast<std::size_t>((recno - 1) % perBlock_) * static_cast<std::size_t>(recordLength()));
    }
    // Replaces record recno (1-based, at most recordCount()+1, which appends
    // and grows the count). writeThrough writes the bytes to the file at once
    // (with the end-of-file mark after an append); otherwise they stay in the
    // cache until flush(). Throws RuntimeError on a write error.
    void writeRecord(std::uint32_t recno, const char* bytes, bool writeThrough);
    // Copies records first .. first+count-1 (all in the file: no unflushed
    // change) into out straight from the file, past the cache (for whole-table
    // scans, which would only push the records in use out of it). Throws
    // RuntimeError on a read error.
    void readRecords(std::uint32_t first, std::uint32_t count, char* out);
    // Copies records recs[0..n) (each <= recordCount(), in any order) into
    // out, record recs[i] at i * recordLength(): from the cache where it holds
    // them, else read from the file in its order, runs of records close
    // together in one read each. The cache is left as it is. Throws
    // RuntimeError on a read error; afterLoad runs after each read.
    void gather(const std::uint32_t* recs, std::size_t n, char* out);
    // Reads records recs[0..n) (each <= recordCount(), in any order) as
    // gather() does, in the file's order, and keeps them for the reads that
    // follow (a walk of many keys whose records lie all over the file, read
    // in a few long reads rather than one by one): every read of one of
    // them copies it from there until the records this object serves next
    // change (generation()). Within the bound of records, with the blocks in
    // memory: past it, the first ones of recs only. Throws RuntimeError on a
    // read error.
    void keep(std::vector<std::uint32_t> recs);
    // Lets the records keep() read go.
    void forgetKept();
    // Counts every change of the records this object serves (writes, a
    // dropped cache, a cut): copies taken before are stale after.
    std::uint64_t generation() const { return generation_; }
    // Writes every cached change (those the side store holds too) and the
    // end-of-file mark. Throws on error.
    void flush();
    // Lets every block in memory go, as dropCache() does, but for the changes
    // that wait for flush(): their blocks go to the side store, none to the
    // file. Throws RuntimeError (base::NoSpaceError on a full disk) naming
    // the table when the side store cannot take them; the blocks then stay.
    void letGo();
    // Blocks of changes the side store holds (for tests).
    std::size_t sideBlocks() const { return sideBlocks_; }
    // Bytes of records in memory (for tests).
    std::size_t cachedBytes() const { return cachedBytes_; }
    // The table is open shared: its blocks in memory stay within the shared
    // bound (CacheBounds::sharedRecordBytes).
    void setShared(bool shared) { shared_ = shared; }
    // The bound of the bytes of records this table keeps in memory.
    std::size_t recordBound() const;
    // Forgets every cached block and what the side store holds (requires no
    // unflushed change).
    void dropCache();
    // Cuts the file after n records (pack and zap); the cache is dropped.
    void truncateRecords(std::uint32_t n);
    // Writes into `file` (a new file at path, empty) a data file holding only
    // the records keep() accepts, in their order, with this file's header
    // (structure, version and code page as they are), the kept count and the
    // change counter given, and syncs it. Requires no unflushed change.
    // nullptr when it cannot be written (the caller removes what it made);
    // this file is untouched.
    std::unique_ptr<DbfFile> copyKept(const std::string& path, std::unique_ptr<File> file, std::uint32_t counter,
                                      const std::function<bool(const char* record)>& keep);

    std::function<void()> afterLoad;

private:
    DbfFile(std::string path, std::unique_ptr<File> file, Layout layout, int headerLength)
        : path_(std::move(path)), file_(std::make_unique<JournaledFile>(std::move(file), Journal::Table)), layout_(std::move(layout)),
          headerLength_(headerLength) {}
    char* block(std::uint32_t index, bool forWrite);
    // Makes room for one more block within the bound: the blocks least
    // recently used go, a changed one into the side store first.
    void evictBlocks(std::size_t room);
    // Writes block `index` into the file from `bytes` (the block's own in
    // memory, or as the side store gave it back).
    void writeBlock(std::uint32_t index, const char* bytes);
    // Keeps the changed ones of `blocks` (in memory) in the side store (a
    // block's place there, once taken, is its own until flush()).
    void sideKeep(const std::vector<std::uint32_t>& blocks);
    // Reads block `index` back from the side store into `to`.
    void sideRead(std::uint32_t index, char* to);
    bool sideHolds(std::uint32_t index) const { return index < sideAt_.size() && sideAt_[index] != 0; }
    // The blocks in memory go (those the side store holds stay there).
    void dropBlocks();
    // The side store forgets what it holds.
    void sideForget();
    std::size_t blockLength() const { return static_cast<std::size_t>(perBlock_) * static_cast<std::size_t>(recordLength()); }
    static constexpr char kDirty = 1, kUsed = 2;
    std::uint64_t recordOffset(std::uint32_t recno) const {
        return static_cast<std::uint64_t>(headerLength_) + static_cast<std::uint64_t>(recno - 1) * static_cast<std::uint64_t>(recordLength());
    }
    void writeEofMark();
    [[noreturn]] void ioError(const char* what) const;

    std::string path_;
    std::unique_ptr<JournaledFile> file_;
    Layout layout_;
    int headerLength_;
    std::uint32_t count_ = 0;
    std::uint32_t counter_ = 0;
    std::uint32_t perBlock_ = 1;
    std::vector<char*> blocks_;       // per block: its bytes in a slab, or nullptr
    // The blocks' room, taken a slab at a time, so that blocks coming and
    // going leave no holes in the heap: small slabs first, large ones (on
    // large pages) once a table's blocks pass a few megabytes.
    std::vector<std::unique_ptr<Slab>> slabs_;
    std::vector<char*> spare_;
    char* takeBlock();
    std::vector<char> flags_;         // per block: kDirty, kUsed
    std::vector<std::uint32_t> loaded_;  // the blocks in memory, in the clock's order
    std::size_t hand_ = 0;
    bool shared_ = false;
    std::size_t cachedBytes_ = 0;
    bool anyDirty_ = false;
    // The side store, opened at its first block; per block its place there
    // plus one (0: none); the places taken.
    std::unique_ptr<File> side_;
    std::vector<std::uint64_t> sideAt_;
    std::size_t sideBlocks_ = 0;
    std::uint32_t diskCount_ = 0;   // records present in the file itself
    std::uint32_t headerCount_ = 0; // the header's count as last read or written
    bool dateFixed_ = false;        // dateToday() fixed the next header's date
    std::uint64_t generation_ = 0;
    // What keep() read: the records in order, their bytes in that order, and
    // the generation they stand for.
    struct Kept {
        std::vector<std::uint32_t> recs;
        std::unique_ptr<char[]> bytes;
        std::uint64_t generation = 0;
    } kept_;
    const char* keptRecord(std::uint32_t recno);
    void gatherNow(const std::uint32_t* recs, std::size_t n, char* out);
    std::string head_;              // the first 32 bytes as read or created
    FileView stateView_;            // the count and the counter, for stateAsKnown()
    // The last tailDigest(): of this many records, at this generation.
    std::uint32_t digest_ = 0, digestCount_ = 0;
    std::uint64_t digestGeneration_ = ~0ULL;
};

} // namespace table
