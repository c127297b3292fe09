#pragma once
// Sorting the keys of a whole table for an index build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/slab.hpp"

namespace table {

// The bytes a KeySorter takes for each key of len bytes while it sorts.
std::size_t sortBytesPerKey(std::size_t len);

struct SortItem;
struct ShortSortItem;
class File;

// Sort items of plain bytes in one stretch; many of them in large pages where
// the system has them (a sort reaches all over its items: fewer address
// translations miss, and the room is taken a few faults at a time), a few
// from the heap. It grows by copying.
template <class T> class ItemRoom {
public:
    void reserve(std::size_t n) {
        if (n <= cap_) return;
        std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeFrom) bytes = (bytes + Slab::kLargePage - 1) / Slab::kLargePage * Slab::kLargePage;
        auto slab = std::make_unique<Slab>(bytes);
        if (size_) std::memcpy(slab->data(), slab_->data(), size_ * sizeof(T));
        slab_ = std::move(slab);
        cap_ = bytes / sizeof(T);
    }
    void push_back(const T& item) {
        if (size_ == cap_) reserve(std::max<std::size_t>(2 * cap_, 1));
        data()[size_++] = item;
    }
    T* data() const { return slab_ ? reinterpret_cast<T*>(slab_->data()) : nullptr; }
    std::size_t size() const { return size_; }
    void clear() { size_ = 0; }
    void release() {
        slab_.reset();
        size_ = cap_ = 0;
    }

private:
    static constexpr std::size_t kLargeFrom = 4 * Slab::kLargePage;
    std::unique_ptr<Slab> slab_;
    std::size_t size_ = 0, cap_ = 0;
};

// The keys of a whole tag, sorted in bounded memory. The caller appends the
// key of each record, in record order from record 1, to keys() and calls
// added() after each; a run that reaches the bound is sorted and written to
// a scratch file of its own outside the share (openUnnamedScratch: no
// process reaches it by a name, and it goes with the sorter), and finish()
// then merges the runs. A table whose keys fit in one run never makes the
// file. Keys of up to sixteen bytes are held
// only as sort items, each made as its key is added, and sorted in place.
class KeySorter {
public:
    // named: the file an error of the scratch file names (the index the
    // keys are sorted for); memory: the bytes a run may take while sorted;
    // expected: the keys that will be added (the room of the first run is
    // taken for them at once).
    KeySorter(std::size_t len, std::string named, std::size_t memory, std::uint32_t expected);
    ~KeySorter();
    KeySorter(const KeySorter&) = delete;
    KeySorter& operator=(const KeySorter&) = delete;

    std::string& keys() { return keys_; }
    // One more record's key is in keys(). Throws RuntimeError when the
    // scratch file cannot be written.
    void added();
    // Ends the input; next() then gives the entries in order.
    void finish();
    // The next key (len bytes, valid until the next call) and its record
    // number; false after the last. Throws RuntimeError on a read error.
    bool next(const char*& key, std::uint32_t& rec);
    // Runs written to the scratch file (for tests).
    std::size_t spilled() const { return runs_.size(); }

private:
    struct Run {
        std::uint64_t at;           // offset of its first entry in the file
        std::uint32_t count, taken = 0;
        std::string buffer;         // entries read ahead: key bytes, record number
        std::size_t pos = 0;        // next entry in buffer
    };
    // Room for the next key, however the caller writes it, before the
    // string would grow on its own.
    static constexpr std::size_t kSlack = 1024;
    void grow();
    // Sorts the run being added; into entries (key bytes, record number)
    // at sorted_ when asEntries or its keys are long.
    void sortRun(bool asEntries = true);
    void spill();
    bool advance(std::size_t run);
    const char* head(std::size_t run) const;
    bool less(std::size_t a, std::size_t b) const;

    std::size_t len_;
    std::string named_;
    std::unique_ptr<File> file_;
    std::uint64_t end_ = 0;
    std::uint32_t first_ = 1;       // record of the first key of the run in keys()
    std::uint32_t inRun_ = 0, runLimit_;
    std::size_t entry_;             // bytes of a sorted entry: key, record number
    std::string keys_;              // long keys of the run; short ones: the last key added
    ItemRoom<ShortSortItem> short_;  // keys of up to twelve bytes
    ItemRoom<SortItem> items_;       // keys of thirteen to sixteen bytes
    std::string out_;               // long keys: the run's sorted entries
    const char* sorted_ = nullptr;  // the run's sorted entries
    std::vector<Run> runs_;
    std::vector<std::size_t> heap_;  // runs with entries left, smallest head first
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t last_ = kNone;       // the run whose head next() gave last
    bool merging_ = false;
    std::uint32_t memoryAt_ = 0;    // in-memory only: next entry
    unsigned char one_[16];         // in-memory short keys: the key next() gave
};

} // namespace table
