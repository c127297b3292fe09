#pragma once
// The one way to reach a file of the data folder. Every user of the program
// can write every file of the shared folder, so nothing beneath it is trusted:
// a name there is opened relative to a handle of the folder itself, no link
// on the way is followed (neither the last name nor a folder between), and
// what was opened is looked at before a byte is read or written: a plain file
// where a file is meant (never a pipe, a device or a socket), a folder where a
// folder is meant, and a file with a second name elsewhere is never written.
// The folder's own path, as the user or the installation names it, may itself
// be a link or a mount: it is opened as given.
//
// A path lies in the data folder when it is relative (the data folder is the
// process's current folder) or, made absolute, begins with the data folder's
// path. While no other data folder is set, a relative path is resolved from
// the current folder as it stands (one call, no look at the folder first). Any other path (an export file the user chose, a printer's device) is
// opened as given, its last name never followed when written and never read
// unless it holds a plain file.
//
// Every call returns as the POSIX one would, errno telling why it refused:
// ELOOP a link on the way, EXDEV a name that climbs out of the folder,
// EINVAL not a plain file (or not a folder), EMLINK a second name, when the
// file is to be written. refusalText() says it in words for the clerk.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A place outside the data folder that the workstation names (the backup
// folder, the sync server's folder, a picture's folder: devices/places.hpp).
// While a PlaceRoot of it lives, a path beneath its folder is reached as a
// path of the data folder is: relative to a handle of the folder (opened as
// the workstation's settings give it, its own last name not followed: a
// place swapped for a link is reached by nothing, errno ELOOP; taken once),
// no link followed on the way or at the last name, only as the kind meant; listFolder and fileInfo
// look at links there as links. Roots nest: the longest one holding a path
// is the one used.
class PlaceRoot {
public:
    explicit PlaceRoot(const std::filesystem::path& folder);
    ~PlaceRoot();
    PlaceRoot(const PlaceRoot&) = delete;
    PlaceRoot& operator=(const PlaceRoot&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};
// Whether `path` lies beneath a place root that lives now.
bool inPlace(const std::filesystem::path& path);

// Empties and removes the folder `path` found there (not a link to one),
// beneath a descriptor of it opened O_NOFOLLOW | O_DIRECTORY, only when it
// belongs to this process's user: every name in it that is no folder is
// removed (a link as a name), then the folder. A folder inside leaves it
// standing. False, errno telling why, when something stayed.
bool removeOwnFolder(const std::filesystem::path& path);
// What a sweep sees of a folder it opened that way, before anything goes.
struct OpenedFolder {
    std::uint64_t inode = 0;
    std::vector<std::string> names;  // the names in it that are no folder
    bool folderInside = false;
    // The bytes of the plain file `name` in it (no link followed), read
    // beneath the folder's descriptor; nullopt when it is anything else, or
    // longer than `bound`.
    std::function<std::optional<std::string>(const std::string& name, std::size_t bound)> read;
    // Gives the plain file `name` in it (no link followed) the name `to` (a
    // path reached as every other is), renamed beneath the folder's
    // descriptor in one step, and only while `name` is still the file looked
    // at: one swapped in meanwhile is put back and the move refused. False,
    // errno telling why (EINVAL: not a plain file).
    std::function<bool(const std::string& name, const std::filesystem::path& to)> moveOut;
};
// removeOwnFolder, only when `ours` accepts the folder as it was opened:
// what is looked at and what is removed are one folder, whatever is renamed
// meanwhile. False with errno EPERM when `ours` refuses it. The name `last`
// (the record that proves the folder) is removed after every other, so a
// removal cut short leaves it beside what it has yet to remove.
bool removeOwnFolder(const std::filesystem::path& path, const std::function<bool(const OpenedFolder&)>& ours,
                     const std::string& last = {});

// Whether `path` lies in the data folder (see above).
bool inDataFolder(const std::filesystem::path& path);

// Opens a file with the POSIX open's flags (O_RDONLY, O_WRONLY, O_RDWR,
// O_CREAT, O_EXCL, O_TRUNC, O_APPEND; O_DIRECTORY for a folder) and `mode`
// for a new file. The descriptor is closed on exec and blocks as usual once
// open; O_TRUNC cuts only a file known to be the one meant. -1 on refusal.
int openFile(const std::filesystem::path& path, int flags, unsigned mode = 0666);
// Opens a folder to be read or synced (O_RDONLY | O_DIRECTORY).
int openFolder(const std::filesystem::path& path);

// What stands at a name, its last name never followed in the data folder
// (outside it, a link is looked through, as openFile reads through it).
enum class FileKind { Missing, Regular, Folder, Link, Other, Unreadable };
struct FileInfo {
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0;
    std::uint64_t links = 0;
    std::uint64_t inode = 0;
    std::filesystem::file_time_type modified{};
    bool exists() const { return kind != FileKind::Missing && kind != FileKind::Unreadable; }
    bool regular() const { return kind == FileKind::Regular; }
    bool folder() const { return kind == FileKind::Folder; }
};
FileInfo fileInfo(const std::filesystem::path& path);
// What stands at the name itself, its last name never followed, outside the
// data folder too.
FileInfo nameInfo(const std::filesystem::path& path);
// Shorthands: a plain file (not a link to one), a folder (not a link to one),
// anything at all (a link too).
bool isPlainFile(const std::filesystem::path& path);
bool isFolder(const std::filesystem::path& path);
bool fileExists(const std::filesystem::path& path);

// The names in a folder (not "." nor ".."), each with what it is (its last
// name not followed), in no particular order; empty when it cannot be read.
struct FolderEntry {
    std::string name;
    FileKind kind = FileKind::Other;
    std::filesystem::path path;  // the folder's path joined with the name
};
std::vector<FolderEntry> listFolder(const std::filesystem::path& folder);

// Removes a file (a link itself, never what it names); false when it could
// not be removed. removeFolder removes an empty folder.
bool removeFile(const std::filesystem::path& path);
bool removeFolder(const std::filesystem::path& path);
// Removes a folder and everything in it, following no link (a link inside is
// removed as a name); false when something stayed.
bool removeTree(const std::filesystem::path& path);
// Gives `from` the name `to` in one step, replacing what had it.
bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to` in one step only while no file has that name;
// false, errno EEXIST, when one has (it stays as it is). Where the file
// system cannot refuse the name in the rename itself, it is looked at first.
bool renameNew(const std::filesystem::path& from, const std::filesystem::path& to);
// Swaps the names of a and b in one step; false, errno ENOTSUP, where the
// file system cannot (ENOENT when one of them is missing).
bool exchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b);
// Gives the file at `from` (not followed) a second name `to`.
bool linkFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes one folder (its parent must exist): true when it is there after,
// made now or already a folder (not a link to one).
bool makeFolder(const std::filesystem::path& path, unsigned mode = 0777);
// Makes a folder and the folders above it that are missing.
bool makeFolders(const std::filesystem::path& path, unsigned mode = 0777);
// Makes a new folder, only its owner's, named `pattern` with its last six
// characters ("XXXXXX") replaced so that no other file has the name; its
// path, or "" when it cannot be made.
std::string makeUniqueFolder(const std::string& pattern);
// Sets the time a file was last changed.
bool setFileTime(const std::filesystem::path& path, std::filesystem::file_time_type when);
// Pushes the names of a folder to the storage.
bool syncFolder(const std::filesystem::path& folder);
// The bytes this process may still write on the storage holding `folder`;
// nullopt when it cannot be told.
std::optional<std::uint64_t> freeSpace(const std::filesystem::path& folder);
// Whether this process may create and change files in `folder` (its
// permissions and its file system's: a folder on a read-only mount is not).
bool folderWritable(const std::filesystem::path& folder);

// The whole content of a plain file, read within `bound` bytes: nullopt when
// it cannot be opened, is not a plain file (a pipe, a device, a link in the
// folder) or holds more than the bound. Nothing is waited on.
inline constexpr std::size_t kWholeFileBound = std::size_t{256} << 20;
std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t bound = kWholeFileBound);

// Whether `name` is one plain file name: not empty, no folder separator
// ("/" or "\"), no drive letter, not "." or "..", no control byte. A name
// read from a file of the folder is checked with it before it is used.
bool plainName(std::string_view name);

// Opens a printer's port, once: `path` absolute and written plainly (no "."
// or ".." step, no empty one), no link followed on the way nor at its last
// name, nothing created, and what was opened a character device or a queue
// (a FIFO). Written (PortUse::Write), a queue must have a reader, and the
// descriptor then blocks; looked at (PortUse::Look), a device is opened for
// writing too, a queue only looked at (an open and close would end what
// its reader reads). -1 on refusal: ELOOP a link, EINVAL neither a device
// nor a queue (a plain file, a folder), ENXIO a queue nobody reads, ENOENT
// missing. A serial port (PortUse::Serial) is a character device only,
// opened to be read and written and left non-blocking.
enum class PortUse { Write, Look, Serial };
int openPort(const std::filesystem::path& path, PortUse use = PortUse::Write);

// Writes every byte of `bytes` to the descriptor, again after an interrupt
// or a short write; false, errno telling why, when the descriptor refuses.
bool writeAll(int fd, std::string_view bytes);

// The folder of the copies this workstation hands to outside programs (a
// mail's attachment, a file a viewer shows): "quivo" under the user's
// runtime folder ($XDG_RUNTIME_DIR), else under the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache). Made when missing; taken only when it is
// a folder (not a link), owned by this user and open to nobody else (0700).
// nullopt, errno telling why, when neither can be had.
std::optional<std::filesystem::path> privateFolder();
// Writes `bytes` as the file `name` (a plain name) of the private folder,
// replacing an older copy of that name; its path, or nullopt.
std::optional<std::filesystem::path> privateCopy(std::string_view name, std::string_view bytes);
// What an outside program is handed for `file`: its bytes read once (opened
// as readFile opens, within its bound) and streamed into the private folder
// under the file's own name, so that no name another user can change is
// opened again by the program. nullopt when the file cannot be read or the
// copy made.
std::optional<std::filesystem::path> handedCopy(const std::filesystem::path& file);
// Takes away a copy this process made (privateCopy, handedCopy), if it is
// still the file this process wrote: now (the program it was handed to is
// done with it), or when this program ends (one that may still read it).
enum class CopyGoes { Now, AtEnd };
void removeHandedCopy(const std::filesystem::path& copy, CopyGoes when);

// The file of the running program, as the system knows it (the link a
// program was started through resolved); empty when it cannot be told.
std::filesystem::path programFile();

// The clerk's words for a refusal of the calls above (errno).
std::string refusalText(int error);

// The data folder's handle was opened again (tests: a folder made anew at
// the same path). Called by setDataFolder.
void forgetFolderHandle();

} // namespace base
