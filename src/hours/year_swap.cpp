// The year change written beside the table and swapped in, and the
// opening's look for a change cut short.
#include "hours/year_swap.hpp"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "dictionary/own_names.hpp"
#include "dictionary/z_file.hpp"
#include "hours/hours.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "ui/msg.hpp"

namespace hours {
namespace {

namespace fs = std::filesystem;

// Where a change's new files are: its own work folder, or the data folder
// itself for a record of an earlier release (which wrote them beside the
// table under fixed names); nullopt when no new file is there to be had.
using NewFiles = std::optional<fs::path>;

std::string newDbf(const fs::path& in = {}) { return (in / (std::string(kNewYearTable) + ".DBF")).string(); }
std::string newCdx(const fs::path& in = {}) { return (in / (std::string(kNewYearTable) + ".CDX")).string(); }
std::string record() { return std::string(kNewYearTable) + ".TXT"; }
// The record's side name in earlier versions, swept with the leftovers.
std::string making() { return std::string(kNewYearTable) + ".TMP"; }

bool exists(const std::string& path) { return base::fileExists(path); }

// The index file of the data file at `dbf`, as the table engine finds it
// (in any letter case; a new one in the case of the table's extension).
std::string indexOf(const std::string& dbf) {
    fs::path p(dbf);
    p.replace_extension(p.extension() == ".dbf" ? ".cdx" : ".CDX");
    return table::resolveFile(p.string(), ".CDX");
}

// What an earlier release's change left beside the table under its fixed
// names, while its record (CONT_DIP_ANNO.TXT) stands for them.
void removeOlderLeftovers() {
    std::vector<std::string> files = table::WorkArea::scratchFiles(newDbf(), newCdx());
    files.insert(files.begin(), {newDbf(), newCdx(), making()});
    for (const std::string& f : files)
        if (exists(f)) table::fileSystem().remove(f);
    std::error_code ec;
    for (const base::FolderEntry& e : base::listFolder(fs::current_path(ec)))
        if (base::isSideFileOf(e.name, record())) table::fileSystem().remove(e.path.string());
}

// A change's new files gone: its work folder only as its record proves it;
// an earlier release's by their names under its record.
void removeNewFiles(const NewFiles& in) {
    if (!in) return;
    if (in->empty()) removeOlderLeftovers();
    else table::removeProvenWorkFolder(*in, dict::kYearChangeWork);
}

// The program whose action's record a year change writes (step 2).
constexpr const char* kYearProgram = "cont_dip_cambioanno";

// The digest of the table's data file as the change found it (its size and a
// sum of its bytes): the change is carried on only over that file, not over
// one another program wrote after the cut.
std::string digestOf(const std::string& path) {
    const std::optional<std::string> read = base::readWholeFile(path);
    if (!read) return {};
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : *read) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return std::to_string(read->size()) + ":" + std::to_string(h);
}

shell::IntentLines recordLines(const Settings& next, const std::string& digest, const fs::path& folder) {
    return {{"anno", next.anno},
            {"lordizz", lordizzText(next.lordizz)},
            {"archivio", digest},
            {"gettone", table::workFolderToken(folder, dict::kYearChangeWork)},
            {"cartella", table::inodeText(folder)}};
}

// The lines of the change's record (and of the release before's).
const shell::IntentLineRules& yearLines() {
    static const shell::IntentLineRules l{
        shell::numberLine("anno", 1000, 9999).needed(), shell::numberLine("lordizz", -1e9, 1e9).needed(),
        shell::partsLine("archivio", ':', {shell::numberLine("byte", 0, 1e15), shell::numberLine("somma", 0, 2e19)}),
        shell::codeLine("gettone", 16), shell::codeLine("cartella", 20)};
    return l;
}

std::optional<Settings> settingsOf(const shell::IntentLines& lines) {
    Settings s;
    s.anno = shell::lineOf(lines, "anno");
    s.lordizz = base::Val(shell::lineOf(lines, "lordizz"));
    if (s.anno.size() != 4) return std::nullopt;
    return s;
}

// The record of the release before (CONT_DIP_ANNO.TXT): the settings the
// change leads to.
std::optional<Settings> readRecord() {
    // Two short lines: whatever holds more is no record of this program.
    const std::optional<std::string> read = base::readWholeFile(record(), 64 << 10);
    if (!read) return std::nullopt;
    const std::string& text = *read;
    shell::IntentLines lines;
    for (std::size_t b = 0; b < text.size();) {
        const std::size_t e = std::min(text.find('\n', b), text.size());
        const std::string line = text.substr(b, e - b);
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        b = e + 1;
    }
    // Numbers within their bounds, or no record of this program.
    if (!shell::linesFault(yearLines(), lines).empty()) return std::nullopt;
    return settingsOf(lines);
}

// Step 1: the new table in the change's work folder `in`, closed, with
// every record of `w` in its place; those of `renewed` turned by `renew`.
// Raises the write error of the new files.
void writeNewYear(table::WorkArea& w, const std::set<std::uint32_t>& renewed,
                  const std::function<void(table::WorkArea&)>& renew, const fs::path& in) {
    std::vector<table::FieldDef> fields;
    for (int i = 1; i <= w.fieldCount(); ++i) fields.push_back(w.field(i));
    // The tags as the dictionary has them: the index is always its own.
    std::vector<std::pair<std::string, std::string>> tags;
    if (const dict::FileEntry* e = dict::z_file(kTable))
        for (const dict::FileTag& t : e->tags) tags.emplace_back(t.name, t.key);
    if (tags.empty())
        for (int n = 1; n <= w.orderCount(); ++n) tags.emplace_back(w.orderName(n), w.orderKey(n));
    if (!table::create(newDbf(in), fields)) table::writeFailed(newDbf(in));
    const int from = table::currentArea();
    table::select(0);
    if (table::use(newDbf(in), table::OpenMode::Exclusive, kNewYearTable) != table::OpenResult::Ok) {
        table::select(from);
        table::writeFailed(newDbf(in));
    }
    table::WorkArea& n = *table::current();
    struct Close {
        int from;
        ~Close() {
            if (table::area(kNewYearTable)) {
                table::select(kNewYearTable);
                table::closeArea();
            }
            table::select(from);
        }
    } close{from};
    const std::uint32_t count = w.recCount();
    for (std::uint32_t r = 1; r <= count; ++r) {
        w.goTo(r);
        if (!n.appendBlank()) table::writeFailed(newDbf(in));
        for (int i = 1; i <= w.fieldCount(); ++i) n.fieldPut(i, w.fieldGet(i));
        if (renewed.count(r)) renew(n);
        else if (w.deleted()) n.deleteRecord();
    }
    if (!tags.empty() && !n.createTags(tags)) table::writeFailed(newCdx(in));
    n.commit();
}

// Each of `files` that stands synced through its name here, then the data
// folder: false when one could not be.
bool syncPlaced(std::vector<std::string> files) {
    std::erase_if(files, [](const std::string& f) { return !exists(f); });
    return table::syncPlacedFiles(files, base::dataFolder());
}

// Steps 3 and 4, the record being there: the area of the old table `w` is
// closed; the new files (those still in `in`) take the table's names, held
// so that nobody opens the new table before the settings are its, and the
// work folder goes. With `digest` (a change found cut short) the new data
// file takes the table's name only while the table's file is the one the
// change read: one written since (another program after the cut) stays,
// and the change's files go (Changed). The record of the release before
// goes at the end.
Interrupted carryThrough(table::WorkArea& w, const Settings& next, std::string* problem, const NewFiles& in,
                         const std::string& digest = {}) {
    const std::string dbf = w.path(), cdx = indexOf(dbf);
    table::select(w.number());
    table::closeArea();
    std::unique_ptr<table::FileHold> hold;
    const bool newData = in && exists(newDbf(*in));
    if (newData && !digest.empty() && digestOf(dbf) != digest) {
        removeNewFiles(in);
        return Interrupted::Changed;
    }
    // The table still the one the change read, and no new cards to be had
    // from the folder its record names (that folder gone or not proven):
    // the change cannot go on, and nothing of it is written.
    if (!newData && !digest.empty() && !(in && in->empty()) && digestOf(dbf) == digest) {
        removeNewFiles(in);
        return Interrupted::None;
    }
    if (newData) {
        hold = table::FileHold::take(newDbf(*in));
        if (!hold || !table::fileSystem().rename(newDbf(*in), dbf)) {
            if (problem) *problem = "archivio " + std::string(kTable) + " non sostituito";
            return Interrupted::Busy;
        }
    } else {
        hold = table::FileHold::take(dbf);
        if (!hold) {
            if (problem) *problem = "archivio in uso";
            return Interrupted::Busy;
        }
    }
    if (in && exists(newCdx(*in)) && !table::fileSystem().rename(newCdx(*in), cdx)) {
        if (problem) *problem = "indice " + std::string(kTable) + " non sostituito";
        return Interrupted::Pending;
    }
    // The new files on the storage under their names here before the
    // settings are the new year's.
    if (in && !in->empty() && !syncPlaced({dbf, cdx})) {
        if (problem) *problem = "archivio " + std::string(kTable) + " non sostituito";
        return Interrupted::Pending;
    }
    if (!writeSettings(next)) {
        if (problem) *problem = "impostazioni non scritte";
        return Interrupted::Pending;
    }
    if (in && !in->empty()) table::removeProvenWorkFolder(*in, dict::kYearChangeWork);
    // The record of the release before, when it was the one carried on.
    if (in && in->empty() && exists(record())) table::fileSystem().remove(record());
    return Interrupted::Finished;
}

// The work folders of year changes that no record names and no process
// holds: changes stopped before their records were begun. Each goes only
// as its own record proves it; anything else of such a name is left.
void sweepYearWork() {
    std::vector<std::string> recorded;
    for (const shell::IntentStanding& s : shell::intentsStanding(kYearProgram))
        recorded.push_back(shell::lineOf(s.lines, "gettone"));
    table::sweepWorkFolders(base::dataFolder(), dict::kYearChangeWork, recorded);
}

// The table open alone again, its index checked: one that a reader judged
// while the data file was new and the index not yet is built again.
void checkIndex() {
    const int from = table::currentArea();
    table::select(0);
    const table::OpenResult r = table::use(kTable, table::OpenMode::Exclusive);
    if (r == table::OpenResult::IndexDamaged) table::current()->reindex();
    if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) table::closeArea();
    table::select(from);
}

} // namespace

