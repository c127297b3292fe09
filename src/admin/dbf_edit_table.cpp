// A whole table written anew beside the old one and put in its place by a
// rename: the table editor's append, zap and structure change.
#include "admin/dbf_edit_table.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "dictionary/own_names.hpp"
#include "dictionary/z_file.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/journal.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/key_expression.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

namespace fs = std::filesystem;

// Changed: the table was written since the change put its new data file
// in place or kept the old one (another program after a cut): neither pair's,
// it stays as it was left.
enum class PairEnd { None, Completed, PutBack, Changed, Failed };

// The work table's alias, and the name a change of the release before gave
// every work table (its record names none).
constexpr const char* kTemp = "DBU_TEMP";

// The programs of the editor's two records: a whole table's change (the
// table, its backup copy, its work table of its own name, its work folder
// by its token and inode, and once the new pair goes in place that step and
// the mark of its new data file), and the structure page (its work table
// and the work folder of the page's own by its token and inode; a page of
// the release before noted the inodes of its table's data file and index).
constexpr const char* kChangeProgram = "DbfEdit";
constexpr const char* kStructureProgram = "DbfEditStru";
// The editor's work folders beside the tables, one of each change's and
// each structure page's own, in which it writes what it makes.
constexpr std::string_view kWorkFolder = ".tabelle-";

