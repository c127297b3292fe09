#include <cstdint>

#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace ui {

Appended appendUnique(const UniqueRecord& r) {
    table::WorkArea* w = table::current();
    if (!w || !NetFunz("FLOCK"))
        return Appended::Refused;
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
    const std::uint32_t rec = w->recNo();
    w->commit();
    w->unlock();
    w->goTo(rec);
    if (r.keepLocked && !NetFunz("RLOCK"))
        return Appended::Refused;
    return Appended::New;
}

} // namespace ui
