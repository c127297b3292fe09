/*
 * Makes and removes temporary folders and files so that a later run can still prove they are its
 * own. A work folder's name carries a token, and a record inside repeats that token with the
 * folder's inode; a lock on the mark file tells that somebody is using it. Creation goes from
 * unique name to lock to record, and the sweep goes the other way: it reads the record, takes the
 * lock, then removes. Single files are matched by inode rather than by name, and are moved aside
 * before they are deleted. Many failures are told through errno, so cleanup steps must not disturb
 * it.
 */
#include "platform/table/work_folder.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <random>
#include <system_error>

#include "platform/base/folder_open.hpp"
#include "platform/base/whole_file.hpp"

namespace table {
namespace {

namespace fs = std::filesystem;

// The side name of a record being written by an earlier version.
constexpr const char* kRecordNext = ".in-corso.nuovo";
// The token follows directly, so the space at the end belongs to the format. Records already on
// disk are compared with this text: once it changes, their folders count as foreign and are no
// longer swept.
constexpr std::string_view kIdentity = "quivo-cartella-di-lavoro ";
// Shared by folder names and scratch names. In a folder name it is ten drawn digits plus the six
// characters that replace XXXXXX.
constexpr std::size_t kTokenLength = 16;
constexpr char kHex[] = "0123456789abcdef";

// n random hex digits.
std::string randomHex(std::random_device& random, std::size_t n) {
    std::string digits;
    for (std::size_t i = 0; i < n; ++i) digits += kHex[random() % 16];
    return digits;
}
// A record is a few lines; a longer one is not ours.
constexpr std::uintmax_t kRecordBound = 1u << 20;

// The inode ties the record to one folder: a record copied into another folder of the same name no
// longer matches. With inode 42 the line ends in the token, a space and 42. Empty means that
// nothing can be proven.
std::string identityOf(const fs::path& folder, const std::string& token) {
    const base::FileInfo st = base::fileInfo(folder);
    if (token.empty() || !st.folder()) return {};
    return std::string(kIdentity) + token + " " + std::to_string(st.inode);
}

// A record's file, whole or being written, or the mark.
bool isOwnFile(const fs::path& p) {
    // These names alone do not make a folder foreign when it has no record, because a creation
    // stopped early can leave them.
    const std::string name = p.filename().string();
    return name == kWorkRecord || name == kRecordNext || name == kWorkMark || base::isSideFileOf(name, kWorkRecord);
}

// The record's text: "" when there is none, nullopt when what is there is no
// record of this program (a link, a folder, too long, unreadable).
std::optional<std::string> recordText(const fs::path& folder) {
    const fs::path record = folder / kWorkRecord;
    const base::FileInfo st = base::fileInfo(record);
    if (st.kind == base::FileKind::Missing) return std::string();
    if (!st.regular()) return std::nullopt;
    return base::readWholeFile(record, kRecordBound);
}

} // namespace

// Empty means the name is not a work folder's. The length must match exactly: a prefix of 5
// characters needs a name of 21. Letters beyond hex digits pass, since the last six characters are
// chosen by the file system and not by randomHex.
std::string workFolderToken(const fs::path& folder, std::string_view prefix) {
    const std::string name = folder.filename().string();
    if (name.size() != prefix.size() + kTokenLength || name.compare(0, prefix.size(), prefix) != 0) return {};
    const std::string token = name.substr(prefix.size());
    for (char c : token)
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    return token;
}

// The identity must be the first line, as workFolderOwner compares from the start of the text. The
// caller's lines are split again at newlines, so one that holds a newline comes back as two.
bool writeWorkRecord(const fs::path& folder, std::string_view prefix, const std::vector<std::string>& lines) {
    const std::string identity = identityOf(folder, workFolderToken(folder, prefix));
    if (identity.empty()) return false;
    std::string text = identity + "\n";
    for (const std::string& line : lines) text += line + "\n";
    // The side file is a new name (a link there is never followed) and the
    // rename replaces a link at the record's name instead of writing through it.
    return base::writeWholeFile(folder / kWorkRecord, text, base::WholeFileOptions{0600, {}}).inPlace();
}

std::optional<fs::path> makeWorkFolder(const fs::path& parent, std::string_view prefix, const std::vector<std::string>& lines,
                                       std::unique_ptr<File>* hold, const std::function<bool(const fs::path&)>& made) {
    // Ten random digits of our own, the last six the file system's unique ones.
    std::random_device random;
    const std::string pattern = (parent / std::string(prefix)).string() + randomHex(random, kTokenLength - 6) + "XXXXXX";
    const std::string folder = fileSystem().makeUniqueFolder(pattern);
    if (folder.empty()) return std::nullopt;
    // The caller is asked before the mark or the record is put in, so a refusal has only the
    // folder itself to take back.
    if (made && !made(folder)) {
        base::removeFolder(folder);
        return std::nullopt;
    }
    // The lock comes before the record: when a hold is asked for, a folder that carries its record
    // is already held, and a sweep that finds it cannot get the lock. Without one, only the record
    // is written.
    if ((!hold || (*hold = holdWorkFolder(folder))) && writeWorkRecord(folder, prefix, lines)) return fs::path(folder);
    // The files go while the lock is still held; it is let go only afterwards.
    removeWorkFiles(folder);
    if (hold) hold->reset();
    return std::nullopt;
}

// Ours needs a record that matches both token and inode. Empty means no record text and no names
// but our own, as when a creation stopped before its record. Everything else is Foreign. The lines
// are added to what the vector already holds, and only for Ours.
WorkFolderOwner workFolderOwner(const fs::path& folder, std::string_view prefix, std::vector<std::string>* lines) {
    const std::string token = workFolderToken(folder, prefix);
    if (token.empty() || !base::isFolder(folder)) return WorkFolderOwner::Foreign;
    const std::optional<std::string> text = recordText(folder);
    if (!text) return WorkFolderOwner::Foreign;
    const std::string identity = identityOf(folder, token);
    if (!text->empty()) {
        // The newline is compared too, so that inode 12 does not match a record made for inode
        // 123.
        if (text->compare(0, identity.size() + 1, identity + "\n") != 0) return WorkFolderOwner::Foreign;
        if (lines) {
            std::size_t at = identity.size() + 1;
            while (at < text->size()) {
                const std::size_t end = text->find('\n', at);
                lines->push_back(text->substr(at, end == std::string::npos ? std::string::npos : end - at));
                at = end == std::string::npos ? text->size() : end + 1;
            }
        }
        return WorkFolderOwner::Ours;
    }
    for (const base::FolderEntry& e : base::listFolder(folder))
        if (!isOwnFile(e.path)) return WorkFolderOwner::Foreign;
    return WorkFolderOwner::Empty;
}

// The proof is made on what the opened folder shows (its names, its record, its inode), not on an
// earlier answer of workFolderOwner, which may be out of date by now.
bool removeProvenWorkFolder(const fs::path& folder, std::string_view prefix) {
    const std::string token = workFolderToken(folder, prefix);
    if (token.empty()) return errno = EPERM, false;
    return base::removeOwnFolder(folder, [&](const base::OpenedFolder& seen) {
        if (seen.folderInside) return false;
        // With no record the names decide, as for Empty in workFolderOwner. A folder with nothing
        // in it passes.
        if (std::find(seen.names.begin(), seen.names.end(), kWorkRecord) == seen.names.end())
            return std::all_of(seen.names.begin(), seen.names.end(), [](const std::string& n) { return isOwnFile(n); });
        const std::optional<std::string> text = seen.read(kWorkRecord, kRecordBound);
        const std::string identity = std::string(kIdentity) + token + " " + std::to_string(seen.inode) + "\n";
        return text && text->compare(0, identity.size(), identity) == 0;
    }, kWorkRecord);
}

// Returns the reasons for refusal; an empty list means the folder is gone. Everything is looked at
// before the first deletion, so one subfolder leaves all the files in place.
std::vector<std::string> removeWorkFiles(const fs::path& folder) {
    std::vector<std::string> refused;
    std::vector<fs::path> files;
    for (const base::FolderEntry& e : base::listFolder(folder)) {
        // The record is deleted last: if the work stops between two files, what is left can still
        // be proven ours and swept later.
        if (e.name == kWorkRecord) continue;
        if (e.kind == base::FileKind::Folder)
            refused.push_back("Cartella sconosciuta in una cartella di lavoro, lasciata com'e': " + e.path.string());
        else files.push_back(e.path);
    }
    if (!refused.empty()) return refused;
    for (const fs::path& p : files) fileSystem().remove(p.string());
    fileSystem().remove((folder / kWorkRecord).string());
    if (!base::removeFolder(folder)) refused.push_back("Cartella di lavoro non eliminabile: " + folder.string());
    return refused;
}

// The name depends only on path and inode, so a later call finds what a stopped removal left. The
// inode is written as 16 hex digits: for a.dbf and inode 255 the name is .a.dbf.rimosso- followed
// by fourteen zeros and ff. It stays in the same folder, so the rename does not cross file
// systems.
fs::path removedName(const fs::path& path, std::uint64_t inode) {
    std::string name = "." + path.filename().string() + ".rimosso-";
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(inode >> shift) & 15];
    return path.parent_path() / name;
}