shell::IntentLines joined(shell::IntentLines a, const shell::IntentLines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The editor's work folders that no record names (of a change or of a
// page): actions stopped before their records were begun, recoveries
// stopped half-way.
void sweepWorkFolders() {
    std::vector<std::string> recorded;
    for (const char* program : {kChangeProgram, kStructureProgram})
        for (const shell::IntentStanding& s : shell::intentsStanding(program))
            recorded.push_back(shell::lineOf(s.lines, "gettone"));
    table::sweepWorkFolders(base::dataFolder(), kWorkFolder, recorded);
}

// The record of `program` begun with `lines` as soon as the action's own
// work folder is there (held through `hold`), naming its token and inode;
// what actions stopped half-way left unrecorded is swept first. The
// folder; nullopt when either cannot be made (the record, if begun, is then
// the caller's to end).
std::optional<fs::path> beginInWorkFolder(shell::IntentRecord& record, const char* program,
                                          const shell::IntentLines& lines, std::unique_ptr<table::File>& hold) {
    sweepWorkFolders();
    // Held before its record is begun: no other action's sweep, which finds
    // the folder named by no record yet, takes it meanwhile.
    return table::makeWorkFolder(base::dataFolder(), kWorkFolder, {}, nullptr, [&](const fs::path& folder) {
        return (hold = table::holdWorkFolder(folder)) &&
               record.begin(program, joined(lines, {{"gettone", table::workFolderToken(folder, kWorkFolder)},
                                                    {"cartella", table::inodeText(folder)}}));
    });
}

void removeFile(const std::string& path) {
    if (base::fileExists(path)) table::fileSystem().remove(path);
}

// The tags the new table gets: the dictionary's, or the old index's whose
// keys compile against the new layout.
std::vector<std::pair<std::string, std::string>> tagsFor(const std::string& cFile, table::WorkArea& old,
                                                         const table::Layout& layout) {
    std::vector<std::pair<std::string, std::string>> tags;
    if (const dict::FileEntry* entry = dict::z_file(cFile)) {
        for (const dict::FileTag& t : entry->tags) tags.emplace_back(t.name, t.key);
        return tags;
    }
    for (int n = 1; n <= old.orderCount(); ++n) {
        try {
            table::compileKey(old.orderKey(n), layout);
            tags.emplace_back(old.orderName(n), old.orderKey(n));
        } catch (const base::RuntimeError&) {
        }
    }
    return tags;
}

bool exists(const std::string& path) { return base::fileExists(path); }

// Where a change keeps what it writes beside the table: the work table
// `work` and the old pair, kept under the recovery name ("QRS_" + the
// table's name) until the new pair is in place. A change's own work folder
// (`own`), renamed from and to the data folder in one step each, whose
// files go with it; or, for a record of the release before, the data
// folder itself, where anybody may have put a file at those names: there
// the change's files are put back into place but never removed.
struct ChangePlace {
    fs::path folder;
    std::string work;
    bool own = false;

    std::string kept(const std::string& cFile, const std::string& ext) const {
        return (folder / ("QRS_" + base::Upper(cFile) + ext)).string();
    }
    std::string workTable(const std::string& ext = {}) const {
        return own ? (folder / (work + (ext.empty() ? ui::sysExt() : ext))).string() : dataTablePath(work, ext);
    }
};

// Whether a record's work table is one of the editor's: a plain name of its
// prefix.
bool workName(const std::string& name) {
    return base::plainName(name) && base::Upper(base::Left(name, static_cast<int>(dict::kTableEditorWork.size()))) == dict::kTableEditorWork;
}

// `to` replaced whole by a copy of `from`: a copy cut short leaves no half
// file under `to`.
bool copyWhole(const std::string& from, const std::string& to) { return static_cast<bool>(base::copyWholeFile(from, to)); }

// A copy of the file at `from` kept under `to`: never a second name of it,
// which would leave the table one that no workstation may write.
bool keepAs(const std::string& from, const std::string& to) { return copyWhole(from, to); }

// Whether `a` and `b` name one file (two links to it).
bool oneFile(const std::string& a, const std::string& b) {
    const std::unique_ptr<table::File> f = table::fileSystem().open(a, false);
    return f && base::fileExists(b) && f->namedBy(b);
}

// The mark of the data file at `path` as a change leaves it in place: its
// size and a sum of its bytes ("" when it cannot be read).
std::string markOf(const std::string& path) {
    const std::unique_ptr<table::File> f = table::fileSystem().open(path, false);
    if (!f) return {};
    std::uint64_t sum = 14695981039346656037ull;  // FNV-1a
    std::vector<char> b(65536);
    const std::uint64_t size = f->size();
    for (std::uint64_t at = 0; at < size;) {
        const long n = f->read(at, b.data(), b.size());
        if (n <= 0) return {};
        for (long i = 0; i < n; ++i) sum = (sum ^ static_cast<unsigned char>(b[static_cast<std::size_t>(i)])) * 1099511628211ull;
        at += static_cast<std::uint64_t>(n);
    }
    return std::to_string(size) + ":" + std::to_string(sum);
}

// Whether the two files hold the same bytes.
bool sameFile(const std::string& a, const std::string& b) {
    if (oneFile(a, b)) return true;
    table::FileSystem& files = table::fileSystem();
    const std::unique_ptr<table::File> x = files.open(a, false), y = files.open(b, false);
    if (!x || !y || x->size() != y->size()) return false;
    std::vector<char> bx(65536), by(65536);
    for (std::uint64_t at = 0, size = x->size(); at < size;) {
        const long n = x->read(at, bx.data(), bx.size()), m = y->read(at, by.data(), by.size());
        if (n <= 0 || n != m || std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(n)) != 0) return false;
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The table's files as the kept pair says: the old pair put back when the
// new data file is not in place, the kept pair dropped when it is. A kept
// index of no bytes stands for "no index". Every step is a rename or a
// removal in an order that a cut at any point leaves for the next run to end.
// With `mark` (the new data file's, from the change's record), a data file
// that is neither the old one nor the new one was written since (Changed):
// it stays, with the old index back when it is the old data file (the new
// one, the work table `work`, never took its name), else with the new index.
//
// The kept files go only from the change's own folder (`at`); at the names
// of the release before they stay, but for a second name of the table's own
// file or an index of no bytes. There a settle that moved nothing says None,
// so that the pair left there is not told again at every start.
PairEnd settlePair(const std::string& cFile, const ChangePlace& at, const std::string& mark = {}) {
    const std::string path = dataTablePath(cFile), index = dataTablePath(cFile, ".CDX");
    const std::string keptData = at.kept(cFile, ui::sysExt()), keptIndex = at.kept(cFile, ".CDX");
    table::FileSystem& files = table::fileSystem();
    const auto drop = [&](const std::string& kept, const std::string& twin) {
        if (at.own || oneFile(kept, twin)) removeFile(kept);
    };
    if (!exists(keptData)) {
        // Only the old index was kept: nothing was replaced yet.
        if (exists(keptIndex)) drop(keptIndex, index);
        return PairEnd::None;
    }
    bool changed = false, moved = false;
    if (exists(path) && !sameFile(path, keptData)) {
        const bool asLeft = mark.empty() || markOf(path) == mark;
        if (asLeft || markOf(at.workTable()) != mark) {
            // The new pair is whole in place (or its data file written
            // since): the old one goes, its index first.
            drop(keptIndex, index);
            drop(keptData, path);
            return asLeft ? PairEnd::Completed : PairEnd::Changed;
        }
        changed = true;  // the old data file, written since: its index back
    }
    if (exists(keptIndex)) {
        if (const base::FileInfo kept = base::fileInfo(keptIndex); kept.exists() && kept.size == 0) {
            removeFile(index);
            removeFile(keptIndex);  // holds no byte of anybody's
            moved = true;
        } else if (oneFile(keptIndex, index)) {
            removeFile(keptIndex);  // the old index is still in place (a rename between links does nothing)
        } else if (!files.rename(keptIndex, index)) {
            return PairEnd::Failed;
        } else {
            moved = true;
        }
    }
    if (!exists(path)) return files.rename(keptData, path) ? PairEnd::PutBack : PairEnd::Failed;
    drop(keptData, path);
    if (!at.own && !moved && exists(keptData)) return PairEnd::None;
    return changed ? PairEnd::Changed : PairEnd::PutBack;
}

// The new pair (`temp`, and `tempIndex` unless empty: the new table has no
// index) put in the place of table cFile's at `path`: the old pair kept under
// the recovery name first, then the index and the data file renamed over the
// old ones, then the kept pair removed. A cut at any point leaves either the
// old pair or the new one to settlePair. False (the old pair back) when a
// step could not be done.
bool replacePair(const std::string& cFile, const ChangePlace& at, const std::string& path, const std::string& temp,
                 const std::string& tempIndex) {
    const std::string index = dataTablePath(cFile, ".CDX");
    const std::string keptData = at.kept(cFile, ui::sysExt()), keptIndex = at.kept(cFile, ".CDX");
    const bool hadIndex = exists(index);
    if (hadIndex ? !keepAs(index, keptIndex) : !table::fileSystem().open(keptIndex, true)) return false;
    if (!keepAs(path, keptData)) {
        removeFile(keptIndex);
        return false;
    }
    table::FileSystem& files = table::fileSystem();
    bool placed = tempIndex.empty() ? (!hadIndex || files.remove(index)) : files.rename(tempIndex, index);
    placed = placed && files.rename(temp, path);
    settlePair(cFile, at);
    return placed;
}

// The backup copy as the change's record names it: its plain name in the
// data folder (a record holds no path).
std::string copyName(const TableRebuild& r) { return r.backup.empty() ? std::string() : fs::path(r.backup).filename().string(); }

// Table cFile at `path` opened alone in its own alias (current); false when
// it is held elsewhere.
bool openAlone(const TableRebuild& r, const std::string& path) {
    if (r.retry) return ui::NetFunz("XUSE " + r.cFile);
    table::select(0);
    const table::OpenResult o = table::use(path, table::OpenMode::Exclusive, r.cFile);
    return o == table::OpenResult::Ok || o == table::OpenResult::IndexDamaged;
}

// With table cFile held alone here: a change of it another workstation left
// half-way (its record) settled under that hold, the user told. True when
// one was: its files may have changed under the open table.
bool settledUnderHold(const std::string& cFile) {
    const std::string name = base::Upper(cFile);
    return shell::lookAgainAfterLocks(kChangeProgram, [&](const shell::IntentLines& l) {
               return base::Upper(shell::lineOf(l, "tabella")) == name;
           }) > 0;
}

Rebuild rebuild(const TableRebuild& r, const std::string& path, const ChangePlace& at, shell::IntentRecord& record) {
    const std::string ext = ui::sysExt();
    if (!openAlone(r, path)) return Rebuild::Busy;
    // What the table holds is read only once a change of it cut short is
    // settled: the table is then opened again, over the files it left.
    if (settledUnderHold(r.cFile)) {
        table::select(r.cFile);
        table::closeArea();
        if (!openAlone(r, path)) return Rebuild::Busy;
    }
    table::WorkArea& old = *table::current();
    AllRecordsVisible all;
    old.setFilter(nullptr);

    // The backup copy made whole in the change's folder, then put at its
    // name in one step: what a copy cut short leaves goes with the folder.
    if (!r.backup.empty()) {
        old.commit();
        const std::string made = (at.folder / fs::path(r.backup).filename()).string();
        if (!copyWhole(path, made) || !table::fileSystem().rename(made, r.backup)) return Rebuild::Backup;
    }

    // In the change's own folder: nobody else's file stands there, and no
    // other change opens it meanwhile.
    const std::string temp = at.workTable(ext), tempIndex = at.workTable(".CDX");
    const std::vector<table::FieldDef> fields = r.fields.empty() ? old.layout().fields() : r.fields;
    try {
        if (!table::create(temp, fields)) return Rebuild::Create;
    } catch (const base::RuntimeError&) {
        return Rebuild::Create;
    }
    table::select(0);
    if (table::use(temp, table::OpenMode::Exclusive, kTemp) != table::OpenResult::Ok) return Rebuild::Create;
    table::WorkArea& fresh = *table::current();
    const Rebuild filled = r.fill ? r.fill(old, fresh) : Rebuild::Done;
    if (filled != Rebuild::Done) return filled;

    const auto tags = tagsFor(r.cFile, old, fresh.layout());
    if (!tags.empty()) {
        for (const auto& t : tags)
            if (r.tagShown) r.tagShown(t.first);
        try {
            if (!fresh.createTags(tags)) return Rebuild::Index;
        } catch (const base::RuntimeError&) {
            return Rebuild::Index;
        }
    }
    fresh.commit();
    table::select(fresh.number());
    table::closeArea();

    // The old table stays held until both files are in place: whoever opens
    // the name meanwhile finds it busy, and then the new table whole. From
    // here a change cut short is settled by the pair it keeps.
    record.lines(joined(record.current(), {{"passo", "sostituzione"}, {"nuova", markOf(temp)}}));
    return replacePair(r.cFile, at, path, temp, tags.empty() ? std::string() : tempIndex) ? Rebuild::Done
                                                                                          : Rebuild::Replace;
}

} // namespace

std::string dataTablePath(const std::string& name, const std::string& ext) {
    const std::string e = ext.empty() ? ui::sysExt() : ext;
    return table::resolveFile((base::dataFolder() / (name + e)).string(), e);
}

std::string workTableName(const std::string& kind) {
    std::random_device random;
    std::string token;
    for (int i = 0; i < 8; ++i) token += "0123456789ABCDEF"[random() % 16];
    return std::string(dict::kTableEditorWork) + kind + "_" + token;
}

AllRecordsVisible::AllRecordsVisible() : hidden_(base::deletedHidden()) { base::setDeletedHidden(false); }
AllRecordsVisible::~AllRecordsVisible() { base::setDeletedHidden(hidden_); }

namespace {

// Whether the file at `path` is the plain file of inode `inode` that a
// record names (a file swapped in since is not).
bool provenFile(const std::string& path, const std::string& inode) {
    const base::FileInfo st = base::fileInfo(path);
    return !inode.empty() && st.regular() && std::to_string(st.inode) == inode;
}

// The work table its record's `lines` name, taken away into the action's
// work folder `into` file by file while each is the file of the inode the
// record holds (a file swapped in at the name, even in the moment before,
// stays; one that a removal of an earlier release stopped half-way left
// under its side name goes from there).
void takeAwayWorkTable(const shell::IntentLines& lines, const fs::path& into) {
    const std::string work = shell::lineOf(lines, "lavoro");
    const std::string temp = dataTablePath(work), index = dataTablePath(work, ".CDX");
    const auto inode = [&](const char* line) { return std::strtoull(shell::lineOf(lines, line).c_str(), nullptr, 10); };
    // The index's journal goes with the index it proves, and once nothing
    // stands at the index's name (a removal stopped before the journal's).
    if (table::takeAwayInto(index, inode("indice"), into) || errno == ENOENT)
        removeFile(table::Journal::pathFor(index));
    // What an index build cut short left beside that table goes with it.
    if (provenFile(temp, shell::lineOf(lines, "dati")))
        for (const std::string& f : table::WorkArea::scratchFiles(temp, index)) removeFile(f);
    table::takeAwayInto(temp, inode("dati"), into);
}

// The work folder of the structure page its record's `lines` stand for,
// removed as the record proves it (`live`: the page's own, held by it), with
// the table the page made in it. A record of the release before, whose
// table stands in the data folder with the inodes of its files noted, has
// the table taken away as takeAwayWorkTable into that folder (that one not
// there, one of this recovery's own) first; one naming no inode leaves the
// table where it is. False when a workstation has such a table open now.
bool removeWorkTable(const shell::IntentLines& lines, bool live) {
    const std::string work = shell::lineOf(lines, "lavoro");
    const std::string temp = dataTablePath(work);
    // Held as an open table holds it (a work table cut short need not be
    // one that opens): nobody has it meanwhile. The live action's is its own.
    std::unique_ptr<table::FileHold> hold;
    if (!live && exists(temp) && !(hold = table::FileHold::take(temp))) return false;
    const std::string token = shell::lineOf(lines, "gettone"), inode = shell::lineOf(lines, "cartella");
    std::unique_ptr<table::File> held;
    fs::path into;
    if (live) {
        if (const auto own = table::recordedWorkFolder(base::dataFolder(), kWorkFolder, token, inode)) into = *own;
    } else if (!token.empty() && !shell::lineOf(lines, "dati").empty()) {
        into = table::recoveryWorkFolder(base::dataFolder(), kWorkFolder, token, inode, held);
    }
    if (!shell::lineOf(lines, "dati").empty()) takeAwayWorkTable(lines, into);
    if (into.empty() && !live) {
        if (const auto recorded = table::recordedWorkFolder(base::dataFolder(), kWorkFolder, token, inode))
            if ((held = table::holdWorkFolder(*recorded))) into = *recorded;
    }
    if (!into.empty()) table::removeProvenWorkFolder(into, kWorkFolder);
    return true;
}

// Whether table cFile can be had alone now (no change under way elsewhere):
// held alone here (a change's look under its own hold), or opened so.
bool alone(const std::string& cFile) {
    if (!exists(dataTablePath(cFile))) return true;
    if (const table::WorkArea* held = table::area(cFile);
        held && !held->shared() && oneFile(held->path(), dataTablePath(cFile)))
        return true;
    const int area = table::currentArea();
    table::select(0);
    const table::OpenResult o = table::use(dataTablePath(cFile), table::OpenMode::Exclusive, "QRS_CHECK");
    const bool ok = o == table::OpenResult::Ok || o == table::OpenResult::IndexDamaged;
    if (ok) table::closeArea();
    table::select(area);
    return ok;
}

void tellSettled(const std::string& cFile, PairEnd end) {
    ui::Msg("Modifica Struttura",
            "La modifica della struttura di " + cFile + " era stata interrotta.;;" +
                (end == PairEnd::Completed ? "La tabella e' stata completata con la nuova struttura."
                 : end == PairEnd::Changed
                     ? "La tabella e' stata modificata da altri dopo l'interruzione:;e' rimasta come l'hanno lasciata."
                     : "La tabella e' rimasta com'era."),
            "K", "!");
}

// A change cut short (its record left): the table's files settled (the old
// pair back, or the new one kept), then its work folder removed as its
// record proves it, with what the change left in it. A record of the
// release before (no folder) has its pair settled in the data folder, where
// what it left stays (ChangePlace).
bool recoverChange(const shell::IntentLines& lines, const std::string&, bool tell) {
    const std::string cFile = shell::lineOf(lines, "tabella");
    if (cFile.empty()) return true;
    // A table of the data folder is one plain name: a record naming any
    // other file is not obeyed.
    if (!base::plainName(cFile)) return shell::setAside("Modifica Struttura", cFile, tell);
    // Its work table: the one it names (of the editor's names), or the one
    // name of the release before.
    std::string work = shell::lineOf(lines, "lavoro");
    if (work.empty()) work = kTemp;
    if (!workName(work)) return shell::setAside("Modifica Struttura", work, tell);
    if (!alone(cFile)) return false;
    ChangePlace at{base::dataFolder(), work, false};
    std::unique_ptr<table::File> held;
    if (const std::string token = shell::lineOf(lines, "gettone"); !token.empty()) {
        // The change's own folder as the record proves it, held here; gone
        // (removed once the change had settled) or not proven, nothing of
        // the change is known beside the table.
        const auto own =
            table::recordedWorkFolder(base::dataFolder(), kWorkFolder, token, shell::lineOf(lines, "cartella"));
        if (own && !(held = table::holdWorkFolder(*own))) return false;
        at = ChangePlace{own.value_or(fs::path()), work, true};
    }
    const std::string mark = shell::lineOf(lines, "nuova");
    PairEnd end = at.folder.empty() ? PairEnd::None : settlePair(cFile, at, mark);
    if (end == PairEnd::Failed) return false;
    // No pair kept: the change had not begun to put its files in place, or
    // had put them all (its work table is then gone).
    if (end == PairEnd::None && shell::lineOf(lines, "passo") == "sostituzione" &&
        (at.folder.empty() || !exists(at.workTable())))
        end = mark.empty() || markOf(dataTablePath(cFile)) == mark ? PairEnd::Completed : PairEnd::Changed;
    if (at.own && !at.folder.empty()) table::removeProvenWorkFolder(at.folder, kWorkFolder);
    if (tell) tellSettled(cFile, end);
    return true;
}

// A structure page killed (its record left): its work table removed, file
// by file as the record proves it, unless a workstation has it open now.
bool recoverStructurePage(const shell::IntentLines& lines, const std::string&, bool tell) {
    const std::string work = shell::lineOf(lines, "lavoro");
    if (!workName(work) || base::Upper(work).rfind(std::string(dict::kTableEditorWork) + "STRU_", 0) != 0)
        return shell::setAside("DBFEDIT", work, tell);
    return removeWorkTable(lines, false);
}

} // namespace

std::string beginStructureRecord(shell::IntentRecord& record, const std::string& name,
                                 std::unique_ptr<table::File>& hold) {
    const std::optional<fs::path> folder = beginInWorkFolder(record, kStructureProgram, {{"lavoro", name}}, hold);
    return folder ? (*folder / (name + ui::sysExt())).string() : std::string();
}

void endStructureRecord(shell::IntentRecord& record) {
    removeWorkTable(record.current(), true);
    record.end();
}

void sweepStructurePages() { shell::recoverIntents(kStructureProgram, {}, false); }

void registerTableChangeRecovery() {
    shell::registerIntentRecovery(kStructureProgram,
                                  {shell::nameLine("lavoro").needed(), shell::codeLine("gettone", 16),
                                   shell::codeLine("cartella", 20), shell::codeLine("dati", 20), shell::codeLine("indice", 20)},
                                  recoverStructurePage);
    // Before any table is opened at the start: its files whole first.
    shell::registerIntentRecovery(kChangeProgram,
                                  {shell::nameLine("tabella").needed(), shell::nameLine("copia"), shell::nameLine("lavoro"),
                                   shell::codeLine("gettone", 16), shell::codeLine("cartella", 20),
                                   shell::choiceLine("passo", {"sostituzione"}),
                                   shell::partsLine("nuova", ':',
                                                    {shell::numberLine("byte", 0, 1e15), shell::numberLine("somma", 0, 2e19)})},
                                  recoverChange, true);
    // After the records: the editor's work folders no record names.
    shell::registerRecoveryStep(shell::RecoveryStage::AfterRecords, "admin.structure_folders", [](bool) {
        sweepWorkFolders();
        return true;
    });
    shell::registerRecoveryStep(shell::RecoveryStage::BeforeRecords, "admin.replaced",
                                [](bool) { return settleReplacedTables(true) >= 0; });
}

int settleReplacedTables(bool leaveRecorded) {
    int done = 0;
    std::vector<std::string> names;
    for (const base::FolderEntry& entry : base::listFolder(base::dataFolder())) {
        const std::string& name = entry.name;
        if (base::Upper(base::Left(name, 4)) != "QRS_" || name.size() < 9) continue;
        const std::string table = name.substr(4, name.size() - 8);
        if (!base::plainName(table)) continue;
        if (std::find(names.begin(), names.end(), table) == names.end()) names.push_back(table);
    }
    const int area = table::currentArea();
    for (const std::string& name : names) {
        // A change under way at another workstation holds the table: left to it.
        if (exists(dataTablePath(name))) {
            table::select(0);
            const table::OpenResult o = table::use(dataTablePath(name), table::OpenMode::Exclusive, "QRS_CHECK");
            if (o != table::OpenResult::Ok && o != table::OpenResult::IndexDamaged) continue;
            table::closeArea();
        }
        // A pair a recorded change left is settled by the mark its record
        // keeps of the new data file: at the start, by that record's
        // recovery, which tells what it finds.
        std::string mark, work;
        const bool recorded = shell::intentLeft(kChangeProgram, [&](const shell::IntentLines& l) {
            if (base::Upper(shell::lineOf(l, "tabella")) != base::Upper(name)) return false;
            mark = shell::lineOf(l, "nuova");
            work = shell::lineOf(l, "lavoro");
            return true;
        });
        if (recorded && leaveRecorded) continue;
        if (work.empty() || !workName(work)) work = kTemp;
        const PairEnd end = settlePair(name, ChangePlace{base::dataFolder(), work, false}, mark);
        if (end == PairEnd::PutBack) {
            ++done;
            ui::Msg("Modifica Struttura",
                    "La modifica della struttura di " + name + " era stata interrotta.;;La tabella e' rimasta com'era.",
                    "K", "!");
        } else if (end == PairEnd::Completed) {
            ++done;
        }
    }
    table::select(area);
    return done;
}

Rebuild rebuildTable(const TableRebuild& r) {
    const int area = table::currentArea();
    if (table::area(r.cFile)) {
        table::select(r.cFile);
        table::closeArea();
    }
    const std::string path = dataTablePath(r.cFile);
    Rebuild result = Rebuild::Fill;
    // Recorded before the first write, gone after the last: a change cut
    // short anywhere is settled by the next start (see recoverChange). It
    // writes in a work folder of its own, held while it runs.
    ChangePlace at{{}, workTableName("TEMP"), true};
    shell::IntentRecord record;
    std::unique_ptr<table::File> hold;
    const std::optional<fs::path> folder = beginInWorkFolder(
        record, kChangeProgram, {{"tabella", base::Upper(r.cFile)}, {"copia", copyName(r)}, {"lavoro", at.work}}, hold);
    if (!folder) {
        if (record.active()) record.end();
        return Rebuild::Backup;
    }
    at.folder = *folder;
    try {
        result = rebuild(r, path, at, record);
    } catch (const base::RuntimeError&) {
        result = Rebuild::Fill;
    }
    for (const char* alias : {kTemp, r.cFile.c_str()})
        if (table::area(alias)) {
            table::select(alias);
            table::closeArea();
        }
    // The old pair still kept (a rename refused while it was put back): the
    // record and the folder stay for the next start to settle.
    if (exists(at.kept(r.cFile, ui::sysExt()))) {
        record.keep();
    } else {
        // What the change left in its folder goes with it.
        table::removeProvenWorkFolder(at.folder, kWorkFolder);
        record.end();
    }
    table::select(area);
    return result;
}

void copyByName(const table::WorkArea& from, table::WorkArea& to) {
    for (int n = 1; n <= to.fieldCount(); ++n) {
        const table::FieldDef& f = to.field(n);
        const int at = from.fieldPos(f.name);
        if (at && from.field(at).type == f.type) to.fieldPut(n, from.fieldGet(at));
    }
}

} // namespace admin
