#include "masters/new_code.hpp"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/structure.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "shell/my_error.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

struct Pending {
    std::unique_ptr<shell::IntentRecord> record;
    bool appended = false;
};

// The records of this process's codes not settled yet, the last one being
// made at the end.
std::vector<Pending>& pending() {
    static std::vector<Pending> p;
    return p;
}

// One record a code's creation appended: its place, named before the
// append, and what its fill left (empty until then).
struct Made {
    std::uint32_t rec = 0;
    std::string image;
};

// The records the lines name, in the order they were appended: each place is
// named once before its append and again with its image after the fill.
std::vector<Made> madeOf(const shell::IntentLines& lines) {
    std::vector<Made> made;
    for (const auto& [name, value] : lines) {
        if (name == "record") {
            const auto rec = static_cast<std::uint32_t>(base::Val(value));
            if (made.empty() || made.back().rec != rec || !made.back().image.empty()) made.push_back({rec, {}});
        } else if (name == "immagine" && !made.empty()) {
            made.back().image = value;
        }
    }
    return made;
}

// The records of the code back while each holds what its append left (the
// blank record, or what the fill left, the deletion mark aside); the code
// left whole, named, when one of them was changed since (saved). A place
// whose record is not the code's (the append was not reached, another
// came) is not touched. False (a later run) when its table or a record
// cannot be had.
bool takeBack(const shell::IntentLines& lines, const std::string& host, bool tell) {
    const std::string name = shell::lineOf(lines, "tabella"), key = base::Trim(shell::lineOf(lines, "chiave"));
    std::vector<Made> made = madeOf(lines);
    std::erase_if(made, [](const Made& m) { return m.rec == 0; });
    // No record named: the append was not reached.
    if (name.empty() || made.empty()) return true;
    table::KeepArea keep;
    if (!ui::GSelect(name)) return false;
    table::WorkArea& w = *table::current();
    const std::string blank = table::blankRecord(w.layout());
    std::vector<std::uint32_t> mine, locked;
    shell::LaterChanges later;
    // The locks taken here go again; those this process held already (a
    // look under its own lock) stay.
    const std::vector<std::uint32_t> held = w.lockList();
    const auto unlockAll = [&] {
        for (const std::uint32_t rec : locked)
            if (std::find(held.begin(), held.end(), rec) == held.end()) w.unlock(rec);
    };
    for (const Made& m : made) {
        if (m.rec > w.recCount()) continue;
        // Looked at under its lock.
        if (!w.rlock(m.rec)) {
            unlockAll();
            return false;
        }
        locked.push_back(m.rec);
        w.goTo(m.rec);
        if (w.deleted()) continue;
        const std::string now(w.record().bytes());
        const auto holds = [&](const std::string& bytes) {
            return !bytes.empty() && now.size() == bytes.size() && now.compare(1, std::string::npos, bytes, 1) == 0;
        };
        // Named before the append and never filled: a record there that is
        // not blank is not this code's.
        if (m.image.empty() && !holds(blank)) continue;
        if (holds(blank) || holds(m.image))
            mine.push_back(m.rec);
        else
            later.add(w.alias(), m.rec);
    }
    // A code saved since stands whole: none of its records goes.
    if (later.empty()) {
        for (const std::uint32_t rec : mine) {
            w.goTo(rec);
            w.deleteRecord();
        }
        if (!mine.empty()) w.commit();
    } else {
        for (const std::uint32_t rec : mine) later.add(w.alias(), rec);
    }
    unlockAll();
    if (tell)
        ui::Msg("Nuovo codice",
                "Il codice " + key + " di " + name + ";era in creazione" + (host.empty() ? "" : " sulla postazione " + host) +
                    " e non era stato confermato." + (later.empty() ? ";;La scheda vuota e' stata tolta." : later.told()),
                "K", "!");
    return true;
}

// The place the next append of `w` takes, named in the record of `p`.
bool namePlace(Pending& p, table::WorkArea& w) {
    shell::IntentLines lines = p.record->current();
    lines.emplace_back("record", std::to_string(w.recCount() + 1));
    return p.record->lines(lines);
}

// The current record of `w`, just filled, named in the record of `p` with
// what the fill left.
void nameFilled(Pending& p, table::WorkArea& w) {
    shell::IntentLines lines = p.record->current();
    lines.emplace_back("record", std::to_string(w.recNo()));
    lines.emplace_back("immagine", std::string(w.record().bytes()));
    p.record->lines(lines);
}

} // namespace

