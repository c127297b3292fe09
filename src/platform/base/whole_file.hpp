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
    // Creates `path`, which must not exist, empty (as a new file of the user's
    // default permissions); -1 when it cannot.
    virtual int create(const std::string& path) = 0;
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
    int create(const std::string& path) override { return target_->create(path); }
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

// Writes `bytes` as the whole content of `file`: to a side file of a unique
// name in its folder, synced, renamed over `file`, the folder synced. False
// when a step fails: before the rename the old file is untouched and the side
// file removed; after it (the folder's sync) `file` holds the new content
// whole but may not yet be on the storage.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The whole content of `file`; nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

} // namespace base
