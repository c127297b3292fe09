#include "ui/table_access.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/dbf_file.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/net_command.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/view_only.hpp"

namespace ui {
namespace {

constexpr double kWaitSeconds = 1.0;  // longest wait for an event between two attempts


// How one attempt went.
enum class Attempt { Done, Refused, Failed, Declined };

// An open that failed for a reason no retry mends (missing or unreadable file).
void tellOpenFailure(table::OpenResult r, const std::string& file) {
    if (r == table::OpenResult::NotFound)
        Msg("Apertura archivio", "L'archivio " + file + " non esiste.", "K", "X");
    else if ((r == table::OpenResult::Denied || r == table::OpenResult::BadFile) && !table::openRefusal().empty())
        Msg("Apertura archivio", "L'archivio " + file + " non viene aperto:;" + table::openRefusal() + ".", "K", "X");
    else if (r == table::OpenResult::Denied)
        Msg("Apertura archivio",
            "L'archivio " + file + " non puo' essere scritto:;la cartella dei dati o l'archivio sono in sola lettura.",
            "K", "X");
    else
        Msg("Apertura archivio", "L'archivio " + file + " non e' leggibile.", "K", "X");
}

bool opened(table::OpenResult r) { return r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged; }

// A table read only for a user who may only look is not told: the user
// learns it at the first write, with the rights' box.
void tellIfReadOnly() {
    if (const table::WorkArea* wa = table::current(); wa && wa->readOnly() && wa->readOnlyReason() != lookOnlyReason())
        tellReadOnly(wa->readOnlyReason());
}

// A table this workstation has open shared, wanted exclusively: closed and
// opened again exclusively on the same order and record. When another
// workstation keeps it from that, it is opened shared again as it was and the
// attempt counts as refused.
Attempt reopenExclusive(table::WorkArea& here) {
    const std::string path = here.path(), alias = here.alias();
    const int order = here.order();
    const std::uint32_t rec = here.recNo();
    table::select(here.number());
    table::closeArea();
    const table::OpenResult r = table::use(path, table::OpenMode::Exclusive, alias);
    const bool refused = r == table::OpenResult::Locked || table::netErr();
    if (!opened(r)) {
        const table::OpenResult back = table::use(path, table::OpenMode::Shared, alias);
        if (!opened(back)) {
            tellOpenFailure(back, alias);
            return Attempt::Failed;
        }
    }
    table::WorkArea& wa = *table::current();
    wa.setOrder(order);
    wa.goTo(rec);
    if (opened(r)) {
        tellIfReadOnly();
        return Attempt::Done;
    }
    if (refused)
        return Attempt::Refused;
    tellOpenFailure(r, alias);
    return Attempt::Failed;
}

Attempt open(const std::string& file, table::OpenMode mode) {
    // Open here already under the alias the open would give: a shared open
    // uses that area, an exclusive one uses it when it is exclusive already.
    if (table::WorkArea* here = table::area(std::filesystem::path(file).stem().string())) {
        if (mode == table::OpenMode::Exclusive && here->shared())
            return reopenExclusive(*here);
        table::select(here->number());
        return Attempt::Done;
    }
    const table::OpenResult r = table::use(file + sysExt(), mode);
    if (opened(r)) {
        tellIfReadOnly();
        return Attempt::Done;
    }
    if (r == table::OpenResult::Locked || table::netErr())
        return Attempt::Refused;
    tellOpenFailure(r, file);
    return Attempt::Failed;
}

// The delete command: lock, ask, delete, move on. The record lock it takes is
// released again here; one the caller held before stays the caller's.
Attempt deleteRecord(table::WorkArea& wa) {
    const auto rec = wa.recNo();
    const auto& locks = wa.lockList();
    const bool heldBefore = wa.fileLocked() || std::find(locks.begin(), locks.end(), rec) != locks.end();
    if (!wa.rlock())
        return Attempt::Refused;
    Attempt result = Attempt::Declined;
    if (Msg("Cancella record", "Confermi cancellazione?", "SN", "!", 2) == "S") {
        wa.deleteRecord();
        wa.skip(1);
        if (wa.eof())
            wa.goBottom();
        result = Attempt::Done;
    }
    if (!heldBefore)
        wa.unlock(rec);
    return result;
}

Attempt attempt(const ParsedNetCommand& c) {
    table::WorkArea* wa = table::current();
    switch (c.kind) {
    case NetCommand::Use: return open(c.file, table::OpenMode::Shared);
    case NetCommand::ExclusiveUse: return open(c.file, table::OpenMode::Exclusive);
    case NetCommand::Append: return wa && wa->appendBlank() && !wa->netErr() ? Attempt::Done : Attempt::Refused;
    case NetCommand::FileLock: return wa && wa->flock() ? Attempt::Done : Attempt::Refused;
    case NetCommand::RecordLock: return wa && wa->rlock() ? Attempt::Done : Attempt::Refused;
    case NetCommand::Delete: return wa ? deleteRecord(*wa) : Attempt::Refused;
    case NetCommand::Unknown: break;
    }
    return Attempt::Refused;
}

// The wait window: command and table, the rotating sign and the moving text.
void openWaitWindow(const ParsedNetCommand& c, const std::string& file) {
    GForm("NetFunz", 7, 36, "C");
    Puli("DN");
    GSay(0.5, 5, c.word + " " + file);
    G_Frame(2, 2, 1, 2, defVga());
    G_Frame(2, 5, 1, 30, defVga());
    PBUTT("esci");
    // Slot 0 the sign ("b/gr*"), slot 1 the text ("W+/R*").
    topForm()->setColorSet("b/gr*, W+/R*");
}

void updateWaitWindow(int volte) {
    window::Form* f = topForm();
    f->writeAt(2, 2, LockRetryCount::sign(volte), 0);
    f->writeAt(2, 5, LockRetryCount::scrollText(volte), 1);
}

} // namespace

void tellReadOnly(const std::string& reason, const std::string& title) {
    static std::set<std::string> told;
    if (!reason.empty() && told.insert(reason).second) Msg(title, reason, "K", "!");
}

bool NetFunz(std::string_view comando) {
    const ParsedNetCommand c = parseNetCommand(comando);
    table::WorkArea* wa = table::current();
    std::string file = wa ? wa->alias() : std::string();
    if (c.kind == NetCommand::Use || c.kind == NetCommand::ExclusiveUse)
        file = c.file;
    setCurrentPointer(true);
    // Every way out, an error raised inside an attempt included, closes the
    // wait window and puts the arrow pointer back.
    bool waitWindow = false;
    struct Restore {
        bool& waitWindow;
        ~Restore() {
            if (waitWindow)
                GForm();
            setCurrentPointer(false);
        }
    } restore{waitWindow};

    if (c.kind == NetCommand::Delete && !IsRecord())
        return false;

    LockRetryCount count;
    Attempt result = Attempt::Refused;
    for (;;) {
        result = attempt(c);
        if (result != Attempt::Refused)
            break;
        const event::Event e = event::AppEvent(kWaitSeconds);
        if (e.code == event::E_MOTION)
            continue;
        if (e.code != 0)
            event::HandleAppEvent(e);
        if (e.code == event::K_ESC || e.code == event::E_CLOSE)
            break;
        const LockRetryCount::Step step = count.failed();
        if (step.ask) {
            if (Msg("Rete Occupata", "Tentativo di lock archivio fallito. Ritento?", "RA", "!") != "R")
                break;
            count.retry();
            continue;
        }
        if (step.openWindow) {
            openWaitWindow(c, file);
            waitWindow = true;
        }
        if (step.updateWindow)
            updateWaitWindow(count.count());
    }

    if (waitWindow) {
        GForm();
        waitWindow = false;
    }
    if (result == Attempt::Refused)
        Msg("Rete Occupata",
            "L'operazione sul file e' stata interrotta.;;Il/i file interessati risultano ancora occupati da altro "
            "utente.",
            "K", "!");
    return result == Attempt::Done;
}

} // namespace ui
