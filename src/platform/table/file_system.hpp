#pragma once
// The one seam between the table engine and the operating system: files opened
// for reading and writing, byte-range locks and syncing. Production uses POSIX
// files with Linux open-file-description locks; tests install their own file
// system to make writes fail or to count calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace table {

enum class LockKind { Shared, Exclusive };

// One open file. Every handle has its own lock owner: two handles on the same
// file, even in one process, contend for locks as two workstations would, and
// closing one never drops the other's locks.
class File {
public:
    virtual ~File() = default;
    // Reads up to n bytes at offset; returns the bytes read (fewer at the end of
    // the file), or -1 on an I/O error.
    virtual long read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Writes n bytes at offset, growing the file as needed; false on failure.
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
    // Pushes written data to the storage device; false on failure.
    virtual bool sync() = 0;
    // A view of the first `bytes` bytes of the file, for reading and writing,
    // through which every process sees what any writes there as soon as it is
    // written, with no system call per look or store; nullptr when this file
    // gives none (callers then read() and write()). The view lasts while the
    // file is open; the file must not shrink below `bytes` meanwhile. By
    // default none.
    virtual volatile unsigned char* view(std::size_t bytes);
    // Stores n bytes at offset through a shared mapping of the file, which
    // every process sees as it would a write() and which outlives this
    // process the same way, with no system call. Requires the range to lie
    // inside the file as it stands (a store past its end is a fault). False
    // when the file gives no mapping; callers then write(). By default false.
    virtual bool store(std::uint64_t offset, const void* data, std::size_t n);
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens an existing file for reading and writing (create=false) or creates
    // it empty, replacing any file of that name (create=true). nullptr when it
    // cannot be opened.
    virtual std::unique_ptr<File> open(const std::string& path, bool create) = 0;
    // Removes a file; false when it could not be removed.
    virtual bool remove(const std::string& path) = 0;
    // Gives the file at `from` the name `to` in one step, replacing the file
    // that had it: anyone opening `to` finds either the old file or the new one
    // whole. False when it cannot be done. By default the POSIX rename.
    virtual bool rename(const std::string& from, const std::string& to);
};

// The file system the engine uses (POSIX unless a test installed another).
FileSystem& fileSystem();
// Installs a file system for every file opened from now on; nullptr restores
// the POSIX one. Files already open keep the one they were opened with.
void setFileSystem(std::shared_ptr<FileSystem> fs);
// The production file system, for test wrappers that delegate to it.
std::shared_ptr<FileSystem> posixFileSystem();

} // namespace table
