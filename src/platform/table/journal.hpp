#pragma once
// The rollback journal of one table's write: before bytes of the table or of
// its index change, the journal, a small file beside the index, takes the
// bytes there now (once per write, those the file had when the write began)
// and what the write puts in their place (past the file's end then, only
// where). A write cut short
// (kill -9, a crash between two of its writes) leaves the table's change
// counter odd and the journal naming that counter. The next process that
// writes, opens or reads the table compares the files with what the write
// could have left there: when every byte it wrote holds what it wrote (the
// last one perhaps half of it), it puts back the bytes it changed, and only
// those, so another program's changes elsewhere stand (or finishes the
// header that ends the write, when the kill stopped in it); when another
// program changed records the write only spanned, those stand and the rest
// goes back; when it wrote over the write's own bytes since, or wrote the
// index (which it made from the records as the kill left them, unless the
// kill stopped a write of several records between two it changed), it puts
// nothing back (the caller then judges the index against the table as it
// now is). A record past the count that another program changed stands,
// counted.
//
// The journal's file: a header (a mark, the table's odd counter of the write
// it serves, a number of that write alone, a check sum) and then the
// entries, each with the write's number, its file, its place and length, a
// check sum, and its bytes: the bytes before, or after (for bytes past the
// file's end only their sum, one a record of the table; whole records an
// exclusive session appends, or a write appends after its first, also as
// they are, in an entry a reader of the release before passes over; so
// too the records an exclusive commit's blocks in place are to write, kept
// before the first of them: blocks()).
// Entries are written before the bytes they speak of change, so
// a kill leaves every change but the last one whole. A write that ends
// makes its journal void (its mark cleared).
//
// See README.md in this folder for who starts and ends a write.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/file_system.hpp"

