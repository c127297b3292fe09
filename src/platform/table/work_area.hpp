#pragma once
// A work area: one open table with its compound index, the record pointer,
// the controlling order with its scope, the filter, and the locks this area
// holds. Field positions are 1-based, as the system's language has them.
//
// Shared tables stay coherent between processes: every navigation first reads
// the table's change counter (one read); when another process changed the
// table, the cached records and index nodes are dropped. Changes to the
// current record are written when the record pointer moves, on unlock, commit
// and close; the index is updated in the same step.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/value.hpp"
#include "platform/table/cdx_index.hpp"
#include "platform/table/dbf_file.hpp"

namespace table {

class KeySorter;

enum class OpenMode { Shared, Exclusive };

// The result of opening a table. IndexDamaged: the table is open, but its
// index file is damaged or older than the table, so no order is attached
// until reindex() or createTag() builds it again. Denied: the data file is
// there but cannot be opened for writing (a read-only file or folder).
enum class OpenResult { Ok, NotFound, Locked, BadFile, IndexDamaged, Denied };

class WorkArea {
public:
    // Opens the data file at path and, when indexPath names an existing file,
    // its compound index. Used by the process-wide work areas (use()).
    // readOnly: why the table is not to be written (its folder cannot take
    // writes safely); empty for a table that may be.
    static std::unique_ptr<WorkArea> open(const std::string& path, const std::string& indexPath, OpenMode mode,
                                          std::string alias, int number, OpenResult& result, std::string readOnly = {});
    // The files beside the table at path named as a pack or an index
    // rebuild of it (its index at indexPath, or none) names the new table or
    // index it makes (makeScratchBeside): what one cut short may have left.
    // A name proves nothing of who made a file, so the engine removes none
    // of them; only a caller whose own record proves the table its own (a
    // work table it made under a name of its own) takes them with it.
    static std::vector<std::string> scratchFiles(const std::string& path, const std::string& indexPath);
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    const std::string& alias() const { return alias_; }
    int number() const { return number_; }
    bool shared() const { return shared_; }
    const std::string& path() const { return dbf_->path(); }

    // --- structure
    const Layout& layout() const { return dbf_->layout(); }
    int fieldCount() const { return layout().fieldCount(); }
    // Field n (1-based); requires 1 <= n <= fieldCount().
    const FieldDef& field(int n) const { return layout().field(n - 1); }
    // 1-based position of a field by name (case ignored), 0 when missing.
    int fieldPos(std::string_view name) const;

    // --- navigation (each writes a changed current record first)
    void goTop();
    void goBottom();
    // Any record by number, deleted or filtered out included; outside
    // 1..recCount() it gives the end-of-file record.
    void goTo(std::uint32_t rec);
    // Moves n visible records in the controlling order; returns how many were
    // moved (negative backwards). Stops at end of file or at the first record
    // (which sets bof()).
    long skip(long n = 1);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    // The current record number (recCount()+1 at end of file).
    std::uint32_t recNo() const { return recno_; }
    // Records in the table, deleted ones included.
    std::uint32_t recCount();
    bool deleted() const { return buf_[0] == '*'; }

    // --- orders: 0 is record order, 1..orderCount() the index tags in order
    int orderCount() const { return cdx_ ? cdx_->tagCount() : 0; }
    // Tag name and key expression of order n (empty for 0 or out of range).
    std::string orderName(int n) const;
    std::string orderKey(int n) const;
    // The whole definition of order n: also its FOR condition and kind
    // (empty for 0 or out of range).
    TagDef orderDef(int n) const;
    // 1-based order of a tag by name (case ignored), 0 when missing.
    int orderPos(std::string_view tag) const;
    // Makes order n controlling; false (order unchanged) when out of range.
    bool setOrder(int n);
    bool setOrder(std::string_view tag);
    int order() const { return order_; }

