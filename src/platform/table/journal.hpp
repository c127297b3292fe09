#pragma once
// The rollback journal of one table's write: before a byte of the table or
// of its index changes, the page that holds it goes, as it stood when the
// write began, into a small file beside the index. A write cut short (kill
// -9, a crash between two of its writes) leaves the table's change counter
// odd and the journal naming that counter: the next process that writes,
// opens or reads the table puts the pages back, with writers held off, and
// finds the table and its index as they were before the write began.
//
// The journal's file: a header (a mark, the table's odd counter of the write
// it serves, a number of that write alone, a check sum) and then the
// entries, each a page of the table or of the index with the write's number,
// its place, its length and a check sum. A write that ends moves the counter
// on, which makes its journal the past; nothing is written to say so. Pages
// past the end a file had when the write began need no entry: what a killed
// write added there stays, unused.
//
// See README.md in this folder for who starts and ends a write.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/table/file_system.hpp"

namespace table {

// Pages of a file as read while every other writer was held off, none
// changed since: what the journal is to keep of them, with no read of its
// own. Kept only while told to, and given up at the first write.
class ReadPages {
public:
    // From now on (on) reads are kept, till the next write; off forgets them.
    void hold(bool on);
    bool holding() const { return on_; }
    // Keeps the whole journal pages of [offset, offset+n) read into bytes.
    void keep(std::uint64_t offset, const char* bytes, std::size_t n);
    // A write: nothing read before it is kept, nor anything after it.
    void changed() {
        if (on_) hold(false);
    }
    // Copies the page at `at` (a journal page's offset) when it is kept.
    bool copy(std::uint64_t at, char* out) const;

private:
    static constexpr std::size_t kSlots = 32;
    bool on_ = false;
    std::size_t next_ = 0, used_ = 0;
    std::uint64_t at_[kSlots] = {};
    std::unique_ptr<char[]> bytes_;
};

// The pages a write has kept, by number: a short list looked through while
// the write keeps a few (a write of one record), a hash set past that.
class KeptPages {
public:
    void clear() {
        few_.clear();
        if (!many_.empty()) many_.clear();
    }
    bool has(std::uint64_t page) const {
        if (few_.size() < kFew) return std::find(few_.begin(), few_.end(), page) != few_.end();
        return many_.count(page) != 0;
    }
    // Adds a page not there yet.
    void add(std::uint64_t page) {
        if (few_.size() < kFew) {
            few_.push_back(page);
            if (few_.size() == kFew) many_.insert(few_.begin(), few_.end());
        } else {
            many_.insert(page);
        }
    }

private:
    static constexpr std::size_t kFew = 32;
    std::vector<std::uint64_t> few_;
    std::unordered_set<std::uint64_t> many_;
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
    // Nothing is written before the first page it keeps.
    void begin(std::uint32_t counter);
    // The write goes on without the journal (a rebuild writes a new index,
    // a cut drops pages); a journal already written for it is made void, so
    // a kill leaves the odd counter, and the index is rebuilt.
    void drop() noexcept;
    // A file's length when the write began, where the caller knows it (the
    // pages past it need no entry); unknown, it is asked of the file.
    void length(Target target, std::uint64_t n) { length_[static_cast<int>(target)] = n; }
    // The write ended (its counter moved on).
    void end() { state_ = State::Idle; }
    bool active() const { return state_ == State::Active; }
    // Keeps the pages of [offset, offset+n) of `file` before they change.
    // Throws RuntimeError("Errore di scrittura") when the journal cannot be
    // written (then the page is not changed); a journal's file that cannot
    // be made (a folder that takes no new file) leaves the write without.
    void before(Target target, File& file, std::uint64_t offset, std::size_t n) { before(target, file, &offset, 1, n); }
    // The same for the pages at each of `count` offsets (n bytes from
    // each), kept in one write of the journal: a write that knows what it
    // is to change keeps it at once.
    // copies: pages known as the file has them (no read needed for those).
    void before(Target target, File& file, const std::uint64_t* offsets, std::size_t count, std::size_t n, const ReadPages* copies = nullptr);
    // Whether a journal file is there for a write cut short at the table's
    // odd counter, and if so puts its pages back into the table and the index
    // (the table's header last, so a rollback cut short is done again by the
    // next one). The caller holds
    // writers off. index: nullptr when no index is open (then it is opened
    // by name for the rollback). Throws RuntimeError on a write error.
    static bool rollBack(const std::string& journalPath, std::uint32_t counter, File& table, File* index, const std::string& indexPath);

    // Size of one page kept.
    static constexpr std::uint32_t kPage = 512;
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
    std::string path_;
    std::unique_ptr<File> file_;
    State state_ = State::Idle;
    std::uint32_t counter_ = 0;
    bool started_ = false;        // the header of this write is written
    std::uint64_t end_ = 0;       // where the next entry goes
    std::uint64_t number_ = 0;    // this write's own number
    std::uint64_t size_ = 0;      // of the journal's file
    std::uint64_t length_[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    KeptPages kept_[2];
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
        keep(offset, n);
        reads_.changed();
        return wrote(offset + n, FileWrapper::write(offset, data, n));
    }
    bool store(std::uint64_t offset, const void* data, std::size_t n) override {
        keep(offset, n);
        reads_.changed();
        return wrote(offset + n, FileWrapper::store(offset, data, n));
    }
    bool truncate(std::uint64_t n) override {
        // A cut drops pages a journal would have to keep whole.
        if (journal_) journal_->drop();
        reads_.changed();
        known_ = kUnknown;
        return FileWrapper::truncate(n);
    }
    // Keeps in j, before they change, the pages at each of `count` offsets
    // (n bytes from each).
    void keepBefore(Journal& j, const std::uint64_t* offsets, std::size_t count, std::size_t n) {
        j.before(target_, *this, offsets, count, n, &reads_);
    }
    // The file beneath, unjournaled.
    File& raw() { return target(); }

private:
    void keep(std::uint64_t offset, std::size_t n) {
        if (journal_ && journal_->active()) keepBefore(*journal_, &offset, 1, n);
    }
    bool wrote(std::uint64_t end, bool ok) {
        known_ = ok && held_ && known_ != kUnknown ? std::max(known_, end) : kUnknown;
        return ok;
    }
    Journal::Target target_;
    Journal* journal_ = nullptr;
    ReadPages reads_;
    bool held_ = false;
    std::uint64_t known_ = kUnknown;
};

} // namespace table
