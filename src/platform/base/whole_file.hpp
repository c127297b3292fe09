#pragma once
// Files written and read whole, as the exchange, export and record files are.
// writeWholeFile is the one writer of a whole file: the new content goes to a
// file of a unique name in the target's folder, is pushed to the storage, and
// takes the target's name in one rename, the folder then pushed to the storage
// too. A reader never finds half a file; a write that fails before the rename
// leaves the old file as it was, and its side file removed.
//
// Each step goes through WholeFileSteps, which tests replace
// (setWholeFileSteps) to make one step fail.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The operating-system calls of a whole-file write. Production uses POSIX;
// test steps derive from WholeFileStepsWrapper and override the step they fail.
class WholeFileSteps {
public:
    virtual ~WholeFileSteps() = default;
    // Creates `path`, which must not exist, empty, with the permissions `mode`
    // less the user's mask; -1 when it cannot. A link of that name is never
    // followed: the name is taken.
    virtual int create(const std::string& path, unsigned mode) = 0;
    // Writes all of `bytes` to descriptor `fd`; false when not all were written.
    virtual bool write(int fd, std::string_view bytes) = 0;
    // Pushes the file's data to the storage; false on failure.
    virtual bool sync(int fd) = 0;
    // Closes `fd`; false on failure (a late write error).
    virtual bool close(int fd) = 0;
    // Gives `from` the name `to` in one step, replacing the file that had it.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // Pushes the names of `folder` (the rename) to the storage.
    virtual bool syncFolder(const std::string& folder) = 0;
    // Removes `path`, quietly.
    virtual void remove(const std::string& path) = 0;
};

// The POSIX steps.
std::shared_ptr<WholeFileSteps> posixWholeFileSteps();

// Steps that pass every call to others (by default the POSIX ones).
class WholeFileStepsWrapper : public WholeFileSteps {
public:
    explicit WholeFileStepsWrapper(std::shared_ptr<WholeFileSteps> target = posixWholeFileSteps())
        : target_(std::move(target)) {}
    int create(const std::string& path, unsigned mode) override { return target_->create(path, mode); }
    bool write(int fd, std::string_view bytes) override { return target_->write(fd, bytes); }
    bool sync(int fd) override { return target_->sync(fd); }
    bool close(int fd) override { return target_->close(fd); }
    bool rename(const std::string& from, const std::string& to) override { return target_->rename(from, to); }
    bool syncFolder(const std::string& folder) override { return target_->syncFolder(folder); }
    void remove(const std::string& path) override { target_->remove(path); }

private:
    std::shared_ptr<WholeFileSteps> target_;
};

// Installs the steps of every whole-file write from now on; nullptr restores
// the POSIX ones.
void setWholeFileSteps(std::shared_ptr<WholeFileSteps> steps);

// How a whole file is written.
struct WholeFileOptions {
    // The permissions of the new file, less the user's mask (0666: those of any
    // file the user makes; 0600 for a file only its owner reads).
    unsigned mode = 0666;
    // Run on the side file once it is whole on the storage, before it takes the
    // target's name: "" lets it go on, any other text refuses the write (the side
    // file removed, the old file untouched) and is the reason it tells.
    std::function<std::string(const std::filesystem::path& side)> beforeRename;
};

// The step a whole-file write stopped at (None: written).
enum class WholeFileStop { None, Create, Write, Check, Rename, SyncFolder };

struct WholeFileResult {
    WholeFileStop stop = WholeFileStop::None;
    std::string refusal;  // beforeRename's reason when stop is Check
    explicit operator bool() const { return stop == WholeFileStop::None; }
    // Whether `file` holds the new content (the folder's sync may have failed).
    bool inPlace() const { return stop == WholeFileStop::None || stop == WholeFileStop::SyncFolder; }
};

// Writes `bytes` as the whole content of `file`: to a side file of a unique
// name in its folder, synced, checked (options.beforeRename), renamed over
// `file`, the folder synced. A step that fails stops it: before the rename the
// old file is untouched and the side file removed; after it (the folder's
// sync) `file` holds the new content whole but may not yet be on the storage.
// A device or a pipe named `file` is written to directly (no side file, no
// check, no rename); a folder or a socket of that name is refused (Create).
WholeFileResult writeWholeFile(const std::filesystem::path& file, std::string_view bytes,
                               const WholeFileOptions& options);
// The same with the default options; false when a step failed.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

// `to` replaced whole by a copy of `from` (as writeWholeFile); Create when
// `from` cannot be read.
WholeFileResult copyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to,
                              const WholeFileOptions& options = {});

// Whether `name` (a file's name, or a path) is a side file of a whole-file
// write of `target` (a name in the same folder, or a path): what a write
// cut short leaves, for the folder comparisons and cleanups to know.
bool isSideFileOf(std::string_view name, std::string_view target);

// How openPlainFile leaves what a file held: written after it, or emptied.
enum class PlainWrite { Append, Empty };

// Opens `file` to be written where it stands, never through a link: the name
// must hold a plain file of its own, or nothing (then a file is made with
// `mode` less the user's mask). A symbolic link (errno ELOOP), a file with a
// second name elsewhere (EMLINK), a pipe, a device or a folder (EINVAL) is
// refused: -1, and nothing is written anywhere. Empty truncates the file only
// once it is known to be that file. readToo opens it for reading as well. The
// descriptor is closed on exec.
int openPlainFile(const std::filesystem::path& file, PlainWrite how, bool readToo = false, unsigned mode = 0666);

// Appends `bytes` to `file` (made when missing), opened as openPlainFile
// opens it; false when it was refused or not all was written.
bool appendToFile(const std::filesystem::path& file, std::string_view bytes);

// The whole content of `file`, opened as every file of the data folder is
// (folder_open.hpp); nullopt when it cannot be opened or read, is not a plain
// file (a pipe, a device: whose reading could wait or go on for ever), or
// holds more than `bound` bytes (the most its kind of file can hold).
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t bound = std::size_t{256} << 20);

} // namespace base