    // Seeks a key in the controlling order. soft: where a failed seek stays
    // (nullopt: the start-up setting): true on the next key in the order's
    // direction, false at end of file. last: on the last of equal keys. A text
    // shorter than the key matches every key that begins with it. Returns
    // found(); throws RuntimeError with no controlling order or a key of the
    // wrong type. An order's FOR condition leaves out the records it is false
    // for; a unique order holds the first record of each key; a descending
    // one runs from the greatest key to the least (its scope's top is its
    // greatest key).
    bool seek(const base::Value& key, std::optional<bool> soft = std::nullopt, bool last = false);
    // The same on order n, leaving the controlling order as it is.
    bool seekIn(int n, const base::Value& key, std::optional<bool> soft = std::nullopt, bool last = false);
    // Reads at once the records of every key of `keys` on order n (a key
    // matches as a seek's does), in the file's order, and keeps them for the
    // walks that follow (DbfFile::keep): a round of walks over many keys
    // whose records lie all over the table reads it in a few long reads.
    // What another process writes meanwhile drops them, as it drops the
    // blocks in memory. Nothing without order n.
    void keepRecordsOfKeys(int n, const std::vector<base::Value>& keys);
    // Lets them go.
    void forgetKeptRecords();
    bool found() const { return found_; }

    // Scope of the controlling order: navigation and seeks see only keys
    // between top and bottom (each compared as a prefix, like seek). nullopt
    // clears that end. Throws RuntimeError with no controlling order.
    void setScope(std::optional<base::Value> top, std::optional<base::Value> bottom);
    std::optional<base::Value> scopeTop() const;
    std::optional<base::Value> scopeBottom() const;

    // Filter: a code block that is true for visible records; its text is
    // kept. nullptr clears it. The block runs with this area current.
    void setFilter(base::BlockPtr block);
    const base::BlockPtr& filter() const { return filter_; }
    std::string filterText() const { return filter_ ? filter_->text() : std::string(); }

    // Relative position of the current record in the controlling order, 0 to
    // 100, from the index tree without counting records; and positioning by it.
    double keyPosition();
    void setKeyPosition(double percent);

    // --- fields
    base::Value fieldGet(int n) const;
    // Throws RuntimeError("Campo inesistente", name) for an unknown field.
    base::Value fieldGet(std::string_view name) const;
    // Stores a value in field n of the current record (padded, cut, numbers
    // with asterisks on overflow). On a shared table the record must be locked
    // by this area (or the file locked): otherwise RuntimeError. Nothing
    // happens at end of file.
    void fieldPut(int n, const base::Value& v);
    void fieldPut(std::string_view name, const base::Value& v);
    RecordView record() const { return RecordView(layout(), buf_); }

    // --- writing
    // Appends a blank record and makes it current, locked by this area (other
    // locks are kept; on an exclusive table, which holds every record, the
    // record appended just before leaves the lock list). False when another
    // process holds the lock of the new record or the file (netErr() is then
    // set).
    bool appendBlank();
    bool netErr() const { return netErr_; }
    // Delete mark and recall of the current record (locked as for fieldPut).
    void deleteRecord();
    void recall();
    // Writes every change to the files and asks the system to store them.
    void commit();
    // Whether this area wrote since its last commit: what it wrote may not be
    // on the storage yet (commitTogether, syncWritten).
    bool unsynced() const { return unsynced_; }
    // Removes the records marked deleted / every record, then rebuilds the
    // tags. False unless the table is open exclusively.
    bool pack();
    bool zap();

    // --- locks
    // Locks the current record (or rec), adding it to the lock list; true when
    // held already or by the file lock. The record is read again when locked.
    bool rlock();
    bool rlock(std::uint32_t rec);
    // Releases every lock of this area (record locks and file lock).
    void unlock();
    void unlock(std::uint32_t rec);
    // Locks the whole table; the record locks are merged into it. The
    // current record is read again when locked, as by rlock.
    bool flock();
    // The current record read again from the file (another workstation may
    // have changed it since it was read): a shared table's, not at the end
    // and with no change of this area's pending.
    void readAgain();
    bool fileLocked() const { return flocked_; }
    const std::vector<std::uint32_t>& lockList() const { return locks_; }