YearChange swapInNewYear(table::WorkArea& w, const Settings& next, const std::function<void(table::WorkArea&)>& renew,
                         std::string* problem) {
    const int area = w.number();
    auto closeOld = [&] {
        if (table::area(area) == &w) {
            table::select(area);
            table::closeArea();
        }
    };
    // The cards the change renews: those the list shows, in its order, each
    // named on the progress window.
    std::set<std::uint32_t> renewed;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        shell::Gauge2(base::Trim(w.fieldGet("COD_DIP").text()));
        renewed.insert(w.recNo());
    }
    sweepYearWork();
    // The change's own work folder, held until it is done with.
    std::unique_ptr<table::File> held;
    const std::optional<fs::path> folder = table::makeWorkFolder(base::dataFolder(), dict::kYearChangeWork, {}, &held);
    try {
        if (!folder) table::writeFailed(base::dataFolder().string());
        writeNewYear(w, renewed, renew, *folder);
    } catch (const std::exception& e) {
        removeNewFiles(folder);
        closeOld();
        if (problem) *problem = e.what();
        return YearChange::Failed;
    }
    shell::Gauge2("reg. Cambio Anno");
    shell::IntentRecord rec;
    if (!rec.begin(kYearProgram, recordLines(next, digestOf(w.path()), *folder))) {
        removeNewFiles(folder);
        closeOld();
        if (problem) *problem = "registrazione del cambio anno non scritta";
        return YearChange::Failed;
    }
    switch (carryThrough(w, next, problem, folder)) {
    case Interrupted::Finished: rec.end(); checkIndex(); return YearChange::Done;
    default: rec.keep(); return YearChange::Pending;
    }
}