// On false, errno is ENOENT when nothing has the name and ESTALE when something other than the
// proven file has it; otherwise it is left by the call that failed. Inode 0 stands for unknown and
// matches nothing.
bool removeFileIfInode(const fs::path& path, std::uint64_t inode) {
    const fs::path aside = removedName(path, inode);
    // A removal stopped between its two steps left the proven file aside.
    bool gone = false;
    if (const base::FileInfo left = base::nameInfo(aside); inode != 0 && left.regular() && left.inode == inode) {
        if (!fileSystem().remove(aside.string())) return false;
        gone = true;
    }
    const base::FileInfo at = base::nameInfo(path);
    if (!at.exists()) return gone || (errno = ENOENT, false);
    if (!at.regular() || at.inode != inode || inode == 0) return errno = ESTALE, false;
    // Moved aside first, never over a file that has the name: what moved is
    // then the file looked at, whatever was swapped in at the name meanwhile.
    if (!fileSystem().renameNew(path.string(), aside.string())) return false;
    const base::FileInfo st = base::nameInfo(aside);
    if (st.regular() && st.inode == inode) return fileSystem().remove(aside.string());
    // Not the proven file: its name back, never over a file put there since.
    if (fileSystem().link(aside.string(), path.string())) fileSystem().remove(aside.string());
    return errno = ESTALE, false;
}