    // --- tags (exclusive open or file lock)
    // Creates (or replaces) a tag over every record, creating the index file
    // when there is none, and makes it the controlling order. False when the
    // table is shared and not file-locked, or the file would hold more than
    // CdxIndex::kMaxTags tags. Throws RuntimeError for an expression the key
    // compiler refuses.
    bool createTag(std::string_view name, std::string_view expression);
    // Replaces the index file with one holding exactly these tags (name, key
    // expression), in this order, built in one pass over the records; the last
    // becomes the controlling order. The same file as createTag one tag after the
    // other, without rebuilding the earlier tags for every later one.
    // False when the table is shared and not file-locked, `tags` is empty or
    // longer than CdxIndex::kMaxTags. Throws RuntimeError for an expression
    // the key compiler refuses, before anything is written.
    bool createTags(const std::vector<std::pair<std::string, std::string>>& tags);
    // createTags on a table open exclusively, also when its index holds tags
    // this engine cannot keep or keys of another code page (the table
    // read-only for that alone): a rebuild that knows every tag the index
    // must hold replaces the file, the old one in place until the new one
    // takes its name, and the table is writable after. False when shared.
    bool replaceIndex(const std::vector<std::pair<std::string, std::string>>& tags);
    bool deleteTag(std::string_view name);
    // Rebuilds every tag as it was (key, FOR condition, kind) into a fresh
    // index file. False when the table is shared and not file-locked, or no
    // tag is known (a file whose directory could not be read): no index
    // without tags is ever written. Throws RuntimeError("Indice danneggiato",
    // the tags' names) when the file held tags that cannot be kept, before
    // anything is written.
    bool reindex();
    // The index was found damaged or older than the table at open.
    bool indexDamaged() const { return indexDamaged_; }
    // Tags of the index file that could not be kept (named by the file).
    const std::vector<std::string>& lostTags() const { return lostTags_; }
    // Whether the table is open for reading only: its folder cannot take
    // writes safely, or its index holds tags this engine cannot keep (which
    // another program keeps: a write here would leave them behind). Every
    // write then throws RuntimeError("Errore di scrittura", readOnlyReason())
    // before anything changes; locks are taken as usual. So is a table open
    // shared whose index the open found damaged, until the rebuild; open
    // exclusively (for the rebuild, as a rule) it is not read-only, but
    // every write other than the rebuild throws the same way, with the
    // same reason.
    bool readOnly() const { return !readOnly_.empty(); }
    // The message that says why, for the user (";" breaks the line).
    const std::string& readOnlyReason() const { return readOnly_; }

    // Writes what is pending, releases the locks and closes the files.
    void close();

