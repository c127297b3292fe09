#include "platform/table/file_system.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace table {
namespace {

class PosixFile final : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        if (map_) ::munmap(map_, mapped_);
        if (store_) ::munmap(store_, storeSpan_);
        ::close(fd_);
    }

    long read(std::uint64_t offset, void* buffer, std::size_t n) override {
        std::size_t done = 0;
        while (done < n) {
            ssize_t r = ::pread(fd_, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
            if (r < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (r == 0) break;
            done += static_cast<std::size_t>(r);
        }
        return static_cast<long>(done);
    }

    bool write(std::uint64_t offset, const void* data, std::size_t n) override {
        std::size_t done = 0;
        while (done < n) {
            ssize_t r = ::pwrite(fd_, static_cast<const char*>(data) + done, n - done, static_cast<off_t>(offset + done));
            if (r < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += static_cast<std::size_t>(r);
        }
        return true;
    }

    std::uint64_t size() override {
        off_t end = ::lseek(fd_, 0, SEEK_END);
        return end < 0 ? 0 : static_cast<std::uint64_t>(end);
    }

    bool truncate(std::uint64_t n) override { return ::ftruncate(fd_, static_cast<off_t>(n)) == 0; }

    bool lock(std::uint64_t offset, std::uint64_t length, LockKind kind, bool wait) override {
        struct flock fl {};
        fl.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        for (;;) {
            if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
            if (errno == EINTR) continue;
            return false;
        }
    }

    void unlock(std::uint64_t offset, std::uint64_t length) override {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {}
    }

    bool sync() override { return ::fdatasync(fd_) == 0; }

    // A shared mapping of the file's first pages: the page cache every
    // process reads and writes through, so a store by another is seen at once.
    volatile unsigned char* view(std::size_t bytes) override {
        if (!map_ && bytes && size() >= bytes) {
            void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
            if (p == MAP_FAILED) return nullptr;
            map_ = p;
            mapped_ = bytes;
        }
        return map_ && bytes <= mapped_ ? static_cast<volatile unsigned char*>(map_) : nullptr;
    }

    // The mapping reaches past the end of the file, so a growing file needs
    // a new one only now and then; stores stay inside the file (the caller
    // sees to that), never in the part past its end.
    bool store(std::uint64_t offset, const void* data, std::size_t n) override {
        std::uint64_t end = offset + n;
        if (end > storeSpan_) {
            std::size_t span = static_cast<std::size_t>(std::max<std::uint64_t>(end * 2, 1u << 24));
            void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
            if (p == MAP_FAILED) return false;
            if (store_) ::munmap(store_, storeSpan_);
            store_ = p;
            storeSpan_ = span;
        }
        std::memcpy(static_cast<char*>(store_) + offset, data, n);
        // The pages stored into stay in this process's memory until told
        // otherwise; past a bound of distinct pages they are let go (their
        // bytes stay in the system's file cache, written or to be written
        // like any other). Pages stored into again and again (headers, the
        // end of a growing file) count once.
        for (std::uint64_t page = offset / kPage; page <= (end - 1) / kPage; ++page) touched_.insert(page);
        if (touched_.size() > kStoredPages) {
            ::madvise(store_, storeSpan_, MADV_DONTNEED);
            touched_.clear();
        }
        return true;
    }

private:
    int fd_;
    void* map_ = nullptr;
    std::size_t mapped_ = 0;
    void* store_ = nullptr;
    std::size_t storeSpan_ = 0;
    // Pages stored into since the mapping last let its pages go.
    std::unordered_set<std::uint64_t> touched_;
    static constexpr std::size_t kStoredPages = 256, kPage = 4096;
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> open(const std::string& path, bool create) override {
        int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
        int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) return nullptr;
        return std::make_unique<PosixFile>(fd);
    }
    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
};

std::shared_ptr<FileSystem>& installed() {
    static std::shared_ptr<FileSystem> fs = posixFileSystem();
    return fs;
}

} // namespace

volatile unsigned char* File::view(std::size_t) { return nullptr; }
bool File::store(std::uint64_t, const void*, std::size_t) { return false; }

bool FileSystem::rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

std::shared_ptr<FileSystem> posixFileSystem() {
    static std::shared_ptr<FileSystem> fs = std::make_shared<PosixFileSystem>();
    return fs;
}

FileSystem& fileSystem() { return *installed(); }

void setFileSystem(std::shared_ptr<FileSystem> fs) { installed() = fs ? std::move(fs) : posixFileSystem(); }

} // namespace table
