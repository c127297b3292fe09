#pragma once
// The one seam between the table engine and the operating system: files opened
// for reading and writing, byte-range locks and syncing. Production uses POSIX
// files with Linux open-file-description locks; tests install their own file
// system (usually a FileSystemWrapper over the POSIX one) to make writes fail
// or to count calls.
//
// A file lies either in a local folder, where every process sees every other's
// writes through the system's one file cache, or on a network share, where
// each client machine keeps a cache of its own: there the POSIX files read
// every byte from the server (never from this client's cache), ask the server
// for the size, and give no mapping. See README.md in this folder.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace table {

enum class LockKind { Shared, Exclusive };

// A few bytes of a file looked at again and again (the change counters read
// at every step), straight in the file's shared mapping. They are the file's
// bytes while the mapping's epoch is the one they were taken under: a new
// mapping, the pages let go and a cut met each move it on.
struct FileView {
    const char* at = nullptr;
    const std::atomic<std::uint64_t>* epoch = nullptr;
    std::uint64_t taken = 0;

    // Copies the n bytes the view was taken for, read afresh; false when the
    // view no longer holds (the caller then takes a new one, or reads).
    bool copy(void* to, std::size_t n) const {
        if (!at || epoch->load(std::memory_order_acquire) != taken) return false;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        std::memcpy(to, at, n);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        // What is read after this was written after these bytes; a cut met
        // while copying has moved the epoch on.
        std::atomic_thread_fence(std::memory_order_acquire);
        return epoch->load(std::memory_order_acquire) == taken;
    }
};

// One open file. Every handle has its own lock owner: two handles on the same
// file, even in one process, contend for locks as two workstations would, and
// closing one never drops the other's locks.
class File {
public:
    virtual ~File() = default;
    // Reads up to n bytes at offset; returns the bytes read (fewer at the end of
    // the file), or -1 on an I/O error.
    virtual long read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Writes n bytes at offset, growing the file as needed; false on failure,
    // errno then telling why (ENOSPC: the storage is full).
    virtual bool write(std::uint64_t offset, const void* data, std::size_t n) = 0;
    // The size of the file in bytes.
    virtual std::uint64_t size() = 0;
    // Cuts or extends the file to n bytes; false on failure.
    virtual bool truncate(std::uint64_t n) = 0;
    // Locks [offset, offset+length). wait=false returns false at once when
    // another owner holds a conflicting lock; wait=true blocks until granted
    // (used only for the short internal update lock). Offsets may lie far
    // beyond the end of the file.
    virtual bool lock(std::uint64_t offset, std::uint64_t length, LockKind kind, bool wait) = 0;
    virtual void unlock(std::uint64_t offset, std::uint64_t length) = 0;
    // Whether another owner holds an exclusive lock over part of [offset,
    // offset+length), without taking any lock. By default a probe: a shared
    // lock taken and let go (so the caller must hold no lock in the range).
    virtual bool lockedElsewhere(std::uint64_t offset, std::uint64_t length);
    // Pushes written data to the storage device; false on failure.
    virtual bool sync() = 0;
    // Reads n bytes at offset through a shared mapping of the file, with no
    // system call: every process sees there what any other wrote, as a read()
    // would. For the few bytes looked at on every step (the change counter):
    // n is small and the range lies inside the file. False when the file
    // gives no mapping, the bytes are no longer in the file (another
    // program cut it), or the look would bring into this process's memory
    // pages away from those it holds and from the file's end (which a
    // read costs less memory for); callers then read(). By default false.
    virtual bool load(std::uint64_t offset, void* buffer, std::size_t n);
    // Stores n bytes at offset through the same mapping, which every process
    // sees as it would a write() and which outlives this process the same
    // way. Requires the range to lie inside the file as this engine left it.
    // False when the file gives no mapping or the range is no longer in the
    // file; callers then write(). By default false.
    virtual bool store(std::uint64_t offset, const void* data, std::size_t n);
    // A view of n bytes at offset, for a look load() would give now: the
    // bytes as load() reads them, without a call, until the view no longer
    // holds. An empty view (by default) when load() would not look.
    virtual FileView view(std::uint64_t offset, std::size_t n);
    // Whether `path` still names this file, not another one put in its
    // place since it was opened (a rename over it). By default true.
    virtual bool namedBy(const std::string& path);
    // What the file system tells of the file's last change: its identity
    // and the times of its last write and change of state, which every
    // write() by any program moves (a store through a mapping may not).
    // Empty where it cannot tell (by default).
    virtual std::string version();
    // The bytes of [offset, end) the file keeps no data for (the holes of a
    // sparse file, which read as zeros), counted until they reach `enough`
    // (a few looks at most); 0 where the file system cannot tell. By
    // default 0.
    virtual std::uint64_t holes(std::uint64_t offset, std::uint64_t end, std::uint64_t enough);
};