    // Checks of every tag against a sort of the keys of all records (tests).
    bool indexConsistent();
    // Whether every tag of cdx (this table's index, attached or being
    // judged at open) holds the keys records from..to have now; false when
    // a record, a page or a key cannot be had.
    bool keysAgree(CdxIndex& cdx, std::uint32_t from, std::uint32_t to);

private:
    WorkArea() = default;
    struct Scope {
        std::optional<base::Value> top, bottom;
        std::string topBytes, bottomBytes;
    };
    // Where a read started, to start it again (the record is clean then).
    struct Saved {
        std::uint32_t recno;
        bool bof, eof, found;
    };
    const std::string& indexed() const { return dirty_ ? orig_ : buf_; }
    IndexTag* orderTag(int n) const;
    std::string keyOf(IndexTag& t, const std::string& rec) const;
    void load(std::uint32_t rec);
    void setEof();
    bool visible();
    bool inScope(std::string_view key, bool checkTop, bool checkBottom) const;
    bool ensureCursor();
    bool stepOrdered(bool forward);
    // An ordered walk reads the records ahead of it in file order, a batch
    // at a time, instead of one by one where the tag leads: after some steps
    // in a row, the next entries (up to a batch) are taken from the tag and
    // their records gathered; the steps then come from the batch while the
    // tag and the records stay as they were. Each batch that is walked
    // through makes the next larger, within the bound of records in memory
    // (whose blocks it takes the place of).
    struct Ahead {
        int order = -1;
        bool up = true;
        std::uint64_t version = 0, records = 0;  // the tag's and the records' as gathered
        TagCursor from;                         // the entry before the batch
        std::uint32_t fromRec = 0;
        std::vector<TagCursor> at;              // the batch's entries, in walk order
        std::vector<std::uint32_t> recs;
        std::unique_ptr<char[]> bytes;          // their records (uncleared room)
        std::size_t room = 0;                   // bytes allocated
        std::size_t next = 0;                   // the entry the next step takes
        std::size_t size = 0;                   // of the next batch
        int steps = 0;                          // steps in a row without a batch
    };
    Ahead ahead_;
    // The next step from the batch read ahead, when there is one for it.
    bool stepAhead(CdxTag& tree, bool up);
    // Counts a step without a batch and reads one ahead of c after enough.
    void readAhead(CdxTag& tree, const TagCursor& c, bool up);
    // Lets the batch and its memory go.
    void dropAhead();
    bool stepNatural(bool forward);
    bool step(bool forward);
    // From entry c of tag t (ok: there is one), the first visible record
    // within the scope, walking forward or back in the order; made current.
    bool firstVisible(IndexTag& t, TagCursor c, bool ok, bool forward);
    void endNow(bool top);
    void topNow();
    void bottomNow();
    bool seekNow(int n, const base::Value& key, bool soft, bool last);
    template <class F> void reading(F&& f);
    template <class F> void readingNow(F& f, const Saved& s);
    void attach(std::unique_ptr<CdxIndex> cdx);
    // Hooks an index's cache to this area: coherence checks after each load,
    // the record bound, and how it writes.
    void wire(CdxIndex& cdx);
    // The index is damaged: it is dropped (the area goes on in record order),
    // its tag definitions are kept for reindex(), and it is stamped damaged
    // for every process.
    void indexFailed() noexcept;
    // A run-time error of a key or filter, naming it and the table.
    base::RuntimeError evaluationError(const base::RuntimeError& e, const char* what, const std::string& text) const;
    // Exclusive appends put their keys in by the batch of this many records.
    static constexpr std::size_t kPendingLimit = 65536;
    // A walk reads ahead after this many steps in a row, first this many records.
    static constexpr int kAheadAfter = 32;
    static constexpr std::size_t kAheadFirst = 512;
    void refresh();
    // Drops the caches filled before another process changed the files, and
    // reads the index's directory again. strict: a write follows, so an index
    // that is no longer the table's (see judgeIndex) is damaged, one behind it
    // gets the keys of the records appended; otherwise
    // only an index stamped damaged or a write cut short is.
    void invalidate(const DbfHeader& h, bool strict);
    // The index's tags moved (a rebuild elsewhere): the controlling order and
    // the scopes follow their tags by name.
    void followTags(const std::vector<std::string>& names);
    // Whether the index's change counters are those the caches were filled at.
    bool indexUnmoved();
    // Whether the files changed since the caches were filled (so damage found
    // in them may be another program's change half seen); sets stale_.
    bool changedElsewhere();
    // The first write to a table whose index file was refused or dropped
    // marks that file for every program: the stamp, and the header's mark
    // that the table has its index. Throws RuntimeError on a write error.
    void markIndexOff();
    // Whether a record has an entry in a tag (its FOR condition).
    bool inTag(const IndexTag& t, const std::string& rec) const;
    // The error of a seek or scope with no order to take: "Indice
    // danneggiato" (the index file) when the index was found damaged and
    // dropped, else "Indice non attivo" (the alias).
    base::RuntimeError noOrder() const;
    // Puts in the keys of the records appended behind the index at open (see
    // judgeIndex in work_area.cpp): a write of its own, which judges the
    // index again with writers held off. Throws RuntimeError when a key
    // cannot be made or the index is stale by then.
    void catchUp();
    // The records that may lack their keys: the appends under way that the
    // stamp lists, and the records past keyedTo_ (another program appended
    // them). A listed one another handle still holds stays under way (its
    // workstation puts its keys in); every other one gets the keys its tags
    // lack (a listed one whose workstation ended before its keys went in):
    // inside a write, or (repair false) only looked at, false when a key is
    // missing. Leaves the appends still under way elsewhere in underWayNow_.
    bool keyAppends(bool repair);
    // Reading: an append under way elsewhere whose workstation ended (its
    // record lock gone) gets its keys at once, in a write of this area's, so
    // the next read finds it in every tag; looked at whenever the caches are
    // dropped (now) and otherwise at most every 100 ms.
    void keyEndedAppends(bool now);
    std::chrono::steady_clock::time_point nextLook_{};
    // Whether keyAppends has anything to look at.
    bool appendsToKey() const;
    // Records 1 .. keyedTo_ were the table's at the last stamp (later ones,
    // another program's appends, may lack their keys); underWay_, the
    // stamp's appends under way, as last read or written here.
    std::uint32_t keyedTo_ = 0;
    std::vector<std::uint32_t> underWay_, underWayNow_;
    // Shared: the record this area appended whose keys go in at its first
    // write (when it is unlocked, committed or left), none before; the
    // stamp lists it meanwhile.
    std::uint32_t unkeyed_ = 0;
    // Whether appends here defer their keys (shared, with a stamp page).
    bool defersKeys() const;
    // The table's state for the stamp of cdx, at a change counter; its
    // header's update date `date`, or today's (which the next header written
    // then stores).
    CdxIndex::Stamp stampAt(CdxIndex& cdx, std::uint32_t counter, const unsigned char* date = nullptr);
    // A new index made whole at `temp` (the file of `inode`) takes the
    // index's name (over the old one, in one step where the folder can; else
    // its bytes go over the old file's); cdx is then the index at its own
    // name.
    void placeIndex(std::unique_ptr<CdxIndex>& cdx, const std::string& temp, std::uint64_t inode);
    void validateLoad();
    // The rollback journal of this table's writes (none without an index
    // file): a write begins it once the counter is to go odd, and the files'
    // writes keep their pages in it meanwhile.
    std::unique_ptr<Journal> journal_;
    void beginJournal(std::uint32_t counter);
    // With writers held off and the header h read: a write cut short (the
    // counter odd, or cleared by another program while a journal names an
    // odd one, where this process knew the counter as `known`, not 0) is put
    // back when the files still hold what it left, so the table and its
    // index are as before it with every other program's change in place; or,
    // when another program wrote over it, left as the files stand, the index
    // marked as no longer the table's (for every process and program) and
    // the counter moved on. False when no journal is there for it (the index
    // is then judged as before). Read-only, nothing. A write put back or
    // finished is followed by tagsAgreeWithRecords(): an index that does not
    // hold its records' keys is marked the same way.
    bool cutWriteSettled(const DbfHeader& h, std::uint32_t known);
    // Whether every tag of the index file (opened afresh: the caches may hold
    // what a write cut short left) holds exactly the keys of the table's
    // records as the file has them (its header read again), read in runs and sorted as a
    // rebuild sorts them: no entry of a record that does not have its key,
    // none twice, none missing but those of the appends under way that the
    // stamp lists and of records past the stamp's count (another program
    // appended them; the open puts their keys in). True for an index already
    // marked damaged, or that cannot be opened (the open finds it so).
    bool tagsAgreeWithRecords();
    // The last record past `count` and not past `records` that an entry of
    // the index file (opened afresh) names; 0 when none does or the index
    // cannot be read.
    std::uint32_t lastRecordNamed(std::uint32_t count, std::uint32_t records);
    // The text tags whose entries, among the first ones of each, hold keys
    // that differ from their records' keys here only in letters outside
    // ASCII: another program made them in another code page (or case
    // table) than this engine's 858.
    // Every entry is walked; bounded: a sample of each tag spread over it
    // and the entries whose keys begin with a letter outside ASCII (they
    // sort last), a look of a few hundred entries a tag.
    std::vector<std::string> tagsOfAnotherCodePage(bool bounded = false);
    // The same, looked at once for each state of the index in this process
    // (its headers' counters, its length and stamp, the table's count) and
    // then remembered: another program's index is looked at again only
    // when it changed, and every entry only the first time its file (with
    // these tags) is met; after a change of a file whose walk found every
    // tag in 858, the bounded look.
    std::vector<std::string> tagsOfAnotherCodePageOnce();
    std::string codePageLookKey();
    // What makes a tag's keys: its expression and FOR condition compiled,
    // the key's kind, and the shortcuts of a text key.
    struct TagKeys {
        KeyFunction fn;
        KeyFunction cond;  // the FOR condition, if any
        KeyType type;
        int textField = -1;  // the key is this text field as stored, or -1
        KeyAppender text;    // text keys: written straight into the keys
    };
    // Compiles a tag's key; throws for an expression or condition that
    // cannot make one.
    TagKeys tagKeys(const TagDef& d) const;
    // The keys of records 1..n as the file holds them (read in runs through
    // `chunk`) into `sorter`, sorted; outside[r] is set for a record its FOR
    // condition leaves out. Throws RuntimeError for a key or condition that
    // fails (naming it).
    void sortKeys(TagKeys& w, const TagDef& d, std::uint32_t n, KeySorter& sorter, std::vector<bool>& outside, std::string& chunk);
    class WriteSection;
    void beginWrite();
    void markWriting();
    void endWrite();
    void syncPoint();
    void flushRecord();
    void requireLock(const char* what) const;
    using TagDefs = std::vector<TagDef>;
    bool buildTags(TagDefs defs);
    // Adds or replaces one tag of `defs` (name trimmed, upper case, cut to 10);
    // throws for a key the compiler refuses. Returns the tag's name.
    std::string putTagDef(TagDefs& defs, std::string_view name, std::string_view expression);
    void rewriteTags(TagDefs defs);
    void setDeleteMark(char mark, const char* what);
    Saved save() {
        // A buffer of the record's length takes the bytes straight in.
        if (savedBuf_.size() == buf_.size())
            std::memcpy(savedBuf_.data(), buf_.data(), buf_.size());
        else
            savedBuf_ = buf_;
        return {recno_, bof_, eof_, found_};
    }
    std::string savedBuf_;
    void restore(const Saved& s);