namespace {
bool isFileOf(const fs::path& p, std::uint64_t inode) {
    const base::FileInfo st = base::nameInfo(p);
    return inode != 0 && st.regular() && st.inode == inode;
}
} // namespace

// Like removeFileIfInode, but the file is kept in the other folder instead of deleted. Without a
// folder or a known inode it falls back to that function.
bool takeAwayInto(const fs::path& path, std::uint64_t inode, const fs::path& into) {
    if (into.empty() || inode == 0) return removeFileIfInode(path, inode);
    const auto moved = [&](const fs::path& from) {
        // A taken name only leads to the next number: if .via-0-a.dbf exists, .via-1-a.dbf is
        // tried. Another error ends the attempt.
        for (int n = 0; n < 10; ++n) {
            const fs::path to = into / (".via-" + std::to_string(n) + "-" + from.filename().string());
            if (base::nameInfo(to).exists()) continue;
            if (fileSystem().renameNew(from.string(), to.string())) {
                if (isFileOf(to, inode)) return true;
                // The wrong file was moved: it gets its name back, or, if that is taken by now, a
                // name aside made from its own inode.
                if (!fileSystem().renameNew(to.string(), from.string()))
                    fileSystem().renameNew(to.string(), removedName(from, base::nameInfo(to).inode).string());
                return errno = ESTALE, false;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    };
    const fs::path side = removedName(path, inode);
    bool gone = false;
    if (isFileOf(side, inode)) {
        if (!moved(side)) return removeFileIfInode(path, inode);
        gone = true;
    }
    if (!isFileOf(path, inode)) return gone || (errno = base::nameInfo(path).exists() ? ESTALE : ENOENT, false);
    if (moved(path)) return true;
    // A rename cannot cross file systems, so there the file is deleted instead. After other errors
    // it is not.
    return errno == EXDEV ? removeFileIfInode(path, inode) : false;
}

namespace {
// The name of a scratch file beside `file` before its token.
std::string scratchStem(const fs::path& file) { return fs::path(file).replace_extension().filename().string() + "."; }
} // namespace

// For dati.dbf and the extension .tmp a name has 5 + 16 + 4 = 25 characters. The length is checked
// first, so stem, token and extension cannot overlap. Only lower-case hex digits pass, as
// randomHex draws them.
bool isScratchName(std::string_view name, const fs::path& file, std::string_view extension) {
    const std::string stem = scratchStem(file);
    if (name.size() != stem.size() + kTokenLength + extension.size() || !name.starts_with(stem) || !name.ends_with(extension)) return false;
    const std::string_view token = name.substr(stem.size(), kTokenLength);
    return std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Only a name already taken leads to another draw, up to eight. On failure the file is null, errno
// is set, and the path still holds the last name tried.
ScratchFile makeScratchBeside(const fs::path& file, std::string_view extension) {
    std::random_device random;
    const std::string stem = scratchStem(file);
    ScratchFile made;
    for (int draws = 0; draws < 8; ++draws) {
        made.path = (file.parent_path() / (stem + randomHex(random, kTokenLength) + std::string(extension))).string();
        made.file = fileSystem().openNew(made.path);
        if (!made.file && errno != EEXIST) break;
        if (!made.file) continue;
        // The inode of the file made, while the name is still that file (a
        // file put at the name at once stays where it is, another drawn).
        const base::FileInfo st = base::nameInfo(made.path);
        if (st.regular() && made.file->namedBy(made.path)) {
            made.inode = st.inode;
            return made;
        }
        made.file.reset();
    }
    made.file.reset();
    // Draws can also run out because the new file lost its name each time, with no call failing;
    // the caller still needs a reason.
    if (errno == 0) errno = EEXIST;
    return made;
}

// The file loses its name while open, so its data lasts only until the handle is closed and a
// crash leaves nothing to sweep.
std::unique_ptr<File> openUnnamedScratch(std::string_view name) {
    std::string where = "/tmp";
    if (const auto own = base::privateFolder()) where = own->string();
    else if (const char* scratch = std::getenv("TMPDIR"); scratch && scratch[0] == '/') where = scratch;
    const std::string folder = fileSystem().makeUniqueFolder(where + "/" + std::string(name) + "-XXXXXX");
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + std::string(name);
    auto file = fileSystem().openNew(path);
    // The cleanup below may change errno, and the caller needs the reason openNew gave.
    const int why = errno;
    if (file) fileSystem().remove(path);
    base::removeFolder(folder);
    errno = why;
    return file;
}

std::string inodeText(const fs::path& path) {
    const base::FileInfo st = base::fileInfo(path);
    return st.regular() || st.folder() ? std::to_string(st.inode) : std::string();
}

std::optional<fs::path> recordedWorkFolder(const fs::path& parent, std::string_view prefix, const std::string& token,
                                           const std::string& inode) {
    const fs::path folder = parent / (std::string(prefix) + token);
    // Taking the token back out of the path refuses one with a slash or a wrong length: with ../x
    // the last part is just x. An empty inode is refused because inodeText gives the same for a
    // missing folder.
    if (token.empty() || inode.empty() || workFolderToken(folder, prefix) != token) return std::nullopt;
    if (!base::isFolder(folder) || inodeText(folder) != inode) return std::nullopt;
    if (workFolderOwner(folder, prefix) == WorkFolderOwner::Foreign) return std::nullopt;
    return folder;
}

// A recorded folder is used again only if its lock can be had; otherwise a new one is made, with
// no lines in its record. An empty path means that neither worked.
fs::path recoveryWorkFolder(const fs::path& parent, std::string_view prefix, const std::string& token,
                            const std::string& inode, std::unique_ptr<File>& hold) {
    if (const std::optional<fs::path> recorded = recordedWorkFolder(parent, prefix, token, inode))
        if ((hold = holdWorkFolder(*recorded))) return *recorded;
    const std::optional<fs::path> made = makeWorkFolder(parent, prefix, {}, &hold);
    return made ? *made : fs::path();
}

void sweepWorkFolders(const fs::path& parent, std::string_view prefix, const std::vector<std::string>& recorded) {
    for (const base::FolderEntry& e : base::listFolder(parent)) {
        const std::string token = e.kind == base::FileKind::Folder ? workFolderToken(e.path, prefix) : std::string();
        if (token.empty() || std::find(recorded.begin(), recorded.end(), token) != recorded.end()) continue;
        if (workFolderOwner(e.path, prefix) == WorkFolderOwner::Foreign) continue;
        // A folder whose lock cannot be had is left for its user. The lock is kept until the
        // removal is done.
        if (const std::unique_ptr<File> hold = holdWorkFolder(e.path)) removeProvenWorkFolder(e.path, prefix);
    }
}

// The lock goes with the returned file, so the caller keeps it for as long as the folder is in
// use.
std::unique_ptr<File> holdWorkFolder(const fs::path& folder) {
    std::unique_ptr<File> mark = fileSystem().open((folder / kWorkMark).string(), true);
    if (!mark || !mark->lock(0, 1, LockKind::Exclusive, false)) return nullptr;
    return mark;
}

bool workFolderHeld(const fs::path& folder) {
    if (!base::isPlainFile(folder / kWorkMark)) return false;
    const std::unique_ptr<File> mark = fileSystem().open((folder / kWorkMark).string(), false);
    if (!mark) return false;
    // Held is found out by trying: a lock that is granted is given back at once, so the answer
    // holds only for that moment.
    if (!mark->lock(0, 1, LockKind::Exclusive, false)) return true;
    mark->unlock(0, 1);
    return false;
}

void syncFolder(const fs::path& folder) { base::syncFolder(folder); }

// Contents are synced before the folder that names them, so that a crash does not leave a lasting
// name on unwritten data. The first failure ends it.
bool syncPlacedFiles(const std::vector<std::string>& files, const fs::path& folder) {
    for (const std::string& f : files) {
        const std::unique_ptr<File> file = fileSystem().open(f, false);
        if (!file || !file->sync()) return false;
    }
    return fileSystem().syncFolder(folder.string());
}

} // namespace table
