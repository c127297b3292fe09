#pragma once
// What the parts of a work area (work_area*.cpp) share: the update lock held
// for a scope, the read that met a write, the judgement of an index against
// its table, the walk of a tag in its order, reading with another process's
// writes about, and the end of a write.
#include "platform/table/work_area.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/settings.hpp"
#include "platform/table/key_sort.hpp"
#include "platform/table/table_lock.hpp"
#include "platform/table/workspace.hpp"

namespace table::inner {

// A read of the files overlapped another process's write; the operation is
// run again on fresh data.
struct StaleRead {};

class UpdateLock {
public:
    UpdateLock(File& f, LockKind kind) : f_(f) {
        if (!locks::lockUpdate(f_, kind)) throw base::RuntimeError("Errore di blocco", "aggiornamento");
    }
    ~UpdateLock() { locks::unlockUpdate(f_); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    File& f_;
};

// The files of a table closed with writes not yet synced (the index's path
// empty without one), for the next commitTogether (sync_written.cpp).
void noteClosedUnsynced(const std::string& table, const std::string& index);

// How many entries ahead an ordered walk asks for its records.
constexpr int kReadAhead = 8;

inline bool startsWith(std::string_view key, const std::string& prefix) {
    return std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
}

// How an index stands to its table as the table's header stands. Current:
// no write was cut short, no process found it damaged, and it was last
// changed with the table, by this engine as its stamp says (the change
// counter, and the record count, update date and last records the table had
// then) or since by another program, which moved the index's own counters.
// Behind: another program appended records without their keys (or kept the
// index but not its counters): the records the stamp knew are as they were,
// and the keys of those after `from` may be missing. Else Stale.
struct IndexState {
    enum Kind { Current, Behind, Stale } kind = Stale;
    std::uint32_t from = 0;
};

// The area's keysAgree() is asked only about the records a judgement doubts.
IndexState judgeIndex(CdxIndex& cdx, const DbfHeader& h, DbfFile& dbf, WorkArea& area);

// Why a table whose index holds tags this engine cannot keep is read only.
std::string foreignTagsMessage(const std::string& indexPath, const std::string& path, const std::vector<std::string>& tags);
// The read-only reason of a table whose index holds `tags` with keys made in
// another code page.
std::string codePageMessage(const std::string& indexPath, const std::string& path, const std::vector<std::string>& tags);
// The read-only reason of a table whose index the open found damaged.
std::string damagedIndexMessage(const std::string& indexPath, const std::string& path);

// A tag walked in its own order: an ascending one as its tree stands, a
// descending one from its greatest entry back.
class OrderWalk {
public:
    OrderWalk(CdxTag& tree, bool descending) : tree_(tree), down_(descending) {}
    bool first(TagCursor& c) { return down_ ? tree_.last(c) : tree_.first(c); }
    bool last(TagCursor& c) { return down_ ? tree_.first(c) : tree_.last(c); }
    bool next(TagCursor& c) { return down_ ? tree_.prev(c) : tree_.next(c); }
    bool prev(TagCursor& c) { return down_ ? tree_.next(c) : tree_.prev(c); }
    // The first entry in this order whose key, on prefix.size() bytes, does
    // not come before prefix.
    bool atOrAfter(std::string_view prefix, TagCursor& c) {
        if (!down_) return tree_.seekFirst(prefix, false, c);
        return tree_.seekFirst(prefix, true, c) ? tree_.prev(c) : tree_.last(c);
    }
    // The first entry in this order past every key that begins with prefix.
    bool after(std::string_view prefix, TagCursor& c) {
        if (!down_) return tree_.seekFirst(prefix, true, c);
        return tree_.seekFirst(prefix, false, c) ? tree_.prev(c) : tree_.last(c);
    }
    // Order of a key and a prefix (on the prefix's bytes) in this order.
    int compare(std::string_view key, const std::string& prefix) const {
        int c = std::memcmp(key.data(), prefix.data(), prefix.size());
        return down_ ? -c : c;
    }

private:
    CdxTag& tree_;
    bool down_;
};

} // namespace table::inner

namespace table {

template <class F> void WorkArea::reading(F&& f) {
    Saved s = save();
    for (int attempt = 0;; ++attempt) {
        try {
            readingNow(f, s);
            return;
        } catch (const base::RuntimeError& e) {
            if (e.description() == "Indice danneggiato") {
                restore(s);
                // Damage met in caches that another program's change has
                // overtaken is read again from the files first.
                if (cdx_ && attempt < 2 && changedElsewhere()) continue;
                indexFailed();
            }
            throw;
        }
    }
}

template <class F> void WorkArea::readingNow(F& f, const Saved& s) {
    if (!shared_) {
        if (pendingCount_) applyPending();
        f();
        return;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            // Reading the index's directory again may meet the next write too.
            refresh();
            f();
            return;
        } catch (const inner::StaleRead&) {
            restore(s);
        }
    }
    // Writers keep getting in the way: read once more with them held off.
    inner::UpdateLock lock(dbf_->file(), LockKind::Shared);
    writing_ = true;
    try {
        refresh();
        f();
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

// Ends a write begun with beginWrite(), also when the write failed (then a
// second failure while ending it is not raised over the first).
class WorkArea::WriteSection {
public:
    explicit WriteSection(WorkArea& w) : w_(w), exceptions_(std::uncaught_exceptions()) {}
    ~WriteSection() noexcept(false) {
        if (std::uncaught_exceptions() == exceptions_) {
            w_.endWrite();
            return;
        }
        try {
            w_.endWrite();
        } catch (const base::RuntimeError&) {
        }
    }
    WriteSection(const WriteSection&) = delete;
    WriteSection& operator=(const WriteSection&) = delete;

private:
    WorkArea& w_;
    int exceptions_;
};

} // namespace table