    std::unique_ptr<DbfFile> dbf_;
    std::unique_ptr<CdxIndex> cdx_;
    std::string indexPath_;
    std::string alias_;
    int number_ = 0;
    bool shared_ = true;
    std::uint32_t recno_ = 1;
    bool bof_ = false, eof_ = true, found_ = false;
    std::string buf_;
    std::string orig_;          // the record as the index has it, kept while dirty_
    bool dirty_ = false;
    bool keysPending_ = false;   // exclusive append: keys go in at the first write
    int order_ = 0;
    std::vector<Scope> scopes_;
    base::BlockPtr filter_;
    TagCursor cursor_;
    std::uint64_t cursorVersion_ = ~0ULL;
    int cursorOrder_ = -1;
    std::vector<std::uint32_t> locks_;
    std::uint32_t appendedLock_ = 0;  // the record the last append put on locks_
    bool flocked_ = false;
    bool netErr_ = false;
    bool writing_ = false;        // inside a write: loads need no check
    bool markedWriting_ = false;  // the counter on disk is odd for this write
    bool exclusiveDirty_ = false; // exclusive: the counter on disk is odd
    bool unsynced_ = false;       // written since the last commit
    friend bool commitTogether(const std::vector<WorkArea*>& areas);
    bool indexDamaged_ = false;
    std::string readOnly_;
    // readOnly_ is the code-page look's alone, or a damaged index's found
    // at the open: a rebuild is the way out.
    bool rebuildLifts_ = false;
    // Open exclusively, the reason a damaged index takes no write but the
    // rebuild (which lifts it as it lifts the read-only state).
    std::string writesRefused_;
    // Throws the read-only error when the table is read-only (asked at
    // every field put: the refusal alone is out of line).
    void requireWritable() const {
        if (!readOnly_.empty() || !writesRefused_.empty()) [[unlikely]]
            refuseWrite();
    }
    [[noreturn]] void refuseWrite() const;
    // Open exclusively, a rebuild (reindex, a new tag set, pack, zap) writes
    // every key anew in this engine's code page, from the records as they
    // stand, the way out of the read-only state the code-page look or a
    // damaged index alone set: that state is lifted while the rebuild runs,
    // gone once it is done, and back when it fails.
    class RebuildLift {
    public:
        explicit RebuildLift(WorkArea& w);
        ~RebuildLift();
        RebuildLift(const RebuildLift&) = delete;
        RebuildLift& operator=(const RebuildLift&) = delete;
        void done();