// A file that passes every call to another; test files derive from it and
// override only the calls they change.
class FileWrapper : public File {
public:
    explicit FileWrapper(std::unique_ptr<File> target) : target_(std::move(target)) {}
    long read(std::uint64_t offset, void* buffer, std::size_t n) override { return target_->read(offset, buffer, n); }
    bool write(std::uint64_t offset, const void* data, std::size_t n) override { return target_->write(offset, data, n); }
    std::uint64_t size() override { return target_->size(); }
    bool truncate(std::uint64_t n) override { return target_->truncate(n); }
    bool lock(std::uint64_t offset, std::uint64_t length, LockKind kind, bool wait) override {
        return target_->lock(offset, length, kind, wait);
    }
    void unlock(std::uint64_t offset, std::uint64_t length) override { target_->unlock(offset, length); }
    bool lockedElsewhere(std::uint64_t offset, std::uint64_t length) override { return target_->lockedElsewhere(offset, length); }
    bool sync() override { return target_->sync(); }
    bool load(std::uint64_t offset, void* buffer, std::size_t n) override { return target_->load(offset, buffer, n); }
    bool store(std::uint64_t offset, const void* data, std::size_t n) override { return target_->store(offset, data, n); }
    FileView view(std::uint64_t offset, std::size_t n) override { return target_->view(offset, n); }
    bool namedBy(const std::string& path) override { return target_->namedBy(path); }
    std::string version() override { return target_->version(); }
    std::uint64_t holes(std::uint64_t offset, std::uint64_t end, std::uint64_t enough) override { return target_->holes(offset, end, enough); }

protected:
    File& target() { return *target_; }

private:
    std::unique_ptr<File> target_;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens an existing file for reading and writing (create=false) or creates
    // it empty, emptying the plain file of that name (create=true; a link, a
    // second name of another file or anything but a plain file at the name is
    // refused, base::openPlainFile). nullptr when it cannot be opened.
    virtual std::unique_ptr<File> open(const std::string& path, bool create) = 0;
    // Creates a file, empty, only while nothing has the name `path` (a file,
    // a link, a folder): nullptr, errno EEXIST, when something has.
    virtual std::unique_ptr<File> openNew(const std::string& path) = 0;
    // Removes a file; false when it could not be removed.
    virtual bool remove(const std::string& path) = 0;
    // Gives the file at `from` the name `to` in one step, replacing the file
    // that had it: anyone opening `to` finds either the old file or the new one
    // whole. False when it cannot be done. By default the POSIX rename.
    virtual bool rename(const std::string& from, const std::string& to);
    // As rename, only while no file has the name `to`: false, errno EEXIST,
    // when one has. By default base::renameNew.
    virtual bool renameNew(const std::string& from, const std::string& to);
    // Swaps the names of the files at a and b in one step: anyone opening
    // either finds one file or the other whole. False where the file system
    // cannot (a network share, a file missing): the caller then renames. By
    // default the Linux renameat2 with RENAME_EXCHANGE.
    virtual bool exchange(const std::string& a, const std::string& b);
    // Gives the file at `from` a second name `to` (a hard link; `to` must not
    // exist). False when it cannot be done. By default the POSIX link.
    virtual bool link(const std::string& from, const std::string& to);
    // Makes a new folder, only its owner's, named `pattern` with its last six
    // characters ("XXXXXX") replaced so that no other file has the name; its
    // path, or "" when it cannot be made. By default the POSIX mkdtemp.
    virtual std::string makeUniqueFolder(const std::string& pattern);
    // Pushes the names of `folder` (the files made, renamed and removed in
    // it) to the storage device; false on failure. By default the POSIX
    // fsync of the folder.
    virtual bool syncFolder(const std::string& folder);
};

// Raises the error of a write to `file` that its File refused: a
// base::NoSpaceError when the storage is full (errno ENOSPC), else the
// run-time error "Errore di scrittura".
[[noreturn]] void writeFailed(const std::string& file);

// Syncs every file of `files`, one after the other on the calling thread.
// False when one of them failed.
bool syncFiles(const std::vector<File*>& files);

// The file system the engine uses (POSIX unless a test installed another).
FileSystem& fileSystem();
// Installs a file system for every file opened from now on; nullptr restores
// the POSIX one. Files already open keep the one they were opened with.
void setFileSystem(std::shared_ptr<FileSystem> fs);
// The production file system, for test wrappers that delegate to it.
std::shared_ptr<FileSystem> posixFileSystem();

// A file system that passes every call to another (by default the POSIX one).
class FileSystemWrapper : public FileSystem {
public:
    explicit FileSystemWrapper(std::shared_ptr<FileSystem> target = posixFileSystem()) : target_(std::move(target)) {}
    std::unique_ptr<File> open(const std::string& path, bool create) override;
    // Made through open(path, true), so that a wrapper that overrides only
    // open wraps the new file too: that call reaches the file system below
    // as its openNew.
    std::unique_ptr<File> openNew(const std::string& path) override;
    bool remove(const std::string& path) override { return target_->remove(path); }
    bool rename(const std::string& from, const std::string& to) override { return target_->rename(from, to); }
    bool renameNew(const std::string& from, const std::string& to) override { return target_->renameNew(from, to); }
    bool exchange(const std::string& a, const std::string& b) override { return target_->exchange(a, b); }
    bool link(const std::string& from, const std::string& to) override { return target_->link(from, to); }
    std::string makeUniqueFolder(const std::string& pattern) override { return target_->makeUniqueFolder(pattern); }
    bool syncFolder(const std::string& folder) override { return target_->syncFolder(folder); }

private:
    std::shared_ptr<FileSystem> target_;
};

// Where the POSIX files take a folder to lie. Automatic: by the type of the
// file system holding it (network and cluster file systems, and every FUSE
// file system, count as network shares).
enum class Sharing { Automatic, Local, Network };
// For every file the POSIX file system opens from now on.
void setSharing(Sharing s);
// Whether the POSIX file system reads and writes the file at path (existing,
// or to be created in an existing folder) as one on a network share.
bool onNetworkShare(const std::string& path);

// The caches of its own that the client of a network share keeps for the
// files of folder (an existing folder), each named by the option of the
// share that switches it off, where the share shows them: a GlusterFS client
// lists the translators in force under its mount's ".meta" folder (write
// behind, the read, content and attribute caches). Empty for a local folder
// and for shares that show nothing of their client (NFS, SMB: see README).
std::vector<std::string> clientCaches(const std::string& folder);

} // namespace table