bool beginNewCode(table::WorkArea& w, const std::string& key) {
    Pending p;
    p.record = std::make_unique<shell::IntentRecord>();
    if (!p.record->begin(kNewCodeProgram, {{"tabella", base::Upper(base::Trim(w.alias()))}, {"chiave", key}})) {
        // Why it failed, as the folder said it (ENOSPC: the disk is full).
        const int why = errno;
        p.record.reset();
        errno = why;
        return false;
    }
    pending().push_back(std::move(p));
    return true;
}

bool newCodeAppending(table::WorkArea& w) {
    if (pending().empty() || pending().back().appended) return true;
    return namePlace(pending().back(), w);
}

void newCodeAppended(table::WorkArea& w) {
    if (pending().empty() || pending().back().appended) return;
    nameFilled(pending().back(), w);
    pending().back().appended = true;
}

void newCodeNotAppended() {
    if (pending().empty() || pending().back().appended) return;
    pending().back().record->end();
    pending().pop_back();
}

bool appendToNewCode(table::WorkArea& w, const std::function<void(table::WorkArea&)>& fill) {
    // Only beside the first record of a code being created.
    if (pending().empty() || !pending().back().appended) return false;
    Pending& p = pending().back();
    if (!namePlace(p, w) || !w.appendBlank()) return false;
    fill(w);
    nameFilled(p, w);
    return true;
}

ui::Appended appendNewCode(ui::UniqueRecord unique, const std::string& code) {
    table::WorkArea* w = table::current();
    if (!w) return ui::Appended::Refused;
    bool unrecorded = false;
    unique.check = [check = std::move(unique.check), &unrecorded](table::WorkArea& a) {
        const ui::Appended verdict = check ? check(a) : ui::Appended::New;
        if (verdict != ui::Appended::New || newCodeAppending(a)) return verdict;
        unrecorded = true;
        return ui::Appended::Refused;
    };
    unique.fill = [fill = std::move(unique.fill)](table::WorkArea& a) {
        if (fill) fill(a);
        newCodeAppended(a);
    };
    ui::Appended result = ui::Appended::Refused;
    shell::savedOnDisk([&] {
        // A full disk refuses the record as it would the table: told as such.
        if (!beginNewCode(*w, code)) {
            if (errno == ENOSPC) throw base::NoSpaceError(w->alias() + ".DBF");
            unrecorded = true;
            return false;
        }
        return (result = ui::appendUnique(unique)) == ui::Appended::New;
    });
    if (unrecorded)
        ui::Msg("Archivi", "Codice " + code + " non creato:;impossibile scrivere nella cartella dei dati.", "K", "X");
    if (result != ui::Appended::New) newCodeNotAppended();
    return result;
}

ui::Appended appendWholeCode(ui::UniqueRecord unique, const std::string& code) {
    for (int tries = 0;; ++tries) {
        const std::size_t before = pending().size();
        const ui::Appended result = appendNewCode(unique, code);
        // Its own record, when it made one (a new record, or one stored
        // whose lock was then given up): the record stands on the disk.
        if (pending().size() > before) {
            pending().back().record->end();
            pending().pop_back();
        }
        // Found under the file lock: the record found is current.
        if (result != ui::Appended::Exists || tries > 0 || !table::current() || !newCodeTakenBack(*table::current()))
            return result;
    }
}

bool newCodeTakenBack(table::WorkArea& w) {
    const std::uint32_t rec = w.recNo();
    if (w.eof() || rec == 0 || rec > w.recCount()) return false;
    const std::vector<std::uint32_t>& held = w.lockList();
    const bool had = w.fileLocked() || std::find(held.begin(), held.end(), rec) != held.end();
    if (!had && !w.rlock(rec)) return false;
    const bool took = newCodeLookedAgain(w);
    if (!had) w.unlock(rec);
    return took;
}

void settleNewCodes() {
    for (Pending& p : pending()) p.record->end();
    pending().clear();
}

bool newCodeLookedAgain(table::WorkArea& w, bool wholeTable) {
    const std::uint32_t rec = w.recNo();
    const std::string name = base::Upper(base::Trim(w.alias()));
    const bool took = shell::lookAgainAfterLocks(kNewCodeProgram, [&](const shell::IntentLines& l) {
                          if (base::Upper(shell::lineOf(l, "tabella")) != name) return false;
                          if (wholeTable) return true;
                          const std::vector<Made> made = madeOf(l);
                          return std::any_of(made.begin(), made.end(), [&](const Made& m) { return m.rec == rec; });
                      }) > 0;
    table::select(w.alias());
    w.goTo(rec);
    return took && w.deleted();
}

void registerNewCodeRecovery() {
    shell::registerIntentRecovery(kNewCodeProgram,
                                  {shell::nameLine("tabella").needed(), shell::textLine("chiave"), shell::recordLine("record"),
                                   shell::imageLine("immagine")},
                                  takeBack);
}

} // namespace masters
