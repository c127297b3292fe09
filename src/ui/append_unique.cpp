#include <cstdint>
#include <exception>

#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace ui {

namespace {

// After a write that failed half-way (a full disk): the record already
// appended, if any, is marked deleted, so no other workstation takes a
// half-made record for a stored one, and every lock of the area goes, so
// none waits on them. Each step as far as the disk lets it be written.
void giveUp(table::WorkArea& w, std::uint32_t recordsBefore) {
    try {
        if (w.recNo() > recordsBefore && w.recNo() <= w.recCount() && !w.deleted()) w.deleteRecord();
    } catch (const std::exception&) {
    }
    try {
        w.unlock();
    } catch (const std::exception&) {
    }
}

} // namespace

Appended appendUnique(const UniqueRecord& r) {
    table::WorkArea* w = table::current();
    if (!w || !NetFunz("FLOCK"))
        return Appended::Refused;
    const std::uint32_t recordsBefore = w->recCount();
    std::uint32_t rec = 0;
    try {
        // Every way out below gives up the file lock; the new record's lock is
        // taken again after it.
        if (r.tag > 0 && w->seekIn(r.tag, r.key, false) && !w->deleted()) {
            w->unlock();
            if (!r.exists.empty())
                Msg("Attenzione", r.exists, "K", "!");
            return Appended::Exists;
        }
        if (r.check) {
            const Appended verdict = r.check(*w);
            if (verdict != Appended::New) {
                w->unlock();
                return verdict;
            }
        }
        if (!NetFunz("APPEND BLANK")) {
            w->unlock();
            return Appended::Refused;
        }
        if (r.fill)
            r.fill(*w);
        rec = w->recNo();
        w->commit();
        if (r.keepFileLocked)
            return Appended::New;
        w->unlock();
    } catch (...) {
        giveUp(*w, recordsBefore);
        throw;
    }
    w->goTo(rec);
    if (r.keepLocked && !NetFunz("RLOCK"))
        return Appended::Refused;
    return Appended::New;
}

} // namespace ui
