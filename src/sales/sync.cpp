// Invoice synchronisation between sites (sync_proc, sync_export, sync_import,
// sync_create).
#include "sales/sync.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "dictionary/z_stru_install.hpp"
#include "documents/context.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/places.hpp"
#include "platform/devices/registry.hpp"
#include "platform/table/dbf_check.hpp"
#include "platform/event/queue.hpp"
#include "platform/table/file_hold.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_folder.hpp"
#include "platform/table/workspace.hpp"
#include "sales/sync_merge.hpp"
#include "shell/arc_reset.hpp"
#include "shell/intent_record.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "shell/startup.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace sales {
namespace {

namespace fs = std::filesystem;

// What a step stopped on: the reason its abort message shows.
struct Abort {
    std::string reason;
};

struct StepTexts {
    std::string_view title, refusal, question, icon, heading;
    bool onServer;  // the step runs on the central server (else on terminals)
    // What the clerk is told of the step a kill left when a change since
    // kept it from its end: the step named, then what to do.
    std::string_view interrupted, again;
};

constexpr const char* kReadOnly = "Procedura non eseguita:;l'utente ha solo diritti di consultazione.";

constexpr StepTexts kExport{"Esportazione Archivi", "La procedura di esportazione si effettua SOLO dai terminali.",
                            "Vuoi procedere con l'esportazione degli archivi?", "?", "Procedura Abortita;", false,
                            "L'esportazione interrotta", "Ripetere l'esportazione."};
constexpr StepTexts kImport{"Importazione Archivi", "La procedura di importazione si effettua SOLO dai terminali.",
                            "La presente procedura SOVRASCRIVE gli archivi presenti;con quelli ottenuti dalla "
                            "procedura di sincronizzazione.;;Vuoi procedere con l'importazione degli archivi?",
                            "!", "Procedura Abortita;", false, "L'importazione interrotta",
                            "Ripetere l'importazione."};
constexpr StepTexts kMerge{"Sincronizzazione Archivi",
                           "La procedura di sincronizzazione puo' essere chiamata;SOLO dal server centrale e NON dai "
                           "terminali.",
                           "Vuoi Procedere con la sincronizzazione degli archivi esportati?", "?",
                           "Sincronizzazione Abortita;", true, "La sincronizzazione interrotta",
                           "Ripetere la sincronizzazione."};

constexpr std::string_view kNoFolder = "Cartella di sincronizzazione non presente.";
constexpr std::string_view kConflict = "Conflitto di condivisione files durante la sincronizzazione.";
constexpr std::string_view kExportSince = "sincroexp";
// The work folder of a step's copies on their way in: one of its own beside
// the files they replace (a token of its own, its record naming the token
// and the folder's inode), so no other workstation's step meets it.
constexpr std::string_view kWork = ".sincronia-";
constexpr std::string_view kBusy = "Un'altra sincronizzazione degli archivi e' in corso.;Riprovare al suo termine: "
                                   "nessun archivio e' stato modificato.";
constexpr std::string_view kLeft = "Una sincronizzazione interrotta non e' stata ancora conclusa.;Nessun archivio e' "
                                   "stato modificato.";

// The programs of the steps' records: the merge's, the import's, the
// export's. Each names the token and the inode of its step's work folder from
// the moment it is made; once every file on its way in is whole there
// ("passo" "sostituzione"), the inode of each, of the index the file it
// replaces had and, for the tables of the data folder, what proves the
// replaced file's content (its inode, size and time of change) and what
// proves the copy's; the merge's
// also every upload taken in (digit-headers-rows-dues, comma between), the
// export's the series of its uploads. So the next start, or the next step of
// its kind under its locks, puts every file in place or none.
constexpr const char* kMergeProgram = "sync_create";
constexpr const char* kImportProgram = "sync_import";
constexpr const char* kExportProgram = "sync_export";
const char* const kRecordedPrograms[] = {kMergeProgram, kImportProgram, kExportProgram};
// The lines of the files a step puts in place, in the order of kImportTables
// (the merge and the export have the first three).
const char* const kArrivedLines[] = {"fatture", "righe", "scadenze", "listini", "clienti", "articoli"};
const char* const kIndexLines[] = {"indice_fatture", "indice_righe",   "indice_scadenze",
                                   "indice_listini", "indice_clienti", "indice_articoli"};
const char* const kProofLines[] = {"prova_fatture", "prova_righe",   "prova_scadenze",
                                   "prova_listini", "prova_clienti", "prova_articoli"};
// What proves each copy as it was whole in the work folder, so a copy put in
// place and not changed since can be put back.
const char* const kCopyLines[] = {"copia_fatture", "copia_righe",   "copia_scadenze",
                                  "copia_listini", "copia_clienti", "copia_articoli"};
// What proves each replaced table's records whatever its header's flags and
// date say (an index rebuilt beside it rewrites them): recordsDigest.
const char* const kDataLines[] = {"dati_fatture", "dati_righe",   "dati_scadenze",
                                  "dati_listini", "dati_clienti", "dati_articoli"};
// And each copy's, so a copy put in place whose index was built since is
// still the copy.
const char* const kCopyDataLines[] = {"dati_copia_fatture", "dati_copia_righe",   "dati_copia_scadenze",
                                      "dati_copia_listini", "dati_copia_clienti", "dati_copia_articoli"};
// The line of the own record of a work folder that a record of another data
// folder stands for (an export's, in the exchange folder every terminal
// shares): no other step's sweep takes it, only its record's settling.
constexpr const char* kRecordedFolder = "registrata";
// The byte of the central server's company table that a merge holds for its
// whole run, far above every range the engine locks there (the open and
// update bytes, the records, the presence marks, the numbering locks).
constexpr std::uint64_t kMergeByte = 1ULL << 42;

const char* const kInvoiceTables[] = {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG"};
const char* const kUploadParts[] = {"FATT", "FATR", "SCAD"};
const char* const kImportTables[] = {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG", "LISTINI", "Q_CLIENT", "Q_ARTICO"};

std::string ext() { return ui::sysExt(); }

// The series digit of this workstation: SERIEFT of the company record, 0
// (the server) for a blank or anything but a digit.
int seriesDigit() {
    const table::WorkArea* w = table::current();
    const std::string s = w && w->fieldPos("SERIEFT") > 0 ? w->fieldGet("SERIEFT").text() : std::string();
    return !s.empty() && s[0] >= '1' && s[0] <= '9' ? s[0] - '0' : 0;
}

fs::path dataFolder() {
    return base::resolveDataPath(shell::sysText("sys_dbf")).value_or(base::dataFolder());
}

// The data file of `table` in `folder` in whatever letter case it has there,
// else spelt as given.
fs::path fileIn(const fs::path& folder, std::string_view name) {
    return table::resolveFile((folder / std::string(name)).string(), ext());
}

std::optional<fs::path> folderOf(const fs::path& p) {
    if (base::isFolder(p)) return p;
    return std::nullopt;
}

// The central server's data folder as this workstation reaches it: the
// place "sincro" of the workstation that the shared row picks
// (devices/places.hpp); a row naming another path stops the step with the
// refusal's words.
std::optional<fs::path> serverFolder() {
    const devices::PlaceChoice place = devices::choosePlace("sincro", shell::ReadIni("SYSTEM", "sincro"));
    if (place.refused()) throw Abort{base::utf8ToCp858(place.refusal)};
    if (!place.chosen()) return std::nullopt;
    return folderOf(place.path);
}

// The server's folder held as a place of this workstation while a step
// runs: every file beneath it (the exchange folder's too) is reached
// following no link, as a plain file only.
std::unique_ptr<base::PlaceRoot> holdServer() {
    const devices::PlaceChoice place = devices::choosePlace("sincro", shell::ReadIni("SYSTEM", "sincro"));
    const devices::OutsidePlace* sincro = devices::outsidePlace("sincro");
    return sincro ? devices::holdPlace(*sincro, place) : nullptr;
}

// Why the table `arrived` (a copy of the server's `name`) may not take the
// place of this terminal's, "" when it may: a whole readable table whose
// fields are the ones the program expects of it.
std::string arrivalFault(const fs::path& arrived, std::string_view name) {
    const table::DataFileCheck check = table::checkDataFile(arrived.string());
    if (!check.fault.empty()) return check.fault;
    const std::vector<table::FieldDef> want = dict::engineFields(name);
    const std::string diff = want.empty() ? std::string() : table::structureDifference(check.fields, want);
    return diff.empty() ? std::string() : "struttura diversa da quella attesa: " + diff;
}

// The exchange folder: "Temp" in the server's data folder, any letter case.
std::optional<fs::path> exchangeFolder() {
    const auto server = serverFolder();
    if (!server) return std::nullopt;
    for (const base::FolderEntry& e : base::listFolder(*server))
        if (base::iequals(e.name, "Temp") && e.kind == base::FileKind::Folder) return e.path;
    return std::nullopt;
}

void closeAllBut(std::string_view keep) {
    for (;;) {
        table::WorkArea* open = nullptr;
        for (int n = 1; n <= 255 && !open; ++n)
            if (table::WorkArea* w = table::area(n); w && !base::iequals(w->alias(), keep)) open = w;
        if (!open) break;
        table::select(open->number());
        table::closeArea();
    }
    table::select(1);
}

// `to` replaced whole by a copy of `from`: a copy cut short leaves `to` as
// it was (its side file lies beside it).
void copyFile(const fs::path& from, const fs::path& to) {
    if (!base::isPlainFile(from)) throw base::RuntimeError("File non trovato", from.string());
    if (!base::copyWholeFile(from, to)) throw base::RuntimeError("Copia non riuscita", from.string());
}

void removeFile(const fs::path& p) {
    if (base::fileExists(p)) table::fileSystem().remove(p.string());
}

// The index file beside a data file, in whatever letter case it has.
fs::path indexOf(const fs::path& data) {
    return table::resolveFile(fs::path(data).replace_extension(".CDX").string(), ".CDX");
}

// What steps stopped half-way left in `folder`: each work folder of theirs
// that no process holds now (a step under way at another workstation holds
// its own), removed only as its record proves it (opened once, its token and
// inode read beneath that open, emptied there). Anything else of that name
// is left as it is.
void sweepWork(const fs::path& folder) {
    // A step's folder whose record stands is its recovery's to settle.
    std::vector<std::string> recorded;
    for (const char* program : kRecordedPrograms)
        for (const shell::IntentStanding& s : shell::intentsStanding(program))
            recorded.push_back(shell::lineOf(s.lines, "gettone"));
    for (const base::FolderEntry& e : base::listFolder(folder)) {
        const std::string token = e.kind == base::FileKind::Folder ? table::workFolderToken(e.path, kWork) : std::string();
        if (token.empty() || std::find(recorded.begin(), recorded.end(), token) != recorded.end()) continue;
        std::vector<std::string> own;
        const table::WorkFolderOwner owner = table::workFolderOwner(e.path, kWork, &own);
        if (owner == table::WorkFolderOwner::Foreign) continue;
        if (std::find(own.begin(), own.end(), kRecordedFolder) != own.end()) continue;
        if (const std::unique_ptr<table::File> hold = table::holdWorkFolder(e.path))
            table::removeProvenWorkFolder(e.path, kWork);
    }
}

using table::inodeText;

// Files copied into a work folder of this step beside their targets, each
// put in place by a rename once every one of them arrived; the folder, with
// what was not put in place, goes at the end.
class Arrivals {
public:
    // The arrivals of a recorded step: `record` of `program` begun as soon as
    // the work folder is there, naming its token and inode (and `more`);
    // false gives the folder up. `own` goes into the folder's own record.
    // The record goes with the folder when it was not left to it
    // (leaveFolders): nothing else was written.
    // `first`, when given, notes the folder down before the record does.
    Arrivals(shell::IntentRecord& record, const char* program, shell::IntentLines more = {},
             std::vector<std::string> own = {}, std::function<bool(const fs::path&)> first = {})
        : record_(&record), own_(std::move(own)) {
        made_ = [&record, program, more = std::move(more), first = std::move(first)](const fs::path& folder) {
            if (first && !first(folder)) return false;
            shell::IntentLines lines{{"gettone", table::workFolderToken(folder, kWork)}, {"cartella", inodeText(folder)}};
            lines.insert(lines.end(), more.begin(), more.end());
            return record.begin(program, lines);
        };
    }
    ~Arrivals() {
        bool gone = true;
        for (const Work& w : work_) gone = table::removeProvenWorkFolder(w.folder, kWork) && gone;
        if (gone && !work_.empty() && record_) record_->end();
    }
    // Copies `from` beside `target` under a work name.
    void copy(const fs::path& from, const fs::path& target, std::string_view tag) {
        const fs::path scratch = reserve(target, tag);
        copyFile(from, scratch);
    }
    // Where the copy headed for `target` is now.
    fs::path scratchOf(const fs::path& target) const {
        for (const auto& a : list_)
            if (a.target == target) return a.scratch;
        return {};
    }
    // An arrival written in its work place by the caller.
    fs::path reserve(const fs::path& target, std::string_view tag) {
        const fs::path scratch = folderBeside(target) / (std::string(tag) + target.stem().string() + ext());
        list_.push_back({scratch, target});
        return scratch;
    }
    void drop(const fs::path& scratch) {
        for (auto it = list_.begin(); it != list_.end(); ++it)
            if (it->scratch == scratch) {
                removeFile(scratch);
                list_.erase(it);
                return;
            }
    }
    // The work folders left to a record that now stands for them.
    void leaveFolders() { work_.clear(); }
    // The one work folder (empty before the first use).
    fs::path folder() const { return work_.empty() ? fs::path() : work_.front().folder; }

private:
    struct Arrival {
        fs::path scratch, target;
    };
    struct Work {
        fs::path parent, folder;
        std::unique_ptr<table::File> hold;
    };
    // This step's work folder beside `target`: made (and held) at its first
    // use, after what stopped steps left there is swept.
    fs::path folderBeside(const fs::path& target) {
        const fs::path parent = target.parent_path();
        for (const Work& w : work_)
            if (w.parent == parent) return w.folder;
        sweepWork(parent);
        Work w{parent, {}, nullptr};
        const std::optional<fs::path> made = table::makeWorkFolder(parent, kWork, own_, &w.hold, made_);
        if (!made) throw base::RuntimeError("Cartella di lavoro non creabile", parent.string());
        w.folder = *made;
        work_.push_back(std::move(w));
        return work_.back().folder;
    }
    std::function<bool(const fs::path&)> made_;
    shell::IntentRecord* record_ = nullptr;
    std::vector<std::string> own_;
    std::vector<Arrival> list_;
    std::vector<Work> work_;
};

// The progress form of the import and the merge.
class Progress {
public:
    Progress(std::string_view title, std::string_view label) {
        ui::GForm(title, 7, 44, "C");
        ui::GSay(2, 1, base::Value(std::string(label)));
    }
    ~Progress() { ui::GForm(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // A stage's caption; a key ends the pause after it early.
    void stage(std::string_view caption, bool pause = true) {
        ui::GSay(3, 1, base::Value(base::Padr(caption, 40)));
        if (pause) event::Inkey(0.2);
    }
};

// Frame steps 1 to 3: the company table exclusively, the role, the question.
// False when the step ends here. On true the company table is current and
// held.
bool frame(const StepTexts& t) {
    shell::closeEveryTable();
    if (!ui::NetFunz("XUSE Q_TABE01")) return false;
    table::current()->goTop();
    if ((seriesDigit() == 0) != t.onServer) {
        shell::closeEveryTable();
        ui::Msg("Accesso Negato", t.refusal, "K", "X");
        return false;
    }
    if (ui::Msg(t.title, t.question, "SN", t.icon, 2) != "S") {
        shell::closeEveryTable();
        return false;
    }
    return true;
}

// The company table opened exclusively again and the user table held, so
// that no other user of this folder works while the step runs. The company
// table failing aborts the step with no reason; the user table busy ends it
// with NetFunz's own message (false).
bool holdFolder() {
    shell::closeEveryTable();
    const table::OpenResult r = table::use("Q_TABE01", table::OpenMode::Exclusive);
    if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) throw Abort{};
    return ui::NetFunz("XUSE USER");
}

void aborted(const StepTexts& t, const std::string& reason) {
    ui::Msg(t.title, std::string(t.heading) + reason, "K", "X");
}

// Runs `work` under the step's own error trap: an error of the tables or the
// files stops it with the abort message naming `reason` as it then stands.
// True when the work ran to its end.
template <class Work>
bool trapped(const StepTexts& t, std::string& reason, Work&& work) {
    try {
        work();
        return true;
    } catch (const Abort& a) {
        aborted(t, a.reason.empty() ? reason : a.reason);
    } catch (const base::RuntimeError&) {
        aborted(t, reason);
    } catch (const fs::filesystem_error&) {
        aborted(t, reason);
    }
    return false;
}

// The last line of an index rebuild: the folder packed and indexed while
// this workstation still holds the user table.
bool rebuild() {
    closeAllBut("USER");
    shell::ArcResetOptions options;
    options.userHeld = true;
    return shell::ArcReset("PACK", options);
}

// The rebuild after a step's tables took their places, and what it wrote and
// renamed on the disk before the step is told done.
bool rebuildOnDisk(const StepTexts& t) {
    bool done = rebuild();
    if (done && !(done = table::syncWritten())) aborted(t, "Archivi non scritti sul disco.");
    table::fileSystem().syncFolder(dataFolder().string());
    return done;
}

sync::InvoiceFiles filesIn(const fs::path& folder, const char* const (&names)[3]) {
    return {fileIn(folder, names[0]), fileIn(folder, names[1]), fileIn(folder, names[2])};
}

std::uint64_t inodeOf(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

// Whether `p` is the plain file of inode `inode` (0 is none).
bool isFile(const fs::path& p, std::uint64_t inode) {
    const base::FileInfo st = base::fileInfo(p);
    return inode != 0 && st.regular() && st.inode == inode;
}

// Whether this process holds the merge's byte (an export settling its own
// record in its run).
bool byteHeld = false;

// The merges and the exports of every folder that reaches one central
// server follow one another: each holds, through a handle of its own, the
// merge's byte of the central server's company table (a table put in its
// place since the handle was opened, a pack's, is opened again). nullptr
// when another step holds it or the table cannot be opened (*missing).
std::unique_ptr<table::File> takeMergeLock(const fs::path& server, bool* missing) {
    *missing = false;
    for (int tries = 0; tries < 3; ++tries) {
        const std::string path = fileIn(server, "Q_TABE01").string();
        std::unique_ptr<table::File> f = table::fileSystem().open(path, false);
        if (!f) {
            *missing = true;
            return nullptr;
        }
        if (!f->lock(kMergeByte, 1, table::LockKind::Exclusive, false)) return nullptr;
        if (f->namedBy(path)) return f;
    }
    return nullptr;
}

// `from` given the free name `to` while it is the file of `inode` (one
// swapped in meanwhile gets its name back).
bool moveProven(const fs::path& from, const fs::path& to, std::uint64_t inode) {
    if (!table::fileSystem().renameNew(from.string(), to.string())) return false;
    if (isFile(to, inode)) return true;
    table::fileSystem().renameNew(to.string(), from.string());
    return false;
}
// The names of `a` and `b` exchanged, then `b` the file of `inode`, else
// exchanged back (a file swapped in meanwhile keeps its name; errno ESTALE).
bool exchangeProven(const fs::path& a, const fs::path& b, std::uint64_t inode) {
    if (!table::fileSystem().exchange(a.string(), b.string())) return false;
    if (isFile(b, inode)) return true;
    table::fileSystem().exchange(a.string(), b.string());
    return errno = ESTALE, false;
}

// The items of a merge's list of uploads (digit-headers-rows-dues, comma
// between) by digit: the three inodes of each.
std::map<char, std::array<std::uint64_t, 3>> uploadList(const std::string& list) {
    std::map<char, std::array<std::uint64_t, 3>> out;
    for (const std::string& item : shell::partsOf(list, ',')) {
        const std::vector<std::string> parts = shell::partsOf(item, '-');
        if (parts.size() != 4 || parts[0].size() != 1 || parts[0][0] < '1' || parts[0][0] > '9') continue;
        out[parts[0][0]] = {inodeOf(parts[1]), inodeOf(parts[2]), inodeOf(parts[3])};
    }
    return out;
}

// The proof of a terminal's set of uploads in the exchange folder, put
// there whole in one step before the first of a set goes in place: the
// export's token and the inode of each upload it puts (FATT, FATR, SCAD;
// each keeps its inode in place). A set whose proof names some of its
// uploads and not all stands mixed (an export cut short, its folder maybe
// gone with its mark), and no merge reads it; a set the proof names whole,
// or not at all (put before it, or by a peer of an earlier release, which
// writes none), is read as ever.
constexpr std::string_view kProofWord = "quivo-caricamento";
fs::path uploadProof(const fs::path& exchange, int digit) {
    return table::resolveFile((exchange / ("F" + std::to_string(digit) + "PROVA")).string(), ".TXT");
}
struct UploadProof {
    std::uint64_t inode = 0;           // the proof's own file
    std::array<std::uint64_t, 3> put{};  // the uploads it names
};
// The proof of series `digit` as it stands, nullopt for none (or a file
// that is not one: outside input, a few words read bounded).
std::optional<UploadProof> uploadProofOf(const fs::path& exchange, int digit) {
    const fs::path p = uploadProof(exchange, digit);
    const base::FileInfo st = base::fileInfo(p);
    if (!st.regular() || st.size > 200) return std::nullopt;
    const std::optional<std::string> text = base::readWholeFile(p, 200);
    if (!text || text->empty() || text->back() != '\n') return std::nullopt;
    const std::vector<std::string> words = shell::partsOf(text->substr(0, text->size() - 1), ' ');
    if (words.size() != 5 || words[0] != kProofWord) return std::nullopt;
    UploadProof out{st.inode, {}};
    for (int i = 0; i < 3; ++i) {
        const std::string& w = words[static_cast<std::size_t>(i) + 2];
        if (w.empty() || w.size() > 20 || w.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        out.put[static_cast<std::size_t>(i)] = inodeOf(w);
    }
    return out;
}

// The uploads a merge's record names (`list`), each removed while it is
// still the file the merge read (an export put in place since stays for the
// next merge), and the index file an earlier version left beside one while
// it is still the file the merge found there (`indexes`, listed alike, 0 for
// none; a record of an earlier release names none, and leaves them), with
// the proof of each set (`proofs`) while it is the file the merge read. False
// when the exchange folder cannot be reached now: the record then stays, so
// that no later merge takes them in again before they went.
bool removeUploads(const std::string& list, const std::string& indexes, const std::string& proofs,
                   const fs::path& into) {
    if (list.empty()) return true;
    try {
        const auto root = holdServer();
        const auto exchange = exchangeFolder();
        if (!exchange) return false;
        const auto found = uploadList(indexes);
        // The proofs of the sets taken in (digit-inode, comma between).
        for (const std::string& item : shell::partsOf(proofs, ',')) {
            const std::vector<std::string> parts = shell::partsOf(item, '-');
            if (parts.size() == 2 && parts[0].size() == 1 && parts[0][0] >= '1' && parts[0][0] <= '9')
                table::takeAwayInto(uploadProof(*exchange, parts[0][0] - '0'), inodeOf(parts[1]), into);
        }
        for (const auto& [digit, inodes] : uploadList(list)) {
            const auto index = found.find(digit);
            for (int i = 0; i < 3; ++i) {
                const fs::path p = fileIn(*exchange, std::string("F") + digit + kUploadParts[i]);
                table::takeAwayInto(p, inodes[i], into);
                if (index != found.end() && index->second[i] != 0) table::takeAwayInto(indexOf(p), index->second[i], into);
            }
        }
        return true;
    } catch (const Abort&) {
        return false;  // the place refused
    }
}

// What proves a file's content as it stands: its inode, size and time of
// change in nanoseconds ("0" when no plain file has the name).
std::string proofOf(const fs::path& p) {
    const base::FileInfo st = base::fileInfo(p);
    if (!st.regular()) return "0";
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(fs::file_time_type::clock::to_sys(st.modified).time_since_epoch()).count();
    return std::to_string(st.inode) + "-" + std::to_string(st.size) + "-" + std::to_string(ns);
}

// What proves a table's records whatever its header's flags and date say:
// a digest of its record count and lengths and of every byte after the
// header's first 32 (the field list and the records); "" when it cannot be
// read whole.
std::string recordsDigest(const fs::path& p) {
    const std::optional<std::string> bytes = base::isPlainFile(p) ? base::readWholeFile(p) : std::nullopt;
    if (!bytes || bytes->size() < 32) return {};
    std::uint64_t h = 14695981039346656037ULL;
    const auto take = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) h = (h ^ static_cast<unsigned char>((*bytes)[i])) * 1099511628211ULL;
    };
    take(4, 12);
    take(32, bytes->size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 15];
    return out;
}

// Whether the table at `p` is the one `proof` proves, or the same file (its
// recorded inode) with the same records (`digest`, when recorded): an index
// rebuilt beside it is no change of it.
bool sameTable(const fs::path& p, const std::string& proof, const std::string& digest) {
    if (proofOf(p) == proof) return true;
    if (digest.empty() || proof.empty()) return false;
    return std::to_string(base::fileInfo(p).inode) == proof.substr(0, proof.find('-')) && recordsDigest(p) == digest;
}

// One file a recorded step puts in place from its work folder: the file it
// replaces, its name in the work folder, and the lines of the record naming
// its inode, the inode of the index the replaced file had, and what proves
// the replaced file's content (nullptr: nothing, the file is the step's own).
struct Placement {
    fs::path target;
    std::string work;
    const char* line;
    const char* indexLine;
    const char* proofLine;
    const char* copyLine = nullptr;  // what proves the copy (with proofLine)
    const char* dataLine = nullptr;      // what proves the replaced table's records (with proofLine)
    const char* copyDataLine = nullptr;  // and the copy's
};

// The merge's: the merged tables over the server's invoice tables.
std::vector<Placement> mergePlacements(const fs::path& here) {
    std::vector<Placement> out;
    for (int i = 0; i < 3; ++i) {
        const fs::path target = fileIn(here, kInvoiceTables[i]);
        out.push_back({target, "M" + target.stem().string(), kArrivedLines[i], kIndexLines[i], kProofLines[i],
                       kCopyLines[i], kDataLines[i], kCopyDataLines[i]});
    }
    return out;
}
// The import's: the invoice tables merged with the terminal's, then the
// server's other tables as copied.
std::vector<Placement> importPlacements(const fs::path& here) {
    std::vector<Placement> out;
    for (std::size_t i = 0; i < std::size(kImportTables); ++i) {
        const fs::path target = fileIn(here, kImportTables[i]);
        out.push_back({target, (i < 3 ? "M" : "S") + target.stem().string(), kArrivedLines[i], kIndexLines[i],
                       kProofLines[i], kCopyLines[i], kDataLines[i], kCopyDataLines[i]});
    }
    return out;
}
// The export's: the terminal's uploads of series `digit` in the exchange folder.
std::vector<Placement> exportPlacements(const fs::path& exchange, int digit) {
    std::vector<Placement> out;
    for (int i = 0; i < 3; ++i) {
        const fs::path target = fileIn(exchange, "F" + std::to_string(digit) + kUploadParts[i]);
        out.push_back({target, target.stem().string(), kArrivedLines[i], kIndexLines[i], nullptr});
    }
    return out;
}

// Every file of `arrivals` whole on the disk, then the record says so with
// what proves each one and the file it replaces (and `more`): from here on
// the next start (or the next step of its kind) puts every one in place,
// never some.
void recordWhole(shell::IntentRecord& record, Arrivals& arrivals, const std::vector<Placement>& placed,
                 const shell::IntentLines& more = {}) {
    if (!table::syncWritten()) throw base::RuntimeError("Errore di scrittura", arrivals.folder().string());
    table::fileSystem().syncFolder(arrivals.folder().string());
    shell::IntentLines lines = record.current();
    for (const Placement& p : placed) {
        lines.emplace_back(p.line, inodeText(arrivals.scratchOf(p.target)));
        lines.emplace_back(p.indexLine, inodeText(indexOf(p.target)));
        if (p.proofLine) lines.emplace_back(p.proofLine, proofOf(p.target));
        if (p.copyLine) lines.emplace_back(p.copyLine, proofOf(arrivals.scratchOf(p.target)));
        if (p.dataLine) lines.emplace_back(p.dataLine, recordsDigest(p.target));
        if (p.copyDataLine) lines.emplace_back(p.copyDataLine, recordsDigest(arrivals.scratchOf(p.target)));
    }
    lines.insert(lines.end(), more.begin(), more.end());
    lines.emplace_back("passo", "sostituzione");
    if (!record.lines(lines)) throw base::RuntimeError("Errore di scrittura", "QSAVE");
    arrivals.leaveFolders();
}

// Whether a step's record stands for files whole in its work folder.
bool replacing(const shell::IntentLines& lines) { return shell::lineOf(lines, "passo") == "sostituzione"; }

// How a recorded step was settled: `done` false leaves its record for a
// later settling (a file could not be put in place, or reached); `changed`
// names the replaced file a change since the kill kept the step from its end;
// `kept` the files already in place that could not be put back (changed
// since they were, or their old file gone), comma between.
struct Settled {
    bool done = true;
    std::string changed, kept;
    // With `done` false: the table a workstation had open (the settle waits
    // for it), or the file that could not be put in place (every file put
    // in place put back as the record proves it, the rest named in `kept`).
    std::string held, refused;
    // With `changed`: the files already in place whose put-back the file
    // system refused (comma between); the record stays for the next start.
    std::string unrestored;
};
// A step left for a later settling.
Settled notYet() {
    Settled s;
    s.done = false;
    return s;
}

// `from` put in place of `to` in one step: by exchanging the two names where
// the file system can (the file replaced then lies under `from`, and can be
// put back), else by a rename over it.
bool putInPlace(const fs::path& from, const fs::path& to) {
    return table::fileSystem().exchange(from.string(), to.string()) ||
           table::fileSystem().rename(from.string(), to.string());
}

// A table and its index are one unit: the index the replaced table had
// (the file of the recorded inode) goes with it into the work folder, beside
// the copy's name there, before the copy takes the table's place, and comes
// back after the table, so no table ever stands beside another one's index
// (a table with none has it built by the start's index check).
struct Unit {
    const Placement& p;
    fs::path copy, index, aside;  // the copy's name in the work folder; the index at its place and set aside
    std::uint64_t indexInode, arrived;
    Unit(const shell::IntentLines& lines, const fs::path& folder, const Placement& placement)
        : p(placement), copy(fileIn(folder, p.work)), index(indexOf(p.target)), aside(indexOf(copy)),
          indexInode(inodeOf(shell::lineOf(lines, p.indexLine))), arrived(inodeOf(shell::lineOf(lines, p.line))) {}
    bool inPlace() const { return isFile(p.target, arrived); }
    // Whether the index is where the record proves it: at its place, or set
    // aside with none at its place (none recorded: none at its place).
    bool indexAsRecorded() const {
        if (indexInode == 0) return !base::fileExists(index);
        return isFile(index, indexInode) || (!base::fileExists(index) && isFile(aside, indexInode));
    }
    // An index set aside in the work folder (the step's own), none at its place.
    bool indexAside() const { return !base::fileExists(index) && base::isPlainFile(aside); }
    // The index beside the table is not the recorded one but the table's
    // records are: it is that table's own (rebuilt since), and goes with it.
    mutable bool rebuilt = false;
    // The copy in the table's place, its old index first set aside.
    bool putIn() const {
        if (((indexInode != 0 && isFile(index, indexInode)) || (rebuilt && base::isPlainFile(index))) &&
            !table::fileSystem().renameNew(index.string(), aside.string()))
            return false;
        return putInPlace(copy, p.target);
    }
    // The old index back beside its table.
    bool indexBack() const { return table::fileSystem().renameNew(aside.string(), index.string()); }
};

// What proves a unit's two files as they were when it was put in place: the
// old table (now in the work folder) and the copy (now at the table's
// place); empty when nothing does.
struct Sides {
    std::string old, copy;
    std::string oldRecords, copyRecords;  // their records (recordsDigest), when recorded
};

enum class Back { Done, Kept, Failed };
// `u` as it was before its copy took its place, while `sides` prove both of
// its files unchanged: the copy in place (no index beside it) exchanged
// with the old table in the folder, the old index after it; a unit not in
// place has only its old index, set aside, put back beside its table. Kept:
// what the files no longer prove (a change since, the old table gone).
Back putBack(const Unit& u, const Sides& sides, bool ours) {
    if (!u.inPlace()) {
        if (ours && u.indexAside() && !sides.old.empty() && sameTable(u.p.target, sides.old, sides.oldRecords) &&
            !u.indexBack())
            return Back::Failed;
        return Back::Done;
    }
    // The old index set aside (the recorded one, or the table's rebuilt
    // one), or none there: a table with none gets it from the start's check.
    // The old index still beside the copy (a record of an earlier release)
    // goes back with its table where it stands.
    const bool indexKept = !base::fileExists(u.aside) || base::isPlainFile(u.aside);
    const bool oldBeside = u.indexInode != 0 && isFile(u.index, u.indexInode);
    if (!ours || sides.copy.empty() || !sameTable(u.p.target, sides.copy, sides.copyRecords) ||
        !sameTable(u.copy, sides.old, sides.oldRecords) || !indexKept ||
        (base::fileExists(u.index) && !oldBeside && !base::isPlainFile(u.index)))
        return Back::Kept;
    // An index built beside the copy since (its records unchanged) is the
    // copy's: it leaves with it, into the work folder.
    if (base::fileExists(u.index) && !oldBeside &&
        !table::takeAwayInto(u.index, base::fileInfo(u.index).inode, u.copy.parent_path()))
        return Back::Failed;
    if (!table::fileSystem().exchange(u.copy.string(), u.p.target.string())) return Back::Failed;
    if (!oldBeside && base::isPlainFile(u.aside) && !u.indexBack()) return Back::Failed;
    return Back::Done;
}

// Each unit's copy in place synced through its name there, then the folder
// `parent`: false when one could not be.
bool syncPlaced(const std::vector<Unit>& units, const fs::path& parent) {
    std::vector<std::string> placed;
    for (const Unit& u : units)
        if (u.inPlace()) placed.push_back(u.p.target.string());
    return table::syncPlacedFiles(placed, parent);
}

// The step its record's `lines` stand for, its work folder beside `parent`,
// settled as the record proves it. Before its files were whole in the
// folder, nothing but the folder was written: the folder goes (when it is
// the one the record names, by its token and inode). After, each file not
// yet in place that the folder holds (the file of the recorded inode) is
// put in place of the file it replaces with its index (Unit: the old file
// and index into the folder); then the folder, with the old files. Unless a
// replaced file still to be replaced no longer is the one the record proves
// (a save into it since the kill: its records, not its header's flags and
// date; or another index beside it while its records changed too): then none
// more is put in place (the save is kept, the clerk told: `changed`), every
// file already in place is put back by exchange, its old index after it,
// while it is still the copy as recorded with no index beside it and its
// old file still lies in the folder as recorded (else it stays: `kept`), an
// old index set aside goes back beside its table while that table is as
// recorded, and what the folder holds goes with it; a put-back refused
// goes on with the others and leaves the record and the folder
// (`unrestored`). A file refused its
// place (a rename the file system refuses) puts back the same way every
// file already in place, this settle's as it saw them just before and the
// killed step's as the record proves them (`kept`: those it could not),
// and leaves the record and the folder for the settle to be repeated whole
// (`refused`); a table a workstation has open leaves them untouched
// (`held`).
// `beforePut`, when given, is told of every unit before the first copy goes
// in place (false: none goes, the record stays); `afterPlaced` is run once
// every copy is in place, before the folder goes, with the folder when it is
// the recorded one (false: the record stays).
Settled settlePlacements(const shell::IntentLines& lines, const fs::path& parent, const std::vector<Placement>& placed,
                         const std::function<bool(const std::vector<Unit>&)>& beforePut = {},
                         const std::function<bool(const fs::path&)>& afterPlaced = {}) {
    Settled out;
    const fs::path folder = parent / (std::string(kWork) + shell::lineOf(lines, "gettone"));
    const bool ours = base::isFolder(folder) && inodeText(folder) == shell::lineOf(lines, "cartella") &&
                      table::workFolderOwner(folder, kWork) != table::WorkFolderOwner::Foreign;
    if (replacing(lines)) {
        std::vector<Unit> units;
        for (const Placement& p : placed) units.emplace_back(lines, folder, p);
        std::vector<const Unit*> due;
        // Neither in place nor in the folder: nothing of this step to put there.
        for (const Unit& u : units)
            if (!u.inPlace() && ours && isFile(u.copy, u.arrived)) due.push_back(&u);
        // Nobody may have a table open while its file changes under its name:
        // a workstation writing through a file it opened before would write
        // into the one that leaves. Each table is held as an exclusive open
        // holds it until the settle ends; one in use leaves the step for a
        // later settling (the next start, or the next step under its locks).
        std::vector<std::unique_ptr<table::FileHold>> holds;
        if (!due.empty())
            for (const Unit& u : units) {
                if (!base::fileExists(u.p.target)) continue;
                std::unique_ptr<table::FileHold> hold = table::FileHold::take(u.p.target.string());
                if (!hold) {
                    out = notYet();
                    out.held = u.p.target.filename().string();
                    return out;
                }
                holds.push_back(std::move(hold));
            }
        // A change is one of the table's records (not of its header's flags
        // and date, nor its index rebuilt: that index then goes with it).
        for (const Unit* u : due) {
            const std::string proof = u->p.proofLine ? shell::lineOf(lines, u->p.proofLine) : std::string();
            const std::string digest = u->p.dataLine ? shell::lineOf(lines, u->p.dataLine) : std::string();
            const bool same = proof.empty() || sameTable(u->p.target, proof, digest);
            u->rebuilt = same && !digest.empty() && !u->indexAsRecorded();
            if (!same || (!u->indexAsRecorded() && !u->rebuilt)) {
                out.changed = u->p.target.filename().string();
                break;
            }
        }
        // What proves each unit's files: the record, for what the killed
        // step put in place; what this settle saw just before it put one in.
        std::vector<Sides> sides;
        for (const Unit& u : units)
            sides.push_back({u.p.proofLine ? shell::lineOf(lines, u.p.proofLine) : std::string(),
                             u.p.proofLine && u.p.copyLine ? shell::lineOf(lines, u.p.copyLine) : std::string(),
                             u.p.proofLine && u.p.dataLine ? shell::lineOf(lines, u.p.dataLine) : std::string(),
                             u.p.proofLine && u.p.copyDataLine ? shell::lineOf(lines, u.p.copyDataLine) : std::string()});
        if (out.changed.empty() && !due.empty() && beforePut && !beforePut(units)) return notYet();
        if (out.changed.empty())
            for (const Unit* u : due) {
                Sides& side = sides[static_cast<std::size_t>(u - units.data())];
                side = {proofOf(u->p.target), proofOf(u->copy), {}, {}};
                if (u->putIn()) continue;
                // A file refused its place: every one already in place goes
                // back as far as it is proven, and the record stays for the
                // settle to be repeated whole.
                out = notYet();
                out.refused = u->p.target.filename().string();
                for (std::size_t i = 0; i < units.size(); ++i)
                    if (putBack(units[i], sides[i], ours) != Back::Done && units[i].inPlace())
                        out.kept += (out.kept.empty() ? "" : ", ") + units[i].p.target.filename().string();
                table::fileSystem().syncFolder(parent.string());
                return out;
            }
        if (!out.changed.empty()) {
            // A put-back refused (an exchange the file system refuses) goes on
            // with every other table, and leaves the record and the folder,
            // with what it could not put back, for the settle to be repeated.
            for (std::size_t i = 0; i < units.size(); ++i) {
                if (!units[i].p.proofLine) continue;
                const Back back = putBack(units[i], sides[i], ours);
                std::string& list = back == Back::Failed ? out.unrestored : out.kept;
                if (back != Back::Done) list += (list.empty() ? "" : ", ") + units[i].p.target.filename().string();
            }
            if (!out.unrestored.empty()) {
                out.done = false;
                table::fileSystem().syncFolder(parent.string());
                return out;
            }
        }
        // An old index a record of an earlier release left beside its
        // table's copy in place goes (the file of the recorded inode only).
        for (const Unit& u : units)
            if (u.indexInode != 0 && u.inPlace()) table::takeAwayInto(u.index, u.indexInode, ours ? folder : fs::path());
        // Every copy stands on the disk at its place, by its name, and so do
        // the folder's names, before what the step is proven by goes (the
        // uploads it took in, its record).
        if (out.changed.empty() && !syncPlaced(units, parent)) return notYet();
        if (out.changed.empty() && afterPlaced && !afterPlaced(ours ? folder : fs::path())) out.done = false;
        table::fileSystem().syncFolder(parent.string());
    }
    if (ours) table::removeProvenWorkFolder(folder, kWork);
    return out;
}

// The merge: its merged tables in place, then the uploads it took in
// (unless a change kept the tables from their place: then the uploads stay
// for the next merge).
Settled settleMerge(const shell::IntentLines& lines) {
    const fs::path here = dataFolder();
    return settlePlacements(lines, here, mergePlacements(here), {}, [&](const fs::path& folder) {
        return removeUploads(shell::lineOf(lines, "caricati"), shell::lineOf(lines, "indici_caricati"),
                             shell::lineOf(lines, "prove_caricati"), folder);
    });
}
Settled settleImport(const shell::IntentLines& lines) {
    const fs::path here = dataFolder();
    return settlePlacements(lines, here, importPlacements(here));
}
// The workstation's own mark of an export's work folder, written as soon as
// the folder is made (before its record): the token, the folder's inode,
// the exchange folder's and the data folder's, then the data folder's path
// (blank between). The export's
// record lives in the data folder, the folder's own record in the exchange
// folder every terminal writes: the mark, in this workstation's own place,
// proves the folder this workstation's even once its record is lost.
constexpr std::string_view kExportMark = "sincronia-esportazione ";
// The workstation's own mark of an export's uploads, written before the
// first of them goes in place (by the export, or by the settle of its
// record): the folder's token, its inode and the exchange folder's, then
// each upload (comma between) as its name in the exchange folder, its
// copy's name in the work folder, the inode of the file put and of the one
// it replaces (0: none), colon between; then the data folder's inode and
// path. Once an upload is in place, the file it replaced lies in the work
// folder under the copy's name: so the mark proves both sides of each
// upload even once the record is lost.
constexpr std::string_view kUploadsMark = "sincronia-esportazione-posa ";

std::string exportMark(const fs::path& folder) {
    return std::string(kExportMark) + table::workFolderToken(folder, kWork) + " " + inodeText(folder) + " " +
           inodeText(folder.parent_path()) + " " + inodeText(dataFolder()) + " " + dataFolder().string();
}

std::string uploadsMark(const fs::path& folder, const std::vector<Unit>& units) {
    std::string list;
    for (const Unit& u : units) {
        const std::string old = inodeText(u.inPlace() ? u.copy : u.p.target);
        list += (list.empty() ? "" : ",") + u.p.target.filename().string() + ":" + u.copy.filename().string() + ":" +
                std::to_string(u.arrived) + ":" + (old.empty() ? "0" : old);
    }
    return std::string(kUploadsMark) + table::workFolderToken(folder, kWork) + " " + inodeText(folder) + " " +
           inodeText(folder.parent_path()) + " " + list + " " + inodeText(dataFolder()) + " " + dataFolder().string();
}

// The words of a mark of `prefix`: `count` of them (blank between, the
// first a work folder's token), then the rest (the data folder's inode and
// path); nullopt for anything else.
std::optional<std::vector<std::string>> markFields(const std::string& mark, std::string_view prefix, int count) {
    if (mark.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t at = prefix.size();
    for (int i = 0; i < count; ++i) {
        const std::size_t end = mark.find(' ', at);
        if (end == std::string::npos) return std::nullopt;
        parts.push_back(mark.substr(at, end - at));
        at = end + 1;
    }
    parts.push_back(mark.substr(at));
    if (table::workFolderToken(std::string(kWork) + parts[0], kWork) != parts[0]) return std::nullopt;
    return parts;
}

// The proof of the uploads `units` put (uploadProof): written whole in the
// export's work folder `folder`, then given its name in the exchange folder
// by one rename, the folder synced. False when it could not be.
bool putUploadProof(const fs::path& exchange, const fs::path& folder, int digit, const std::string& token,
                    const std::vector<Unit>& units) {
    std::string text = std::string(kProofWord) + " " + token;
    for (const Unit& u : units) text += " " + std::to_string(u.arrived);
    const fs::path side = folder / ("PROVA-" + token);
    if (!base::writeWholeFile(side, text + "\n")) return false;
    const std::uint64_t inode = base::fileInfo(side).inode;
    const fs::path at = uploadProof(exchange, digit);
    return table::fileSystem().rename(side.string(), at.string()) && isFile(at, inode) &&
           table::fileSystem().syncFolder(exchange.string());
}

// The export: in the exchange folder, which must be reached, under the
// byte no merge reads uploads without (else the record stays). Before the
// first upload goes in place, the workstation's own mark names them all.
Settled settleExport(const shell::IntentLines& lines) {
    try {
        const auto root = holdServer();
        const auto exchange = exchangeFolder();
        const auto server = serverFolder();
        if (!exchange || !server) return notYet();
        bool missing = false;
        const std::unique_ptr<table::File> lock = byteHeld ? nullptr : takeMergeLock(*server, &missing);
        if (!byteHeld && !lock) return notYet();
        const int digit = std::atoi(shell::lineOf(lines, "serie").c_str());
        const std::string token = shell::lineOf(lines, "gettone");
        const fs::path folder = *exchange / (std::string(kWork) + token);
        return settlePlacements(lines, *exchange, exportPlacements(*exchange, digit), [&](const std::vector<Unit>& units) {
            if (!putUploadProof(*exchange, folder, digit, token, units)) return false;
            for (const std::string& m : devices::stationMarks(kUploadsMark))
                if (const auto f = markFields(m, kUploadsMark, 4); f && (*f)[0] == token) return true;
            return devices::markStation(uploadsMark(folder, units));
        });
    } catch (const Abort&) {
        return notYet();
    }
}

// A name of a mark's list: one plain name of a folder.
bool listedName(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find_first_of("/:, ") == std::string::npos;
}

// One upload a mark names: its name in the exchange folder and its copy's
// in the work folder, the inode of the file put and of the one it replaces
// (0: none).
struct MarkedUpload {
    fs::path at, work;
    std::uint64_t put = 0, old = 0;
    bool placed() const { return isFile(at, put); }
    // The name as the export found it: the old upload, or none.
    bool untouched() const { return old == 0 ? !base::fileExists(at) : isFile(at, old); }
    bool waiting() const { return isFile(work, put) && untouched(); }
    // The old upload (or none) still in the work folder, to be put back.
    bool backable() const { return old == 0 ? !base::fileExists(work) : isFile(work, old); }
};

// The uploads a mark of this workstation names (`list`), their export's
// work folder `folder` proven by the mark and its record lost: all put in
// place when every one not yet in place still waits in the folder, else,
// when every one in place still has the file it replaced there (or had
// none), those put back; else those still waiting put in place. Only files
// of the marked inodes move: a file put at an upload's name since stays.
// False when a rename was refused (the folder then stays for a later try).
bool settleMarkedUploads(const fs::path& exchange, const fs::path& folder, const std::string& list) {
    std::vector<MarkedUpload> ups;
    for (const std::string& item : shell::partsOf(list, ',')) {
        const std::vector<std::string> f = shell::partsOf(item, ':');
        if (f.size() != 4 || !listedName(f[0]) || !listedName(f[1])) return true;  // no list of this program's
        ups.push_back({exchange / f[0], folder / f[1], inodeOf(f[2]), inodeOf(f[3])});
    }
    const bool forward = std::all_of(ups.begin(), ups.end(), [](const MarkedUpload& u) { return u.placed() || u.waiting(); });
    const bool back = !forward && std::all_of(ups.begin(), ups.end(), [](const MarkedUpload& u) {
        return u.placed() ? u.backable() : u.untouched();
    });
    bool ok = true;
    for (const MarkedUpload& u : ups) {
        if (back && u.placed())
            ok = (u.old == 0 ? moveProven(u.at, u.work, u.put) : exchangeProven(u.work, u.at, u.old)) && ok;
        else if (!back && u.waiting())
            ok = (u.old == 0 ? moveProven(u.work, u.at, u.put)
                             : exchangeProven(u.work, u.at, u.put) ||
                                   (errno != ESTALE && table::fileSystem().rename(u.work.string(), u.at.string()) &&
                                    isFile(u.at, u.put))) &&
                 ok;
    }
    table::fileSystem().syncFolder(exchange.string());
    return ok;
}

// The work folders of exports of this workstation, from this data folder,
// that no standing record stands for (a record lost, or an export ended
// whose mark stayed): each one its mark proves (its name's token, in the
// exchange folder of the marked inode, its inode as marked beneath the
// handle that empties it), held by no process, removed whatever its own
// record says, once the uploads its marks name are settled
// (settleMarkedUploads); a mark whose folder is gone, or is another one now,
// is forgotten (that folder left), with the marks of its uploads. A mark of
// another data folder, or of an exchange folder not reached now, waits; so
// do all while another step holds the merge's byte.
void sweepMarkedExports() {
    const std::vector<std::string> marks = devices::stationMarks(kExportMark);
    const std::vector<std::string> uploads = devices::stationMarks(kUploadsMark);
    if (marks.empty() && uploads.empty()) return;
    const std::string here = inodeText(dataFolder()) + " " + dataFolder().string();
    std::vector<std::string> recorded;
    for (const shell::IntentStanding& s : shell::intentsStanding(kExportProgram))
        recorded.push_back(shell::lineOf(s.lines, "gettone"));
    std::unique_ptr<base::PlaceRoot> root;
    std::optional<fs::path> exchange, server;
    try {
        root = holdServer();
        exchange = exchangeFolder();
        server = serverFolder();
    } catch (const Abort&) {
        return;  // the place refused
    }
    // Under the merge's byte, so no export (of another process of this
    // workstation too) is making its folder meanwhile.
    bool missing = false;
    const std::unique_ptr<table::File> lock = byteHeld || !server ? nullptr : takeMergeLock(*server, &missing);
    if (!byteHeld && !lock) return;
    const auto uploadsOf = [&](const std::string& token) {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const std::string& m : uploads)
            if (const auto f = markFields(m, kUploadsMark, 4); f && (*f)[0] == token) out.emplace_back(m, *f);
        return out;
    };
    for (const std::string& mark : marks) {
        // The token and the two inodes, then the data folder (its inode and path).
        const auto parts = markFields(mark, kExportMark, 3);
        if (!parts) {
            devices::unmarkStation(mark);
            continue;
        }
        const std::string& token = (*parts)[0];
        if ((*parts)[3] != here || std::find(recorded.begin(), recorded.end(), token) != recorded.end()) continue;
        if (!exchange || inodeText(*exchange) != (*parts)[2]) continue;
        const fs::path folder = *exchange / (std::string(kWork) + token);
        bool gone = !base::isFolder(folder) || inodeText(folder) != (*parts)[1];
        if (!gone)
            if (const std::unique_ptr<table::File> hold = table::holdWorkFolder(folder)) {
                bool settled = true;
                for (const auto& [m, f] : uploadsOf(token))
                    if (f[1] == (*parts)[1] && f[2] == (*parts)[2] && f[4] == here)
                        settled = settleMarkedUploads(*exchange, folder, f[3]) && settled;
                gone = settled && (base::removeOwnFolder(
                                       folder,
                                       [&](const base::OpenedFolder& seen) {
                                           return !seen.folderInside && std::to_string(seen.inode) == (*parts)[1];
                                       },
                                       table::kWorkRecord) ||
                                   errno == EPERM);
            }
        if (!gone) continue;
        for (const auto& [m, f] : uploadsOf(token)) devices::unmarkStation(m);
        devices::unmarkStation(mark);
    }
    // A mark of uploads whose folder's mark is gone (or was another
    // workstation's) proves nothing more.
    const std::vector<std::string> folders = devices::stationMarks(kExportMark);
    for (const std::string& m : uploads) {
        const auto f = markFields(m, kUploadsMark, 4);
        const bool marked = f && std::any_of(folders.begin(), folders.end(), [&](const std::string& fm) {
                                const auto p = markFields(fm, kExportMark, 3);
                                return p && (*p)[0] == (*f)[0];
                            });
        if (!marked && (!f || std::find(recorded.begin(), recorded.end(), (*f)[0]) == recorded.end()))
            devices::unmarkStation(m);
    }
}

// The exports cut short with their work folders left in the exchange folder
// (the folder's own record naming it an export's, of that series): each
// one's series and the time its folder's record was written. Until that
// terminal's next start or export settles them, its uploads may stand some
// new and some old, so no merge takes them in while one of them is older
// than that record (uploads all newer were all put in place by a later
// export of the terminal).
struct ExportLeft {
    int series;
    fs::file_time_type made;
};
std::vector<ExportLeft> exportsLeft(const fs::path& exchange) {
    std::vector<ExportLeft> out;
    for (const base::FolderEntry& e : base::listFolder(exchange)) {
        if (e.kind != base::FileKind::Folder || table::workFolderToken(e.path, kWork).empty()) continue;
        std::vector<std::string> own;
        if (table::workFolderOwner(e.path, kWork, &own) != table::WorkFolderOwner::Ours ||
            std::find(own.begin(), own.end(), kRecordedFolder) == own.end())
            continue;
        for (int d = 1; d <= 9; ++d)
            if (std::find(own.begin(), own.end(), "serie " + std::to_string(d)) != own.end())
                out.push_back({d, base::fileInfo(e.path / table::kWorkRecord).modified});
    }
    return out;
}

// What the merge tells of the terminals whose uploads it left to their
// export cut short ("" for none).
std::string waitingText(const std::string& waiting) {
    return waiting.empty() ? std::string()
                           : ";Esportazione interrotta dei terminali: " + waiting +
                                 ".;I loro archivi restano per la prossima sincronizzazione.";
}

// What the clerk is told of a step a change since its kill kept from its end.
// A table already in place that a change since kept there is named too, and
// so is one whose put-back was refused (the step is then taken up again at
// the next start).
std::string notConcluded(const StepTexts& t, const Settled& s) {
    const std::string kept = s.kept.empty() ? std::string()
                                            : "Restano gia' sostituiti, perche' modificati dopo l'interruzione: " +
                                                  base::utf8ToCp858(s.kept) + ".;";
    const std::string unrestored = s.unrestored.empty() ? std::string()
                                                        : "Restano gia' sostituiti, perche' non ripristinabili: " +
                                                              base::utf8ToCp858(s.unrestored) + ".;";
    return std::string(t.interrupted) + " non e' stata conclusa: l'archivio " + base::utf8ToCp858(s.changed) +
           " e' stato modificato dopo l'interruzione.;" + kept + unrestored +
           (s.unrestored.empty() ? std::string(t.again) : std::string("Sara' ripresa al prossimo avvio."));
}

// What the clerk is told of a step left for a later settling: a table open
// at a workstation, or a file refused its place; "" for anything else.
std::string leftForLater(const StepTexts& t, const Settled& s) {
    if (!s.held.empty())
        return std::string(t.interrupted) + " sara' conclusa quando nessuna postazione avra' aperto l'archivio " +
               base::utf8ToCp858(s.held) + ".";
    if (s.refused.empty()) return {};
    const std::string kept = s.kept.empty() ? std::string("Gli archivi sono rimasti come erano.;")
                                            : "Restano gia' sostituiti, perche' non ripristinabili: " +
                                                  base::utf8ToCp858(s.kept) + ".;";
    return std::string(t.interrupted) + " non e' stata conclusa: l'archivio " + base::utf8ToCp858(s.refused) +
           " non ha potuto essere sostituito.;" + kept + "Sara' ripresa al prossimo avvio.";
}

// The end of a step's own run once its record stands for its files: all in
// place and the record gone; else the record stays for the next start (an
// error, told why when a file was refused its place), or goes with the
// clerk told why (a change kept the files from their place).
void concluded(const StepTexts& t, shell::IntentRecord& record, const Settled& s, const fs::path& where) {
    if (!s.done && !s.refused.empty()) throw Abort{leftForLater(t, s)};
    if (!s.done && !s.unrestored.empty()) throw Abort{notConcluded(t, s)};
    if (!s.done) throw base::RuntimeError("File non sostituibile", where.string());
    record.end();
    if (!s.changed.empty()) throw Abort{notConcluded(t, s)};
}

// A step a kill left half-way, settled by `settle`; a record whose token
// names no work folder of the steps' is set aside.
bool recoverStep(const StepTexts& t, Settled (*settle)(const shell::IntentLines&), const shell::IntentLines& lines,
                 bool tell) {
    const std::string token = shell::lineOf(lines, "gettone");
    if (table::workFolderToken(std::string(kWork) + token, kWork) != token)
        return shell::setAside(std::string(t.title), token, tell);
    try {
        const Settled s = settle(lines);
        if (!s.changed.empty() && tell) ui::Msg(t.title, notConcluded(t, s), "K", "X");
        if (const std::string later = leftForLater(t, s); !later.empty() && tell) ui::Msg(t.title, later, "K", "X");
        return s.done;
    } catch (const base::RuntimeError&) {
        return false;
    }
}

// The lines of a step's record putting `files` files in place.
shell::IntentLineRules stepRules(std::size_t files, bool proven) {
    using namespace shell;
    IntentLineRules rules{codeLine("gettone", 16).needed(), codeLine("cartella", 20).needed(),
                          choiceLine("passo", {"sostituzione"})};
    for (std::size_t i = 0; i < files; ++i) {
        rules.push_back(codeLine(kArrivedLines[i], 20));
        rules.push_back(codeLine(kIndexLines[i], 20));
        if (proven) rules.push_back(codeLine(kProofLines[i], 64));
        if (proven) rules.push_back(codeLine(kCopyLines[i], 64));
        if (proven) rules.push_back(codeLine(kDataLines[i], 16));
        if (proven) rules.push_back(codeLine(kCopyDataLines[i], 16));
    }
    return rules;
}

// The articles a terminal keeps for itself only until the next import
// (category "EXP") deleted from the table `name` (of the data folder, or a
// path); false when it cannot be had alone.
bool dropKeptArticles(const std::string& name) {
    table::KeepArea keep;
    const table::OpenResult r = table::use(name, table::OpenMode::Exclusive, "SYNCEXP");
    if (r != table::OpenResult::Ok && r != table::OpenResult::IndexDamaged) return false;
    table::WorkArea& w = *table::current();
    for (std::uint32_t rec = 1, n = w.recCount(); rec <= n; ++rec) {
        w.goTo(rec);
        if (!w.deleted() && base::Trim(w.fieldGet("CATEGOR").text()) == "EXP") w.deleteRecord();
    }
    table::closeArea();
    return true;
}

} // namespace

bool sync_proc(std::string_view cProg) {
    // Import and synchronisation rewrite the documents: not at a read-only level.
    if ((cProg == "import" || cProg == "sincro") && !documents::mayChange()) {
        ui::Msg("Accesso Negato", kReadOnly, "K", "X");
        return true;
    }
    if (cProg == "import") sync_import();
    else if (cProg == "export") sync_export();
    else if (cProg == "sincro") sync_create();
    return true;
}

bool sync_export() {
    if (!frame(kExport)) return true;
    const int digit = seriesDigit();
    std::string reason;
    bool done = false;
    trapped(kExport, reason, [&] {
        if (!holdFolder()) return;
        reason = kNoFolder;
        const auto root = holdServer();
        const auto exchange = exchangeFolder();
        const auto server = serverFolder();
        if (!exchange || !server) throw Abort{};
        // No merge reads the uploads, and no other export writes them, while
        // this one runs.
        bool missing = false;
        const std::unique_ptr<table::File> lock = takeMergeLock(*server, &missing);
        if (!lock) throw Abort{missing ? "Archivio Q_TABE01 del server non accessibile." : std::string(kBusy)};
        struct Holding {
            Holding() { byteHeld = true; }
            ~Holding() { byteHeld = false; }
        } holding;
        // Under the locks: an export of this folder a kill left half-way is
        // finished (or its work taken away) first.
        reason = "Conclusione dell'esportazione interrotta non riuscita.";
        shell::recoverIntents(kExportProgram, {}, true);
        if (shell::intentLeft(kExportProgram)) throw Abort{std::string(kLeft)};
        reason = "Errore nell'esportazione dei files.; Contattare il programmatore.";
        const std::string stamp = documents::timeStamp();
        const fs::path here = dataFolder();
        // The three uploads in a work folder of this export's own in the
        // exchange folder, named by its record from the moment it is made,
        // then put in place all three or none.
        // What this workstation's exports left with their records lost goes
        // first; the new folder is marked as this workstation's before its
        // record names it.
        sweepMarkedExports();
        shell::IntentRecord record;
        Arrivals upload(record, kExportProgram, {{"serie", std::to_string(digit)}},
                        {kRecordedFolder, "serie " + std::to_string(digit)},
                        [](const fs::path& folder) { return devices::markStation(exportMark(folder)); });
        const std::vector<Placement> placed = exportPlacements(*exchange, digit);
        for (int i = 0; i < 3; ++i) upload.copy(fileIn(here, kInvoiceTables[i]), placed[i].target, "");
        recordWhole(record, upload, placed);
        concluded(kExport, record, settleExport(record.current()), *exchange);
        closeAllBut("Q_TABE01");
        shell::SaveIni("SYSTEM", kExportSince, stamp);
        done = true;
    });
    // The mark of this export's folder, once the folder is gone.
    try {
        sweepMarkedExports();
    } catch (const base::RuntimeError&) {
    }
    shell::closeEveryTable();
    if (done) ui::Msg(kExport.title, "Operazione eseguita con successo.;", "K", "I");
    return true;
}

bool sync_import() {
    if (!frame(kImport)) return true;
    bool copied = false, held = false;
    std::string reason;
    {
        Progress progress(kImport.title, "Avanzamento importazione");
        trapped(kImport, reason, [&] {
            if (!(held = holdFolder())) return;
            closeAllBut("USER");
            // Under the locks: an import a kill left half-way is finished (or
            // its work taken away) before anything is read.
            reason = "Conclusione dell'importazione interrotta non riuscita.";
            shell::recoverIntents(kImportProgram, {}, true);
            if (shell::intentLeft(kImportProgram)) throw Abort{std::string(kLeft)};
            closeAllBut("USER");  // what the recovery's steps after it opened
            reason = "Files sorgenti sincronizzati non trovati.";
            const auto root = holdServer();
            const auto server = serverFolder();
            if (!server) throw Abort{};
            const fs::path here = dataFolder();
            // The copies in a work folder of this import's own, named by its
            // record from the moment it is made; all six tables then put in
            // place or none.
            shell::IntentRecord record;
            Arrivals arrivals(record, kImportProgram);
            for (const char* name : kImportTables) {
                progress.stage("Copia " + std::string(name) + ext(), false);
                const fs::path from = fileIn(*server, name), target = fileIn(here, name);
                if (const base::FileInfo st = base::fileInfo(from); st.exists() && !st.regular())
                    throw Abort{"Il file " + base::utf8ToCp858(from.string()) + " del server;non e' un file ordinario " +
                                "(un collegamento, una pipe o un dispositivo).;Gli archivi in uso non sono stati sostituiti."};
                arrivals.copy(from, target, "S");
                // A table of the dictionary, as this terminal's is, or nothing is replaced.
                if (const std::string why = arrivalFault(arrivals.scratchOf(target), name); !why.empty())
                    throw Abort{"Il file " + base::utf8ToCp858(from.string()) + " del server;non e' un archivio " + name +
                                " valido: " + why + ".;Gli archivi in uso non sono stati sostituiti."};
            }
            // The imported articles take their place without those a
            // terminal keeps for itself only until the next import: a kill
            // after the tables took their places leaves none.
            if (!dropKeptArticles(arrivals.scratchOf(fileIn(here, "Q_ARTICO")).string()))
                throw base::RuntimeError("Apertura archivio fallita", "Q_ARTICO");
            // The invoices this terminal changed since its last export stay,
            // and so do its own due rows of accompanying invoices.
            sync::InvoiceFiles fromServer, merged;
            fs::path* slots[] = {&fromServer.headers, &fromServer.rows, &fromServer.dues};
            fs::path* outs[] = {&merged.headers, &merged.rows, &merged.dues};
            for (int i = 0; i < 3; ++i) {
                const fs::path target = fileIn(here, kInvoiceTables[i]);
                *slots[i] = arrivals.scratchOf(target);
                *outs[i] = arrivals.reserve(target, "M");
            }
            const sync::InvoiceFiles own = filesIn(here, kInvoiceTables);
            sync::mergeInvoices({{0, fromServer, {}}, {1, own, shell::ReadIni("SYSTEM", kExportSince)}}, merged,
                                own.dues);
            for (const fs::path* p : slots) arrivals.drop(*p);
            recordWhole(record, arrivals, importPlacements(here));
            concluded(kImport, record, settleImport(record.current()), here);
            closeAllBut("USER");
            copied = true;
        });
        closeAllBut("USER");
    }
    // The articles that a terminal keeps for itself only until the next
    // import, whether the copy succeeded or not (an imported table had them
    // dropped before it took its place).
    if (held) dropKeptArticles("Q_ARTICO");
    if (copied && rebuildOnDisk(kImport)) ui::Msg(kImport.title, "Operazione eseguita con successo.;", "K", "I");
    shell::closeEveryTable();
    return true;
}

bool sync_create() {
    if (!frame(kMerge)) return true;
    std::string reason;
    bool merged = false;
    // The terminals whose uploads wait for their export cut short to be settled.
    std::string waiting;
    // Held from before the merge reads anything until its rebuild ended.
    std::unique_ptr<table::File> lock;
    {
        Progress progress(kMerge.title, "Avanzamento sincronizzazione");
        trapped(kMerge, reason, [&] {
            if (!holdFolder()) return;
            reason = kNoFolder;
            const auto root = holdServer();
            const auto found = exchangeFolder();
            const auto server = serverFolder();
            if (!found || !server) throw Abort{};
            bool missing = false;
            if (!(lock = takeMergeLock(*server, &missing)))
                throw Abort{missing ? "Archivio Q_TABE01 del server non accessibile." : std::string(kBusy)};
            // Under the locks: a merge of this folder a kill left half-way
            // is finished (or its work taken away) before anything is read.
            reason = "Conclusione della sincronizzazione interrotta non riuscita.";
            shell::recoverIntents(kMergeProgram, {}, true);
            if (shell::intentLeft(kMergeProgram)) throw Abort{std::string(kLeft)};
            const fs::path exchange = *found;
            const fs::path here = dataFolder();
            auto upload = [&](int digit, int part) {
                return fileIn(exchange, "F" + std::to_string(digit) + kUploadParts[part]);
            };

            progress.stage("Elenco terminali");
            std::vector<int> series{0};
            // Each upload taken in, with its inodes, and the index files an
            // earlier version left beside them: what the end removes.
            std::string taken, indexes, proofs;
            // Whether an export of series `d` cut short may have left some of
            // its uploads new and some old.
            const std::vector<ExportLeft> cut = exportsLeft(exchange);
            const auto waits = [&](int d) {
                for (const ExportLeft& left : cut)
                    for (int i = 0; i < 3; ++i)
                        if (left.series == d && base::fileInfo(upload(d, i)).modified <= left.made) return true;
                return false;
            };
            for (int d = 1; d <= 9; ++d) {
                if (!base::isPlainFile(upload(d, 0))) continue;
                const std::optional<UploadProof> proof = uploadProofOf(exchange, d);
                // Of a set whole in number, the uploads its proof names.
                int proven = 0;
                const bool three = base::isPlainFile(upload(d, 1)) && base::isPlainFile(upload(d, 2));
                for (int i = 0; proof && three && i < 3; ++i)
                    proven += isFile(upload(d, i), proof->put[static_cast<std::size_t>(i)]);
                if (waits(d) || (proven > 0 && proven < 3)) {
                    waiting += (waiting.empty() ? "" : ", ") + std::to_string(d);
                    continue;
                }
                reason = "Upload terminale " + std::to_string(d) + " incompleto.";
                if (!base::isPlainFile(upload(d, 1)) || !base::isPlainFile(upload(d, 2))) throw Abort{};
                series.push_back(d);
                // The proof goes with the set it names whole (one naming none
                // stays: its set may yet come in place).
                if (proven == 3)
                    proofs += (proofs.empty() ? "" : ",") + std::to_string(d) + "-" + std::to_string(proof->inode);
                taken += (taken.empty() ? "" : ",") + std::to_string(d);
                indexes += (indexes.empty() ? "" : ",") + std::to_string(d);
                for (int i = 0; i < 3; ++i) {
                    taken += "-" + inodeText(upload(d, i));
                    const std::string index = inodeText(indexOf(upload(d, i)));
                    indexes += "-" + (index.empty() ? std::string("0") : index);
                }
            }
            if (series.size() < 2)
                throw Abort{"Nessun archivio esportato per la sincronizzazione." + waitingText(waiting)};

            // The server's own copies and the merged tables are this merge's
            // alone: in a work folder of its own beside the server's tables
            // (no fixed name in the exchange folder another merge could meet),
            // which the merge's record names from the moment it is made.
            progress.stage("Files DAL server");
            reason = "Files del server non trovati (Grave).; Contattare il programmatore.";
            shell::IntentRecord record;
            Arrivals arrivals(record, kMergeProgram);
            sync::InvoiceFiles own, work;
            fs::path* owns[] = {&own.headers, &own.rows, &own.dues};
            fs::path* outs[] = {&work.headers, &work.rows, &work.dues};
            for (int i = 0; i < 3; ++i) {
                const fs::path target = fileIn(here, kInvoiceTables[i]);
                arrivals.copy(target, target, "S");
                *owns[i] = arrivals.scratchOf(target);
            }

            reason = kConflict;
            progress.stage("Cancellazione Vecchi files");
            closeAllBut("USER");

            progress.stage("Creazione nuovi files");
            for (int i = 0; i < 3; ++i) *outs[i] = arrivals.reserve(fileIn(here, kInvoiceTables[i]), "M");
            progress.stage("Indicizzazione nuovi files");
            progress.stage("Caricamento tabella sincronizzazione");
            std::vector<sync::MergeSource> sources{{0, own, {}}};
            for (int d : series)
                if (d != 0) sources.push_back({d, {upload(d, 0), upload(d, 1), upload(d, 2)}, {}});
            sync::mergeInvoices(sources, work, own.dues, [&](int n, int total) {
                progress.stage("Creazione fattura " + base::StrZero(n, 6) + "/" + base::StrZero(total, 6), false);
            });

            progress.stage("Importazione sul server");
            for (const fs::path* p : owns) arrivals.drop(*p);
            recordWhole(record, arrivals, mergePlacements(here), {{"caricati", taken}, {"indici_caricati", indexes}, {"prove_caricati", proofs}});
            progress.stage("Cancellazione file temporanei");
            concluded(kMerge, record, settleMerge(record.current()), here);
            progress.stage("Indicizzazione Archivi");
            merged = true;
        });
        merged = merged && rebuildOnDisk(kMerge);
    }
    lock.reset();
    if (merged)
        ui::Msg(kMerge.title,
                "Operazione eseguita con successo.;Gli archivi aggiornati sono presenti nel server e;sono pronti "
                "per essere importati dai terminali." +
                    waitingText(waiting),
                "K", "I");
    shell::closeEveryTable();
    return true;
}

void registerSyncRecovery() {
    using namespace shell;
    IntentLineRules merge = stepRules(3, true);
    for (const char* uploads : {"caricati", "indici_caricati"})
        merge.push_back(listLine(uploads, ',',
                                 partsLine("terminale", '-',
                                           {numberLine("serie", 1, 9), codeLine("fatture", 20), codeLine("righe", 20),
                                            codeLine("scadenze", 20)})));
    merge.push_back(listLine("prove_caricati", ',',
                             partsLine("terminale", '-', {numberLine("serie", 1, 9), codeLine("prova", 20)})));
    IntentLineRules upload = stepRules(3, false);
    upload.push_back(numberLine("serie", 1, 9).needed());
    // The merge and the import before any table is opened at the start: the
    // tables they replace whole first. The export replaces no table of the
    // data folder.
    registerIntentRecovery(
        kMergeProgram, std::move(merge),
        [](const IntentLines& l, const std::string&, bool tell) { return recoverStep(kMerge, settleMerge, l, tell); },
        true);
    registerIntentRecovery(
        kImportProgram, stepRules(std::size(kImportTables), true),
        [](const IntentLines& l, const std::string&, bool tell) { return recoverStep(kImport, settleImport, l, tell); },
        true);
    registerIntentRecovery(kExportProgram, std::move(upload), [](const IntentLines& l, const std::string&, bool tell) {
        return recoverStep(kExport, settleExport, l, tell);
    });
    // After the records: the exports' work folders whose records were lost.
    registerRecoveryStep(RecoveryStage::AfterRecords, "sync_export.marks", [](bool) {
        try {
            sweepMarkedExports();
        } catch (const base::RuntimeError&) {
        }
        return true;
    });
}

} // namespace sales
