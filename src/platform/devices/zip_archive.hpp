#pragma once
// Zip archives of files, written and read in-process with libzip: the backup
// of a data folder and its restore. Reading is for archives from anywhere, so
// every entry is checked before anything is written: only plain files and
// folders whose names stay inside the destination are extracted, none beyond
// the size it declares. The caller can look at the first bytes of every
// entry (readZipHeads) before it extracts any. The files extracted are
// written through the table engine's file system (table::fileSystem()).
//
// Error texts are Italian, for the user; file names in them are UTF-8 as the
// file system gives them (callers convert for the screen).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;  // libzip's archive (zip_t)

namespace devices {

// An archive held in memory and changed with libzip's own calls: read from
// `bytes`, which stay the caller's (kept alive while this lives, never handed
// to libzip to own, free or write into), and at close() written whole into a
// string of ours; nothing is opened by a name.
class ZipInMemory {
public:
    explicit ZipInMemory(std::string_view bytes);
    ~ZipInMemory();
    ZipInMemory(const ZipInMemory&) = delete;
    ZipInMemory& operator=(const ZipInMemory&) = delete;
    // The archive; nullptr when the bytes are no zip archive.
    zip* archive() const;
    // The archive with its changes, written anew; nullopt when libzip could
    // not write it. The archive is gone after.
    std::optional<std::string> close();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// One file to put in an archive: the name it gets there ("/" separates
// folders) and the file it is read from.
struct ZipSource {
    std::string name;
    std::filesystem::path file;
};

// Writes an archive at `archive` holding `files`, compressed, each with its
// file's modification time. The archive appears whole or not at all: it is
// written to a file of a unique name beside `archive` (its name followed by
// "." and six letters or digits) and takes the archive's name only once
// complete, replacing a file that had it; a process stopped before leaves
// that file, so callers that must leave nothing write into a work folder of
// their own and move the archive out. A file is read when the archive is
// finished, so the files must not change until the call returns. "" on
// success, else what failed ("Archivio non creabile: ...", "File non
// leggibile: ...").
std::string writeZip(const std::filesystem::path& archive, const std::vector<ZipSource>& files);

struct ZipEntry {
    std::string name;        // as stored (UTF-8), "/" for folders
    bool folder = false;     // the name ends with "/"
    bool link = false;       // a symbolic link (or any other special file) of the archiving system
    std::uint64_t size = 0;  // bytes once extracted
    std::int64_t mtime = 0;  // seconds since the epoch, 0 when unknown
};

// The entries of the archive at `archive`, in archive order; nullopt when it
// cannot be read as a zip archive (`error` then says why).
std::optional<std::vector<ZipEntry>> listZip(const std::filesystem::path& archive, std::string* error = nullptr);

// The first bytes of every entry of the archive at `archive`, in archive
// order: up to `bytes` of each (fewer when the entry is shorter; none of a
// folder). Only those bytes are inflated. nullopt when the archive cannot be
// read (`error` then says why).
std::optional<std::vector<std::string>> readZipHeads(const std::filesystem::path& archive, std::size_t bytes,
                                                     std::string* error = nullptr);

// Why `name` may not be extracted: "" when it may. Refused are empty names,
// names beginning with "/" or "\", names holding a drive letter or any ":",
// a component "..", and control characters. Both "/" and "\" count as
// folder separators.
std::string unsafeEntryName(const std::string& name);

// Extracts the whole archive into `folder`, which must exist and should be
// empty (a file already there is never overwritten or followed: its entry
// fails). Every entry is checked first (unsafeEntryName, links, two entries
// of one name, the room they declare against the disk's): when any is
// refused, nothing is written. An entry that gives more bytes than it
// declares, or fewer, stops the extraction there, having written no more
// than it declared. The files get their stored modification times. Returns the files written, relative to `folder`
// in archive order, or nullopt with `error` set; after a failure during the
// extraction the files written so far are left for the caller to remove
// with the folder. With `take`, only the entries it takes are checked and
// extracted; the others stay in the archive.
std::optional<std::vector<std::filesystem::path>> extractZip(const std::filesystem::path& archive,
                                                             const std::filesystem::path& folder,
                                                             std::string* error = nullptr,
                                                             const std::function<bool(const ZipEntry&)>& take = {});

// Reads every entry of the archive at `archive` to its end, as an
// extraction would (each entry's check sum and size): "" when all read
// whole, else which did not.
std::string verifyZip(const std::filesystem::path& archive);

} // namespace devices
