#include "platform/table/workspace.hpp"

#include "platform/base/folder_open.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/code_page.hpp"
#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/area_fields.hpp"
#include "platform/table/locks_kept.hpp"
#include "platform/table/work_folder.hpp"

namespace table {
namespace {

namespace fs = std::filesystem;

struct Areas {
    std::map<int, std::unique_ptr<WorkArea>> open;
    int current = 1;
    bool netErr = false;
    // Folders whose tables open read-only (absolute, normal form), and why.
    std::vector<std::pair<fs::path, std::string>> readOnly;
};

Areas& areas() {
    static Areas a;
    return a;
}

int lowestFree() {
    int n = 1;
    for (auto& [k, v] : areas().open) {
        if (k != n) break;
        ++n;
    }
    return n;
}

// ".cdx" beside a table whose extension is in lower case, else ".CDX".
std::string indexExtension(const std::string& table) {
    std::string ext = fs::path(table).extension().string();
    bool lower = !ext.empty() && std::all_of(ext.begin(), ext.end(), [](char c) { return !(c >= 'A' && c <= 'Z'); });
    return lower ? ".cdx" : ".CDX";
}

// The absolute, normal form of a path, for comparing folders: by its names
// alone, no link of the folder read.
fs::path normalFolder(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// Why the table at path is to be read only, empty when it may be written.
std::string readOnlyReason(const std::string& path) {
    return folderReadOnly(fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : std::string("."));
}

} // namespace

std::string folderReadOnly(const std::string& folder) {
    if (areas().readOnly.empty()) return {};
    const fs::path f = normalFolder(folder);
    for (const auto& [ro, why] : areas().readOnly) {
        auto rel = f.lexically_relative(ro);
        if (!rel.empty() && *rel.begin() != "..") return why;
    }
    return {};
}

void setReadOnlyFolder(const std::string& folder, std::string reason) {
    auto& list = areas().readOnly;
    fs::path f = normalFolder(folder);
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == f; }), list.end());
    if (!reason.empty()) list.emplace_back(f, std::move(reason));
}

std::string guardSharedFolder(const std::string& folder) {
    std::vector<std::string> caches = clientCaches(folder);
    if (caches.empty()) return {};
    std::string names;
    for (const auto& c : caches) names += (names.empty() ? "" : ", ") + c;
    std::string why = "La cartella dei dati e' su una condivisione di rete con la cache del client attiva:;" +
                      base::utf8ToCp858(normalFolder(folder).string()) +
                      ";gli archivi sono aperti in sola lettura.;Disattivare le opzioni " + names + ";e riavviare il programma.";
    setReadOnlyFolder(folder, why);
    return why;
}

namespace {

// resolveFile(), and whether something is at the name found (looked at once).
std::string resolveFile(std::string_view name, std::string_view ext, bool& found) {
    fs::path p{std::string(base::Trim(name))};
    if (!p.has_extension()) p += std::string(ext);
    found = true;
    if (base::fileExists(p)) return p.string();
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::string want = p.filename().string();
    for (const base::FolderEntry& e : base::listFolder(dir))
        if (base::iequals(e.name, want)) return (p.has_parent_path() ? dir / e.name : fs::path(e.name)).string();
    found = false;
    return p.string();
}

} // namespace

std::string resolveFile(std::string_view name, std::string_view ext) {
    bool found = false;
    return resolveFile(name, ext, found);
}

OpenResult use(std::string_view name, OpenMode mode, std::string_view alias) {
    installAreaFields();
    Areas& a = areas();
    a.netErr = false;
    std::string path = resolveFile(name, ".DBF");
    std::string als = base::Upper(base::Trim(alias.empty() ? fs::path(path).stem().string() : std::string(alias)));
    if (area(als)) throw base::RuntimeError("Alias gia' in uso", als);
    // The index beside the table, found in any letter case; a new one takes
    // the case of the table's extension.
    fs::path cdx = fs::path(path).replace_extension(indexExtension(path));
    bool indexFound = false;
    std::string cdxPath = resolveFile(cdx.string(), ".CDX", indexFound);
    if (!indexFound) cdxPath.clear();
    int n = lowestFree();
    OpenResult r;
    auto wa = WorkArea::open(path, cdxPath.empty() ? cdx.string() : cdxPath, mode, als, n, r, readOnlyReason(path));
    if (!wa) {
        a.netErr = r == OpenResult::Locked;
        return r;
    }
    a.open[n] = std::move(wa);
    a.current = n;
    return r;
}

bool netErr() {
    WorkArea* w = current();
    return areas().netErr || (w && w->netErr());
}

