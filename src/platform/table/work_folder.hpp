#pragma once
// Folders of work files that a program makes beside the files it works on
// (a restore's, a backup's, a load's), which a later run recognises when the
// process that made one was stopped half-way.
//
// Each is named by its prefix and a token of sixteen letters and digits, is
// its owner's only, and keeps a record file whose first line repeats that
// token and the folder's inode number. A folder whose record does not is not
// one this program made (an archive or another program left it there):
// nothing is done with it or its files but telling of it. A process working
// in a folder can hold it (a lock on a mark of its own), so that another
// process's clean-up leaves it alone; a lock dies with its process.
//
// Every change goes through the engine's file system (fileSystem()), the
// record through the whole-file writer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/file_system.hpp"

namespace table {

// The record's name in every work folder, and the mark a process holds.
inline constexpr const char* kWorkRecord = ".in-corso";
inline constexpr const char* kWorkMark = ".in-uso";

// A new work folder of `parent` (prefix and a token), its record written
// with `lines` after the identity; nullopt when it cannot be made. With
// `hold`, the folder is held (holdWorkFolder) before its record is written,
// so that no other process's clean-up takes it meanwhile. With `made`, that
// is called with the folder's path as soon as the folder is there, before
// anything is put in it (a caller noting it down); false takes it away.
std::optional<std::filesystem::path> makeWorkFolder(const std::filesystem::path& parent, std::string_view prefix,
                                                    const std::vector<std::string>& lines = {},
                                                    std::unique_ptr<File>* hold = nullptr,
                                                    const std::function<bool(const std::filesystem::path&)>& made = {});

// The record of `folder` replaced whole: the identity, then `lines`.
// Readable by its owner only. False when it cannot be written.
bool writeWorkRecord(const std::filesystem::path& folder, std::string_view prefix, const std::vector<std::string>& lines);

// The token of a work folder's name, "" when the name is not one of `prefix`.
std::string workFolderToken(const std::filesystem::path& folder, std::string_view prefix);

// Ours: a real folder of that prefix whose record begins with its identity
// (its other lines into `lines`). Empty: a folder of such a name holding
// nothing but its mark and a record being written (a process stopped while
// it made it). Foreign: anything else.
enum class WorkFolderOwner { Ours, Empty, Foreign };
WorkFolderOwner workFolderOwner(const std::filesystem::path& folder, std::string_view prefix,
                                std::vector<std::string>* lines = nullptr);

// Removes a folder already known as ours or empty: its files (a link is
// removed, never followed), its record last, then the folder. A folder
// inside is not ours: it is left, and so is the folder. What was refused,
// one line each.
std::vector<std::string> removeWorkFiles(const std::filesystem::path& folder);

// Removes `folder` only as the work folder of `prefix` that its own record
// proves it is: opened without links, its record (read beneath that handle)
// repeating the token of its name and the inode of the folder opened, or
// holding nothing but its mark and a record being written (a process stopped
// while it made it); emptied beneath the same handle, and of this process's
// user only (base::removeOwnFolder). A folder renamed to a work folder's name
// is never one. False, errno EPERM, when it is not one; otherwise as
// removeOwnFolder.
bool removeProvenWorkFolder(const std::filesystem::path& folder, std::string_view prefix);

// The side name of a removal: "." + the name + ".rimosso-" + the inode in
// sixteen hex digits, beside it.
std::filesystem::path removedName(const std::filesystem::path& path, std::uint64_t inode);

// Removes the one work file at `path` only while it is still the file of
// `inode` (the one its record proves it made): it is given the name
// removedName(path, inode) beside it first (only while no file has that
// name: EEXIST), looked at under that name (no link followed), and removed
// when it is that plain file; anything else (a file swapped in at the name
// since) gets its name back, unless the name was taken again meanwhile: then
// it stays under the side name. A removal stopped between its two steps
// left the proven file under the side name: the next call for the same
// record removes it there first (a file of another inode there, or a link,
// stays). A file of another inode at `path`, a link or a folder there is not
// touched. True when the proven file went, now or from the side name with
// nothing at `path`; false, errno ESTALE, when `path` holds another file;
// ENOENT when nothing stands at the name.
bool removeFileIfInode(const std::filesystem::path& path, std::uint64_t inode);

// `path` taken away only while it is the file of `inode`: moved into the
// action's own work folder `into` under a name of its own there (never over
// a file that has it), looked at under that name, and left to go with the
// folder, which its owner removes beneath its one handle
// (removeProvenWorkFolder); a file swapped in at `path` meanwhile gets its
// name back (or, that name taken again, a side name beside it). The side
// name a removal of an earlier release left (removedName) goes the same way
// while it holds that inode; any other file there is left. With no work
// folder, or one the file system cannot move the file into,
// removeFileIfInode. True when the proven file went, now or from the side
// name; false, errno ESTALE, when `path` holds another file; ENOENT when
// nothing stands at the name.
bool takeAwayInto(const std::filesystem::path& path, std::uint64_t inode, const std::filesystem::path& into);

// A scratch file of this process's, made beside `file` under a name of its
// own: the name of `file` without its extension, a dot, sixteen random hex
// digits and `extension` (".$CX"), made only where nothing has that name
// (another is drawn then), never one opened where it stands. Its inode
// proves it for removeFileIfInode. The file nullptr, errno telling why, when
// none can be made.
struct ScratchFile {
    std::string path;
    std::uint64_t inode = 0;
    std::unique_ptr<File> file;
};
ScratchFile makeScratchBeside(const std::filesystem::path& file, std::string_view extension);
// Whether `name` (a name in the folder of `file`) is one makeScratchBeside
// gives for `file` and `extension`.
bool isScratchName(std::string_view name, const std::filesystem::path& file, std::string_view extension);

// A file of this process's that no other process can reach by any name:
// made as `name` in a folder made for it (its name unforeseeable, open to
// this user alone) under the workstation's private folder (else the
// system's scratch folder), the name and the folder gone at once; the file
// goes with its last descriptor. nullptr, errno telling why, when it cannot
// be had.
std::unique_ptr<File> openUnnamedScratch(std::string_view name);

// The inode of a folder or plain file as a record writes it ("" for
// anything else).
std::string inodeText(const std::filesystem::path& path);

// The work folder of `prefix` in `parent` that a record names by its token
// and inode: there only while it is a real folder of that inode whose own
// record is ours or still being written; nullopt otherwise (gone, renamed,
// or another folder put at the name).
std::optional<std::filesystem::path> recordedWorkFolder(const std::filesystem::path& parent, std::string_view prefix,
                                                        const std::string& token, const std::string& inode);

// The work folder a recovery takes a record's files away into: the one the
// record names by `token` and `inode` (recordedWorkFolder), held here; that
// one gone, not proven or held elsewhere, a fresh one of the recovery's own
// in `parent`, held (a recovery stopped half-way leaves it to
// sweepWorkFolders). Empty when neither can be had.
std::filesystem::path recoveryWorkFolder(const std::filesystem::path& parent, std::string_view prefix,
                                         const std::string& token, const std::string& inode,
                                         std::unique_ptr<File>& hold);

// The work folders of `prefix` in `parent` that steps stopped half-way left
// and no record names (their tokens in `recorded`): each one this program
// made, held by no process now, removed only as its record proves it.
// Anything else of such a name is left as it is.
void sweepWorkFolders(const std::filesystem::path& parent, std::string_view prefix,
                      const std::vector<std::string>& recorded);

// Holds `folder` for this process: nullptr when another process holds it
// (or the mark cannot be made). The folder is held until the handle goes.
std::unique_ptr<File> holdWorkFolder(const std::filesystem::path& folder);
// Whether another process holds `folder` now.
bool workFolderHeld(const std::filesystem::path& folder);

// Pushes the entries of `folder` (its renames and removals) to the storage.
void syncFolder(const std::filesystem::path& folder);

// Each of `files` (put in place by renames) synced through its name there,
// then `folder`, through the engine's file system: false when one could not
// be opened or synced.
bool syncPlacedFiles(const std::vector<std::string>& files, const std::filesystem::path& folder);

} // namespace table