namespace {

// What the recovery of a recorded change found, for the ledger's opening
// (none: no record could be had).
std::optional<Interrupted> lastFound;
Settings lastSettings;

// A recorded change cut short, carried on (see carryThrough); false leaves
// the record for a later run. At the start the user is told.
bool recoverYearChange(const shell::IntentLines& lines, const std::string&, bool tell) {
    lastFound = Interrupted::Busy;
    const std::optional<Settings> next = settingsOf(lines);
    if (!next) {
        lastFound = Interrupted::None;
        return true;
    }
    lastSettings = *next;
    const int from = table::currentArea();
    // The table held alone here already (a change's look under its own
    // hold) is carried on in that area; else it is opened alone.
    table::WorkArea* held = table::area(kTable);
    if (held && held->shared()) held = nullptr;
    if (!held) {
        table::select(0);
        const table::OpenResult r = table::use(kTable, table::OpenMode::Exclusive);
        if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) {
            table::select(from);
            return false;
        }
        held = table::current();
    }
    // The new files in the work folder the record names while it is that
    // one (its token and inode); a record of an earlier release, without
    // one, had them beside the table.
    const std::string token = shell::lineOf(lines, "gettone");
    NewFiles in = fs::path();
    std::unique_ptr<table::File> hold;
    if (!token.empty()) {
        in = table::recordedWorkFolder(base::dataFolder(), dict::kYearChangeWork, token, shell::lineOf(lines, "cartella"));
        if (in) hold = table::holdWorkFolder(*in);
    }
    lastFound = carryThrough(*held, *next, nullptr, in, shell::lineOf(lines, "archivio"));
    if (lastFound == Interrupted::Finished) checkIndex();
    table::select(from);
    if (tell && lastFound == Interrupted::Finished)
        ui::Msg("Cambio Anno",
                "Il cambio anno era stato interrotto:;e' stato completato ora.;;Schede Aggiornate all'anno " + next->anno,
                "K", "I");
    if (tell && lastFound == Interrupted::Changed) tellChanged();
    return lastFound == Interrupted::Finished || lastFound == Interrupted::Changed || lastFound == Interrupted::None;
}

} // namespace