bool create(std::string_view name, const std::vector<FieldDef>& fields, Replace replace) {
    Layout layout(fields);
    // Header and record lengths are 16-bit fields of the header.
    if (layout.recordLength() > 0xFFFF || 32 + 32 * static_cast<long>(layout.fieldCount()) + 1 > 0xFFFF)
        throw base::RuntimeError("Struttura non valida", std::string(name));
    std::string path = resolveFile(name, ".DBF");
    // A folder whose tables are only read gets no new one either.
    if (std::string why = readOnlyReason(path); !why.empty()) throw base::RuntimeError("Errore di scrittura", why);
    // The new table is written beside under a name of its own and then takes
    // its name in one step: nobody opening the name meets a header half
    // written, and a file standing there (a table another workstation has
    // open) is never emptied where it stands.
    ScratchFile made = makeScratchBeside(path, ".$DB");
    if (!made.file) return false;
    const bool written = DbfFile::create(made.path, std::move(made.file), layout) != nullptr;
    const bool placed = written && (replace == Replace::Any ? fileSystem().rename(made.path, path)
                                                            : fileSystem().renameNew(made.path, path));
    if (!placed) {
        const int why = errno;
        removeFileIfInode(made.path, made.inode);
        errno = why;
        return false;
    }
    // The index of the table that had the name, or one left without its
    // table, is not the new table's.
    std::string cdx = resolveFile(fs::path(path).replace_extension(indexExtension(path)).string(), ".CDX");
    if (base::fileExists(cdx)) fileSystem().remove(cdx);
    return true;
}

WorkArea* area(std::string_view alias) {
    std::string want = base::Upper(base::Trim(alias));
    for (auto& [k, v] : areas().open)
        if (v->alias() == want) return v.get();
    return nullptr;
}

WorkArea* area(int n) {
    auto it = areas().open.find(n);
    return it == areas().open.end() ? nullptr : it->second.get();
}

WorkArea* current() { return area(areas().current); }
int currentArea() { return areas().current; }

bool select(std::string_view alias) {
    WorkArea* w = area(alias);
    if (!w) return false;
    areas().current = w->number();
    return true;
}

void select(int n) { areas().current = n > 0 ? n : lowestFree(); }

bool syncWritten() {
    std::vector<WorkArea*> open;
    for (auto& [n, w] : areas().open) open.push_back(w.get());
    return commitTogether(open);
}

void closeArea() {
    auto& open = areas().open;
    auto it = open.find(areas().current);
    if (it == open.end()) return;
    std::unique_ptr<WorkArea> w = std::move(it->second);
    open.erase(it);
    w->close();
}

bool indexDamage(const std::exception& e) {
    const auto* r = dynamic_cast<const base::RuntimeError*>(&e);
    return r && r->description() == "Indice danneggiato";
}

void closeAll() {
    auto& open = areas().open;
    areas().current = 1;
    // Every table is closed even when one fails to write; the first failure
    // is raised afterwards.
    std::exception_ptr first;
    while (!open.empty()) {
        std::unique_ptr<WorkArea> w = std::move(open.begin()->second);
        open.erase(open.begin());
        try {
            w->close();
        } catch (const base::RuntimeError&) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

namespace detail {
int swapCurrent(int n) {
    int old = areas().current;
    areas().current = n;
    return old;
}
} // namespace detail

// ---------------------------------------------------------------- locks kept

namespace {

// What the standing guards keep, as of each guard: the innermost one's
// holds, for each area, what it and every guard around it found (so an
// unlock asks one short list, with no guard standing none).
using Keep = std::vector<std::pair<const WorkArea*, inner::Kept>>;
std::vector<Keep>& keeps() {
    static std::vector<Keep> k;
    return k;
}

} // namespace

void readCurrentAgain() {
    for (auto& [n, w] : areas().open) w->readAgain();
}

LocksKept::LocksKept() {
    Keep keep = keeps().empty() ? Keep{} : keeps().back();
    for (auto& [n, w] : areas().open) {
        if (!w->fileLocked() && w->lockList().empty()) continue;
        auto it = std::find_if(keep.begin(), keep.end(), [&](const auto& k) { return k.first == w.get(); });
        if (it == keep.end()) it = keep.insert(keep.end(), {w.get(), inner::Kept{}});
        inner::Kept& kept = it->second;
        kept.file = kept.file || w->fileLocked();
        kept.records.insert(kept.records.end(), w->lockList().begin(), w->lockList().end());
        std::sort(kept.records.begin(), kept.records.end());
        kept.records.erase(std::unique(kept.records.begin(), kept.records.end()), kept.records.end());
    }
    keeps().push_back(std::move(keep));
}

LocksKept::~LocksKept() { keeps().pop_back(); }

namespace inner {

const Kept& keptOf(const WorkArea& w) {
    static const Kept none;
    if (keeps().empty()) return none;
    for (const auto& [area, kept] : keeps().back())
        if (area == &w) return kept;
    return none;
}

} // namespace inner

} // namespace table