namespace table {

// Pages of a file as read while every other writer was held off, none
// changed since: what the journal is to keep of them, with no read of its
// own. Kept only while told to, and given up at the first write.
class ReadPages {
public:
    // The pages a read is kept by.
    static constexpr std::uint64_t kPage = 512;
    // From now on (on) reads are kept, till the next write; off forgets them.
    void hold(bool on);
    bool holding() const { return on_; }
    // Keeps the whole journal pages of [offset, offset+n) read into bytes.
    void keep(std::uint64_t offset, const char* bytes, std::size_t n);
    // A write: nothing read before it is kept, nor anything after it.
    void changed() {
        if (on_) hold(false);
    }
    // Copies [offset, offset+n) when the pages kept hold all of it.
    bool copy(std::uint64_t offset, std::size_t n, char* out) const;

private:
    const char* page(std::uint64_t at) const;
    static constexpr std::size_t kSlots = 32;
    bool on_ = false;
    std::size_t next_ = 0, used_ = 0;
    std::uint64_t at_[kSlots] = {};
    std::unique_ptr<char[]> bytes_;
};

// Ranges [begin, end) of a file, disjoint and in order.
class Ranges {
public:
    void clear() { r_.clear(); }
    bool empty() const { return r_.empty(); }
    // Calls f(a, b) for each part of [begin, end) the set lacks (in order),
    // then adds [begin, end).
    template <class F> void add(std::uint64_t begin, std::uint64_t end, F f);
    // Whether the set holds every byte of [begin, end).
    bool holds(std::uint64_t begin, std::uint64_t end) const;
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges() const { return r_; }

private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> r_;
};

class Journal {
public:
    // The files a write changes.
    enum Target { Table = 0, Index = 1 };
    // path: the journal's file (beside the index).
    explicit Journal(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // The journal's file of an index file: its name with another extension.
    static std::string pathFor(const std::string& indexPath);

    // A write begins, the table's counter odd at `counter` while it lasts.
    // Nothing is written before the first change it keeps. session: the
    // write is an exclusive session's, from its first change to its commit
    // (its records' blocks written one by one): the journal says so, and a
    // recovery then takes no state the kill left for one the table had.
    void begin(std::uint32_t counter, bool session = false);
    // The write goes on without the journal (a rebuild writes a new index,
    // a cut drops pages); a journal already written for it is made void, so
    // a kill leaves the odd counter, and the index is rebuilt.
    void drop() noexcept;
    // A file's length when the write began, where the caller knows it (the
    // bytes past it have nothing to put back); unknown, it is asked of the
    // file.
    void length(Target target, std::uint64_t n) { length_[static_cast<int>(target)] = n; }
    // The table's records begin at `first`, each `length` bytes long: bytes
    // appended past the table's end are kept a sum per record, so a
    // recovery tells which of them another program wrote over since.
    void records(std::uint64_t first, std::uint64_t length) {
        recordsFirst_ = first;
        recordLength_ = length;
    }
    // The write ended whole (its counter moved on): the journal is made void.
    void end() noexcept;
    // Bytes of a file the write found there as it began (the index's change
    // counters, its stamp): at a recovery they must still be what the write
    // left, or it is another program's index now. Kept with the write's first
    // change.
    void found(Target target, std::uint64_t offset, const void* bytes, std::size_t n);
    bool active() const { return state_ == State::Active; }
    // Bytes a write is to put at a place of a file: `bytes`, or (nullptr,
    // for appends only) the n bytes at `fromAt` of the file `from`, read as
    // they are kept.
    struct Span {
        std::uint64_t at;
        const char* bytes;
        std::size_t n;
        File* from = nullptr;
        std::uint64_t fromAt = 0;
    };
    // An exclusive session's commit is about to write its blocks of records
    // one after the other: those in place (`inPlace`, the records the table
    // holds), then its appends (`appended`, whole records past the table's
    // end, perhaps over several writes). The journal keeps the appends
    // first, so a recovery that keeps the commit's first appends (another
    // program counted them) puts back the rest, even those the kill stopped
    // before they reached the file. Where it writes
    // records in place in more than one write (two blocks or more, or a
    // block beside its appends or beside records an earlier write of the
    // session changed), the journal first keeps, in the same write as the
    // appends, the bytes of those blocks there now and the records each
    // changes as it writes them: a kill between two blocks, with another
    // program's change since of a record already written (which cannot go
    // back), is then finished from them. `file`: the table; copies as in
    // wrote().
    void blocks(File& file, const std::vector<Span>& inPlace, const std::vector<Span>& appended, const ReadPages* copies = nullptr);
    // The n bytes at `offset` of `file` are about to become `data`: keeps
    // the bytes there now (those not kept yet in this write, inside the
    // file's length when it began) and what the write puts there, in one
    // write of the journal. copies: pages known as the file has them (no
    // read needed for those). Throws RuntimeError("Errore di scrittura")
    // when the journal cannot be written (then the file is not changed); a
    // journal's file that cannot be made (a folder that takes no new file)
    // leaves the write without.
    void wrote(Target target, File& file, std::uint64_t offset, const void* data, std::size_t n, const ReadPages* copies = nullptr);

    // What recover() found.
    enum class Outcome {
        None,     // no journal of a write cut short at that counter
        PutBack,  // the write's bytes were put back as they were before it
        Finished, // the write, cut short in the header that ends it, was finished
        Moved,    // another program wrote over bytes of the write or the index (nothing
                  // put back), or counted records it appended where the write was to
                  // append, or changed one the write left past the count (the rest put
                  // back): the index is not the table's
    };
    // With writers held off and the table's counter odd at `counter` (a
    // write cut short): compares the files with what the journal's write
    // could have left, and puts back what it changed when nothing else did
    // (the index's bytes first, the table's header last, so a rollback cut
    // short is done again by the next one), or, cut short in the header
    // that ends it, finishes that header; records another program
    // appended and counted where the write was to append are that
    // program's, and stand (where its work and an exclusive commit's
    // overlap so that neither can go back, the commit's records all in
    // place or kept as it meant them, the commit stands beside it, the
    // blocks the kill had not reached and its appends after the table's
    // count from the journal); when another program wrote the index, the
    // table's records stay as the kill left them. Either way, records the
    // write left past the table's record count are cut off (but those
    // another program changed since, and, when another program wrote the
    // index, those up to the last one its index names, which stand,
    // counted: Moved), and the journal is made void. A journal of the release before (whole pages before the
    // write, nothing of what it wrote) is put back only when the files hold
    // every page as it kept it (the counter aside): the write had changed
    // nothing yet. index: nullptr when no index is open (then it is opened
    // by name). Throws RuntimeError on a read or write error.
    // counterCleared: the table's counter is 0, cleared by another program
    // since, and `counter` the journal's own (pending()): the counter's bytes
    // are then left as they are. namedPast(count, records): the last record
    // past `count` and not past `records` that the index names (0 when
    // none), asked only when another program wrote the index.
    using NamedPast = std::function<std::uint32_t(std::uint32_t count, std::uint32_t records)>;
    static Outcome recover(const std::string& journalPath, std::uint32_t counter, File& table, File* index, const std::string& indexPath,
                           bool counterCleared = false, const NamedPast& namedPast = {});
    // The odd counter of the write a journal of this release is there for
    // (its mark not cleared), else 0: for a table whose counter another
    // program cleared.
    static std::uint32_t pending(const std::string& journalPath);
    // Makes a journal's file void.
    static void clear(const std::string& journalPath);

    // The most bytes a journal holds.
    static constexpr std::uint64_t kMost = 64ull << 20;

private:
    enum class State { Idle, Active, Off };
    bool openFile();
    // Writes bytes at `at` of the journal's file.
    void put(std::uint64_t at, const char* bytes, std::size_t n);
    // The bytes of the entries to write: grown with nothing put in the room
    // (every byte of an entry is written before the entries go out).
    class Bytes {
    public:
        void clear() { size_ = 0; }
        void resize(std::size_t n) {
            if (n > room_) grow(n);
            size_ = n;
        }
        char* data() { return bytes_.get(); }
        std::size_t size() const { return size_; }

    private:
        void grow(std::size_t n);
        std::unique_ptr<char[]> bytes_;
        std::size_t size_ = 0, room_ = 0;
    };
    // Adds an entry's head (and room for `body` bytes) to out_; returns its
    // body.
    char* entry(int kind, std::uint64_t at, std::uint32_t len, std::uint32_t body);
    // Starts out_ with the journal's header and the bytes found, where
    // nothing is written yet.
    void startEntries();
    // The n bytes at `a` of `file` as they are now into out (copies: pages
    // known as the file has them); how many the file has.
    long bytesNow(File& file, std::uint64_t a, std::size_t n, char* out, const ReadPages* copies);
    // Adds the entry of whole records blocks() keeps of an append, where it
    // keeps them.
    bool announceEntry(const Span& a);
    // Adds the entries of blocks() for records in place.
    void meantEntries(File& file, const std::vector<Span>& inPlace, const ReadPages* copies);
    // Keeps the whole records of the bytes [within, end) a write of `data`
    // at `offset` appends, as appendedRecords() (out of line: a shared
    // append of one record keeps none).
    [[gnu::noinline]] void keepAppended(std::uint64_t offset, std::uint64_t within, std::uint64_t end, const char* data);
    // Adds an entry of whole records the write appends at `at`.
    void appendedRecords(std::uint64_t at, const char* bytes, std::size_t n, File* from = nullptr, std::uint64_t fromAt = 0);
    // Sums out_'s entries and writes them after the last; false when the
    // write goes on without a journal.
    bool putEntries();
    std::string path_;
    std::unique_ptr<File> file_;
    State state_ = State::Idle;
    std::uint32_t counter_ = 0;
    bool session_ = false;
    bool started_ = false;        // the header of this write is written
    std::uint64_t end_ = 0;       // where the next entry goes
    std::uint64_t number_ = 0;    // this write's own number
    std::uint64_t size_ = 0;      // of the journal's file
    std::uint64_t length_[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    std::uint64_t recordsFirst_ = 0, recordLength_ = 0;
    Ranges kept_[2];              // the bytes whose earlier state is kept
    // Of the table: the records blocks() kept (one run: a commit's
    // appends, announced in order).
    std::uint64_t announcedFrom_ = 0, announcedTo_ = 0;
    bool announced(std::uint64_t a, std::uint64_t b) const { return a >= announcedFrom_ && b <= announcedTo_; }
    std::uint32_t appended_ = 0;  // whole records this write appended
    bool changedInPlace_ = false; // this write changed records the table held
    std::string now_;             // blocks(): a block's bytes as the file has them
    bool pending_ = false;        // out_ holds blocks()'s entries, to go with the next change's
    std::string found_;           // what found() kept, for the first change
    std::vector<std::pair<std::uint64_t, std::uint64_t>> parts_;  // of a change, not kept yet
    std::uint32_t changes_ = 0;   // the files' changes kept in this write
    Bytes out_;
    std::vector<std::size_t> entries_;  // where out_'s entries begin
};

// A file whose writes go through a journal while one is given and active:
// the table's and the index's files in a work area.
class JournaledFile final : public FileWrapper {
public:
    JournaledFile(std::unique_ptr<File> f, Journal::Target target) : FileWrapper(std::move(f)), target_(target) {}
    void journal(Journal* j) { journal_ = j; }
    // While the caller holds every other writer off (on), the pages read
    // are kept for the journal until this file is first written, and the
    // size asked for is known, with what the writes add, past the hold.
    void holdReads(bool on) {
        reads_.hold(on);
        held_ = on;
    }
    // The file's size as last asked with writers held off and grown since
    // by this handle's writes alone, else kUnknown. The caller forgets it
    // when another process may have written (forgetSize()).
    static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
    std::uint64_t knownSize() const { return known_; }
    void forgetSize() { known_ = kUnknown; }
    std::uint64_t size() override {
        std::uint64_t n = FileWrapper::size();
        known_ = held_ ? n : kUnknown;
        return n;
    }
    long read(std::uint64_t offset, void* buffer, std::size_t n) override {
        long got = FileWrapper::read(offset, buffer, n);
        if (got > 0 && reads_.holding()) reads_.keep(offset, static_cast<const char*>(buffer), static_cast<std::size_t>(got));
        return got;
    }
    bool write(std::uint64_t offset, const void* data, std::size_t n) override {
        // (A store this handle could not make comes back as a write, kept.)
        if (offset != unstored_.first || n != unstored_.second) keep(offset, data, n);
        unstored_ = {~std::uint64_t{0}, 0};
        reads_.changed();
        return wrote(offset + n, FileWrapper::write(offset, data, n));
    }
    bool store(std::uint64_t offset, const void* data, std::size_t n) override {
        keep(offset, data, n);
        reads_.changed();
        bool ok = FileWrapper::store(offset, data, n);
        unstored_ = ok ? std::pair<std::uint64_t, std::size_t>{~std::uint64_t{0}, 0} : std::pair<std::uint64_t, std::size_t>{offset, n};
        return wrote(offset + n, ok);
    }
    bool truncate(std::uint64_t n) override {
        // A cut drops bytes a journal would have to keep.
        if (journal_) journal_->drop();
        reads_.hold(false);
        known_ = kUnknown;
        return FileWrapper::truncate(n);
    }
    // The file beneath, unjournaled.
    File& raw() { return target(); }
    // A commit's blocks about to be written (Journal::blocks).
    bool journaled() const { return journal_ && journal_->active(); }
    // The write goes on without its journal (Journal::drop).
    void dropJournal() noexcept {
        if (journal_) journal_->drop();
    }
    void blocks(const std::vector<Journal::Span>& inPlace, const std::vector<Journal::Span>& appended) {
        if (journaled()) journal_->blocks(*this, inPlace, appended, &reads_);
    }

private:
    void keep(std::uint64_t offset, const void* data, std::size_t n) {
        if (journal_ && journal_->active()) journal_->wrote(target_, *this, offset, data, n, &reads_);
    }
    bool wrote(std::uint64_t end, bool ok) {
        known_ = ok && held_ && known_ != kUnknown ? std::max(known_, end) : kUnknown;
        return ok;
    }
    Journal::Target target_;
    Journal* journal_ = nullptr;
    ReadPages reads_;
    std::pair<std::uint64_t, std::size_t> unstored_{~std::uint64_t{0}, 0};
    bool held_ = false;
    std::uint64_t known_ = kUnknown;
};

template <class F> void Ranges::add(std::uint64_t begin, std::uint64_t end, F f) {
    if (begin >= end) return;
    // The first range that ends at or past begin (it may touch or hold it).
    auto it = r_.begin();
    if (!r_.empty() && r_.back().second < begin) {
        it = r_.end();
    } else {
        std::size_t lo = 0, hi = r_.size();
        while (lo < hi) {
            std::size_t mid = (lo + hi) / 2;
            if (r_[mid].second < begin) lo = mid + 1;
            else hi = mid;
        }
        it = r_.begin() + static_cast<std::ptrdiff_t>(lo);
    }
    std::uint64_t at = begin, from = begin, to = end;
    auto first = it;
    for (; it != r_.end() && it->first <= end; ++it) {
        if (it->first > at) f(at, it->first);
        at = std::max(at, it->second);
        from = std::min(from, it->first);
        to = std::max(to, it->second);
    }
    if (at < end) f(at, end);
    // The ranges met (touching or overlapping) become one.
    if (first == it) {
        r_.insert(first, {from, to});
    } else {
        *first = {from, to};
        r_.erase(first + 1, it);
    }
}

} // namespace table