    private:
        WorkArea& w_;
        std::string kept_, refused_;
    };
    TagDefs damagedDefs_;
    std::vector<std::string> lostTags_;
    bool indexOnDisk_ = false;   // an index file is there (in use or not)
    bool indexMarked_ = false;   // ... and it was marked as not the table's
    bool stale_ = false;         // the caches are to be dropped at the next read
    // Exclusive only: keys of appended records not yet in their tags, put in
    // sorted before the tags are next read or changed (bulk appends then walk
    // each tree in order instead of jumping about it).
    // Per tag, the keys one after the other and their record numbers.
    struct Pending {
        std::string keys;
        std::vector<std::uint32_t> recs;
    };
    std::vector<Pending> pending_;
    std::size_t pendingCount_ = 0;
    void applyPending();
};

// Commits every area of `areas` that wrote since its last commit, and puts
// on the storage the files of the tables closed since they were written: the
// changes written to the files first, then every file synced (syncFiles),
// once a save, not once a record. False when a file could not be synced (its area counts as written
// still, and a closed table's files are synced again at the next call).
bool commitTogether(const std::vector<WorkArea*>& areas);

// A field's text as stored, "" when it holds none (no such field, or a field
// of another type); a field's number, 0 when it holds none.
inline std::string fieldText(const WorkArea& w, std::string_view field) {
    const base::Value v = w.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}
inline double fieldNumber(const WorkArea& w, std::string_view field) {
    const base::Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

} // namespace table
