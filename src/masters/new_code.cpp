#include "masters/new_code.hpp"

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/structure.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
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

// The record back while it holds what its append left; false (a later run)
// when its table cannot be had.
bool takeBack(const shell::IntentLines& lines, const std::string& host, bool tell) {
    const std::string name = shell::lineOf(lines, "tabella"), key = base::Trim(shell::lineOf(lines, "chiave"));
    const auto rec = static_cast<std::uint32_t>(base::Val(shell::lineOf(lines, "record")));
    const std::string image = shell::lineOf(lines, "immagine");
    // No record named: the append was not reached.
    if (name.empty() || rec == 0) return true;
    table::KeepArea keep;
    if (!ui::GSelect(name)) return false;
    table::WorkArea& w = *table::current();
    if (rec > w.recCount()) return true;
    w.goTo(rec);
    if (w.deleted()) return true;
    // The record is the code's while it holds what the append wrote (the
    // blank record) or what the fill left (on the disk once committed);
    // the deletion mark aside.
    const std::string_view now = w.record().bytes();
    const auto holds = [&](std::string_view bytes) {
        return !bytes.empty() && now.size() == bytes.size() && now.substr(1) == bytes.substr(1);
    };
    const std::string blank = table::blankRecord(w.layout());
    // Named before the append and never filled: a record there that is not
    // blank is not this code's (the append was not reached; another came).
    if (image.empty() && !holds(blank)) return true;
    shell::LaterChanges later;
    if (holds(blank) || holds(image)) {
        if (!w.rlock(rec)) return false;
        w.deleteRecord();
        w.commit();
        w.unlock(rec);
    } else {
        later.add(w.alias(), rec);
    }
    if (tell)
        ui::Msg("Nuovo codice",
                "Il codice " + key + " di " + name + ";era in creazione" + (host.empty() ? "" : " sulla postazione " + host) +
                    " e non era stato confermato." + (later.empty() ? ";;La scheda vuota e' stata tolta." : later.told()),
                "K", "!");
    return true;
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
    Pending& p = pending().back();
    shell::IntentLines lines = p.record->current();
    lines.emplace_back("record", std::to_string(w.recCount() + 1));
    return p.record->lines(lines);
}

void newCodeAppended(table::WorkArea& w) {
    if (pending().empty() || pending().back().appended) return;
    Pending& p = pending().back();
    shell::IntentLines lines = p.record->current();
    lines.emplace_back("record", std::to_string(w.recNo()));
    lines.emplace_back("immagine", std::string(w.record().bytes()));
    p.record->lines(lines);
    p.appended = true;
}

void newCodeNotAppended() {
    if (pending().empty() || pending().back().appended) return;
    pending().back().record->end();
    pending().pop_back();
}

void settleNewCodes() {
    for (Pending& p : pending()) p.record->end();
    pending().clear();
}

bool newCodeLookedAgain(table::WorkArea& w) {
    const std::uint32_t rec = w.recNo();
    const std::string name = base::Upper(base::Trim(w.alias()));
    const bool took = shell::lookAgainAfterLocks(kNewCodeProgram, [&](const shell::IntentLines& l) {
                          return base::Upper(shell::lineOf(l, "tabella")) == name &&
                                 static_cast<std::uint32_t>(base::Val(shell::lineOf(l, "record"))) == rec;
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