void tellChanged() {
    ui::Msg("Cambio Anno",
            "Il cambio anno era stato interrotto, e l'archivio " + std::string(kTable) +
                ";e' stato modificato da altri dopo l'interruzione:;le schede sono rimaste come sono.;;Il cambio anno "
                "va ripetuto.",
            "K", "!");
}

void registerYearChangeRecovery() {
    shell::registerIntentRecovery(kYearProgram, yearLines(), recoverYearChange);
    // What a change killed or cut by the power before its record left.
    shell::registerRecoveryStep(shell::RecoveryStage::AfterRecords, "hours.year.unbegun", [](bool) {
        sweepYearWork();
        return false;
    });
    // A change the release before recorded in its own file.
    shell::registerRecoveryStep(shell::RecoveryStage::OlderRecords, "hours.year", [](bool) {
        if (!olderYearChangeRecorded()) return false;
        Settings s = readSettings();
        return finishYearChange(s) == Interrupted::Finished;
    });
}

std::optional<Interrupted> lookedAgainUnderHold(Settings& s) {
    lastFound.reset();
    shell::lookAgainAfterLocks(kYearProgram);
    if (lastFound && *lastFound != Interrupted::None && *lastFound != Interrupted::Changed) s = lastSettings;
    return lastFound;
}

bool yearChangeRecorded() { return olderYearChangeRecorded() || shell::intentLeft(kYearProgram); }

// A file at the record's name that does not read as one (a colleague's
// renamed to it) is not this program's: nothing is done by it, and it stays.
bool olderYearChangeRecorded() { return readRecord().has_value(); }

Interrupted finishYearChange(Settings& s) {
    if (!olderYearChangeRecorded()) {
        // Carried on through its record, as the start does (a record cut
        // while being made goes on the way).
        lastFound.reset();
        const bool recorded = shell::intentLeft(kYearProgram);
        shell::recoverIntents(kYearProgram, {}, false);
        if (recorded && !lastFound) return Interrupted::Busy;  // its workstation is at it
        if (lastFound) {
            if (*lastFound != Interrupted::None && *lastFound != Interrupted::Changed) s = lastSettings;
            return *lastFound;
        }
    }
    const std::optional<Settings> next = readRecord();
    if (!next) {
        sweepYearWork();
        return Interrupted::None;
    }
    const int from = table::currentArea();
    table::select(0);
    const table::OpenResult r = table::use(kTable, table::OpenMode::Exclusive);
    if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) {
        table::select(from);
        s = *next;
        return Interrupted::Busy;
    }
    table::WorkArea& w = *table::current();
    const Interrupted done = carryThrough(w, *next, nullptr, fs::path());
    s = *next;
    if (done == Interrupted::Finished) checkIndex();
    table::select(from);
    return done;
}

} // namespace hours
