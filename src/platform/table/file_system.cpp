#include "platform/table/file_system.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/base/error.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/whole_file.hpp"

namespace table {
namespace {

constexpr std::size_t kPage = 4096;

// ---------------------------------------------------------------- fault guard

// A file mapped here may be cut short by another program while it is open (a
// backup copied over a table in use). A look or a store into a page the file
// no longer has raises SIGBUS; for the ranges registered here the handler puts
// a page of zeros in its place, so the copy under way ends, and marks the
// range, so that its file learns of it at once and gives up the mapping (the
// engine then reads the file and finds it short). Faults anywhere else go on
// to the handler there was before, or end the process as they would have.
constexpr std::size_t kGuardSlots = 1024;

struct GuardSlot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0}, end{0};
    std::atomic<bool> hit{false};
    // Moves on at a fault met, when the range is let go, and when its pages
    // are (views taken of the range no longer hold); never goes back, so a
    // slot taken again never makes an old view hold.
    std::atomic<std::uint64_t> epoch{0};
};
GuardSlot guardSlots[kGuardSlots];
struct sigaction previousBusAction;

void onBusFault(int sig, siginfo_t* info, void* context) {
    auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardSlot& s : guardSlots) {
        std::uintptr_t b = s.begin.load(std::memory_order_acquire), e = s.end.load(std::memory_order_acquire);
        if (!b || at < b || at >= e) continue;
        // The system call itself: the library's mmap may be wrapped by tools.
        long page = static_cast<long>(at & ~static_cast<std::uintptr_t>(kPage - 1));
        if (::syscall(SYS_mmap, page, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == -1) break;
        s.hit.store(true, std::memory_order_release);
        s.epoch.fetch_add(1, std::memory_order_acq_rel);
        return;
    }
    if (previousBusAction.sa_flags & SA_SIGINFO) {
        if (previousBusAction.sa_sigaction) {
            previousBusAction.sa_sigaction(sig, info, context);
            return;
        }
    } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(sig);
        return;
    }
    // The fault comes again on return and takes its default course.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(sig, &dfl, nullptr);
}

// A slot for [begin, begin+length), or -1 when every slot is taken.
int guardRange(void* begin, std::size_t length) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction sa {};
        sa.sa_sigaction = onBusFault;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGBUS, &sa, &previousBusAction);
    });
    for (std::size_t i = 0; i < kGuardSlots; ++i) {
        GuardSlot& s = guardSlots[i];
        bool free = false;
        if (!s.taken.compare_exchange_strong(free, true)) continue;
        s.hit.store(false);
        s.end.store(reinterpret_cast<std::uintptr_t>(begin) + length, std::memory_order_release);
        s.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void unguard(int slot) {
    GuardSlot& s = guardSlots[slot];
    s.epoch.fetch_add(1, std::memory_order_acq_rel);
    s.begin.store(0, std::memory_order_release);
    s.end.store(0, std::memory_order_release);
    s.hit.store(false);
    s.taken.store(false, std::memory_order_release);
}

bool guardHit(int slot) { return guardSlots[slot].hit.load(std::memory_order_acquire); }

std::atomic<std::uint64_t>& guardEpoch(int slot) { return guardSlots[slot].epoch; }

// ---------------------------------------------------------------- where a file lies

// Types of file systems whose clients each keep a cache of their own, as the
// system reports them (struct statfs f_type).
bool networkType(unsigned long type) {
    switch (type) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (GlusterFS, sshfs and the like)
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x73757245:  // Coda
    case 0x0000564C:  // NCP
    case 0x7461636F:  // OCFS2
    case 0x01161970:  // GFS2
    case 0x0BD00BD0:  // Lustre
    case 0x20030528:  // OrangeFS
    case 0x47504653:  // GPFS
        return true;
    default:
        return false;
    }
}

std::atomic<Sharing>& sharingSetting() {
    static std::atomic<Sharing> s{Sharing::Automatic};
    return s;
}

bool networkByType(int fd) {
    struct statfs st {};
    return ::fstatfs(fd, &st) == 0 && networkType(static_cast<unsigned long>(st.f_type));
}

// ---------------------------------------------------------------- files

// Reads until n bytes or the end of the file; -1 on an error.
long readAll(int fd, std::uint64_t offset, void* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t r = ::pread(fd, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<long>(done);
}

// A set of page or block numbers of a bounded count, open addressed in a
// table of `Slots` (a power of two, well above the count it holds): what
// each look and store of a mapping asks, with no allocation past the first
// number (a file never written keeps no table for its stores).
template <std::size_t Slots> class NumberSet {
public:
    std::size_t size() const { return size_; }
    bool count(std::uint64_t v) const {
        if (!slots_) return false;
        for (std::size_t i = home(v);; i = (i + 1) & (Slots - 1)) {
            if (slots_[i] == v) return true;
            if (slots_[i] == kEmpty) return false;
        }
    }
    // False when v was there already.
    bool insert(std::uint64_t v) {
        if (!slots_) {
            slots_ = std::make_unique<std::uint64_t[]>(Slots);
            std::fill(slots_.get(), slots_.get() + Slots, kEmpty);
        }
        std::size_t i = home(v);
        for (; slots_[i] != kEmpty; i = (i + 1) & (Slots - 1))
            if (slots_[i] == v) return false;
        slots_[i] = v;
        ++size_;
        return true;
    }
    bool erase(std::uint64_t v) {
        if (!slots_) return false;
        std::size_t i = home(v);
        for (; slots_[i] != v; i = (i + 1) & (Slots - 1))
            if (slots_[i] == kEmpty) return false;
        // The numbers after it in its run move back into the gap where
        // their own place allows, so every search still finds them.
        for (std::size_t j = (i + 1) & (Slots - 1); slots_[j] != kEmpty; j = (j + 1) & (Slots - 1)) {
            std::size_t h = home(slots_[j]);
            if (((j - h) & (Slots - 1)) >= ((j - i) & (Slots - 1))) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = kEmpty;
        --size_;
        return true;
    }
    void clear() {
        if (slots_ && size_) std::fill(slots_.get(), slots_.get() + Slots, kEmpty);
        size_ = 0;
    }

private:
    static_assert((Slots & (Slots - 1)) == 0);
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static std::size_t home(std::uint64_t v) { return static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ull) >> 40) & (Slots - 1); }
    std::unique_ptr<std::uint64_t[]> slots_;
    std::size_t size_ = 0;
};

class PosixFile final : public File {
public:
    // direct: a second descriptor of the file opened to read past this
    // client's cache (network shares), or -1.
    PosixFile(int fd, bool network, int direct) : fd_(fd), direct_(direct), network_(network) {}
    ~PosixFile() override {
        unmap();
        if (bounce_) std::free(bounce_);
        if (direct_ >= 0) ::close(direct_);
        ::close(fd_);
    }

    long read(std::uint64_t offset, void* buffer, std::size_t n) override {
        if (!network_) return readAll(fd_, offset, buffer, n);
        long got = readFromServer(offset, buffer, n);
        if (got >= 0 && static_cast<std::size_t>(got) < n) {
            // This client may still take the file to end where it ended when
            // it last asked: another client may have grown it since.
            serverSize();
            got = readFromServer(offset, buffer, n);
        }
        return got;
    }

    bool write(std::uint64_t offset, const void* data, std::size_t n) override {
        // A file another program cut short under this handle holds something
        // else now: this handle's view of it is not written into it.
        if (cut_) {
            errno = EIO;
            return false;
        }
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
        if (network_) return serverSize();
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }

    bool truncate(std::uint64_t n) override {
        // No page past the new end stays mapped.
        unmap();
        return !cut_ && ::ftruncate(fd_, static_cast<off_t>(n)) == 0;
    }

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

    bool lockedElsewhere(std::uint64_t offset, std::uint64_t length) override {
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        while (::fcntl(fd_, F_OFD_GETLK, &fl) != 0)
            if (errno != EINTR) return false;
        return fl.l_type != F_UNLCK;
    }

    bool sync() override { return ::fdatasync(fd_) == 0; }

    bool namedBy(const std::string& path) override {
        // A handle the file system no longer answers for (a file another
        // client of a share replaced) names nothing.
        struct stat mine {}, named {};
        if (::fstat(fd_, &mine) != 0) return false;
        return ::stat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    }

    std::string version() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return {};
        const std::uint64_t v[6] = {static_cast<std::uint64_t>(st.st_dev),          static_cast<std::uint64_t>(st.st_ino),
                                    static_cast<std::uint64_t>(st.st_mtim.tv_sec),  static_cast<std::uint64_t>(st.st_mtim.tv_nsec),
                                    static_cast<std::uint64_t>(st.st_ctim.tv_sec),  static_cast<std::uint64_t>(st.st_ctim.tv_nsec)};
        return std::string(reinterpret_cast<const char*>(v), sizeof v);
    }

    std::uint64_t holes(std::uint64_t offset, std::uint64_t end, std::uint64_t enough) override {
        std::uint64_t found = 0;
        // Each look finds a hole and the data after it; a file of many small
        // holes is told by its first ones.
        for (int looks = 0; looks < 64 && offset < end && found < enough; ++looks) {
            const off_t hole = ::lseek(fd_, static_cast<off_t>(offset), SEEK_HOLE);
            if (hole < 0 || static_cast<std::uint64_t>(hole) >= end) break;
            const off_t data = ::lseek(fd_, hole, SEEK_DATA);
            const std::uint64_t to = data < 0 ? end : std::min<std::uint64_t>(static_cast<std::uint64_t>(data), end);
            found += to - static_cast<std::uint64_t>(hole);
            offset = to;
        }
        return found;
    }

    bool load(std::uint64_t offset, void* buffer, std::size_t n) override {
        if (!map(offset + n) || !mayLook(offset, n)) return false;
        // Read afresh at every call: the compiler keeps no copy of the
        // bytes across the fences.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        std::memcpy(buffer, static_cast<const char*>(map_) + offset, n);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        // What is read after this was written after these bytes.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!intact()) return false;
        // A page looked at stays in this process's memory as a stored one
        // does, with the pages around it that the fault mapped too; the end
        // of a table looked at before each write walks along the whole
        // file. Both count under one bound.
        for (std::uint64_t page = offset / kPage; page <= (offset + n - 1) / kPage; ++page) looked(page);
        return true;
    }

    FileView view(std::uint64_t offset, std::size_t n) override {
        // The look that load() makes, pages counted as it counts them.
        char b[64];
        if (n > sizeof b || !load(offset, b, n)) return {};
        std::atomic<std::uint64_t>& epoch = guardEpoch(slot_);
        return {static_cast<const char*>(map_) + offset, &epoch, epoch.load(std::memory_order_acquire)};
    }

    // The mapping reaches past the end of the file, so a growing file needs
    // a new one only now and then; stores stay inside the file (the caller
    // sees to that), never in the part past its end.
    bool store(std::uint64_t offset, const void* data, std::size_t n) override {
        std::uint64_t end = offset + n;
        if (!map(end)) return false;
        // Whatever was written before is seen before these bytes.
        std::atomic_thread_fence(std::memory_order_release);
        std::memcpy(static_cast<char*>(map_) + offset, data, n);
        if (!intact()) return false;
        // The pages stored into stay in this process's memory until told
        // otherwise; past a bound of distinct blocks of pages they are let
        // go (their bytes stay in the system's file cache, written or to be
        // written like any other). Pages stored into again and again
        // (headers, the end of a growing file) count once.
        for (std::uint64_t page = offset / kPage; page <= (end - 1) / kPage; ++page) stored(page);
        return true;
    }

private:
    // A shared mapping reaching at least `end`; false on a network share
    // (another client's writes never reach this client's mapped pages), once
    // the file was found cut, or when it cannot be made or guarded.
    bool map(std::uint64_t end) {
        if (end <= span_) return true;
        if (network_ || noMap_) return false;
        std::size_t span = static_cast<std::size_t>(std::max<std::uint64_t>(end * 2, 1u << 24));
        span = (span + kPage - 1) / kPage * kPage;
        void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (p == MAP_FAILED) return false;
        int slot = guardRange(p, span);
        if (slot < 0) {
            ::munmap(p, span);
            noMap_ = true;
            return false;
        }
        unmap();
        map_ = p;
        span_ = span;
        slot_ = slot;
        return true;
    }

    void unmap() {
        if (!map_) return;
        unguard(slot_);
        ::munmap(map_, span_);
        map_ = nullptr;
        span_ = 0;
        slot_ = -1;
        forgetPages();
    }

    // Counts a page looked at by its block (a look that faults maps the
    // pages around it that the system's cache holds, a store only its own)
    // and a page stored into by itself; past either bound every mapped page
    // is let go. The header's page (met at every write) and the block or
    // page of the last call cost no lookup. A growing file's end moves on:
    // the block two behind it is let go at once (an append rarely comes back
    // to it, and a long run of appends would otherwise hold every block it
    // passed).
    void looked(std::uint64_t page) {
        std::uint64_t block = page / kBlockPages;
        // A page stored into is mapped alone, and counted already.
        if (page == 0 || block == lastBlock_ || page == lastStored_ || stored_.count(page)) return;
        lastBlock_ = block;
        if (block > endBlock_) {
            if (block == endBlock_ + 1 && endBlock_ >= 2 && blocks_.erase(endBlock_ - 1))
                ::madvise(static_cast<char*>(map_) + (endBlock_ - 1) * kBlockPages * kPage, kBlockPages * kPage, MADV_DONTNEED);
            endBlock_ = block;
        }
        if (blocks_.insert(block) && blocks_.size() > kBlocks) letGo();
    }
    // A look faults in only pages at or past the highest block looked at
    // (the end of a growing file), in blocks already mapped, or pages
    // stored into (a look elsewhere would map the pages around it too, all
    // over the file): else the caller reads.
    bool mayLook(std::uint64_t offset, std::size_t n) const {
        for (std::uint64_t page = offset / kPage; page <= (offset + n - 1) / kPage; ++page) {
            std::uint64_t block = page / kBlockPages;
            if (block == 0 || block == lastBlock_ || block >= endBlock_) continue;
            if (!blocks_.count(block) && !stored_.count(page)) return false;
        }
        return true;
    }
    void stored(std::uint64_t page) {
        if (page == 0 || page == lastStored_) return;
        lastStored_ = page;
        if (stored_.insert(page) && stored_.size() > kStoredPages) letGo();
    }
    void letGo() {
        // Views are taken again, each through a look that counts its pages.
        guardEpoch(slot_).fetch_add(1, std::memory_order_acq_rel);
        ::madvise(map_, span_, MADV_DONTNEED);
        forgetPages();
    }
    void forgetPages() {
        blocks_.clear();
        stored_.clear();
        lastBlock_ = lastStored_ = ~std::uint64_t{0};
    }

    // False when the last look or store met a page the file no longer has:
    // the mapping goes, and so does every later write of this handle.
    bool intact() {
        if (!guardHit(slot_)) return true;
        unmap();
        noMap_ = cut_ = true;
        return false;
    }

    // The size as the server has it now, which this client then goes by.
    std::uint64_t serverSize() {
        struct statx sx {};
        if (::statx(fd_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx) == 0) return sx.stx_size;
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }

    // Reads from the server, never from this client's cache: through the
    // direct descriptor in whole aligned blocks (what direct reads need),
    // else after dropping the cached pages of the range.
    long readFromServer(std::uint64_t offset, void* buffer, std::size_t n) {
        std::uint64_t from = offset / kPage * kPage, to = (offset + n + kPage - 1) / kPage * kPage;
        std::size_t want = static_cast<std::size_t>(to - from);
        if (direct_ < 0) {
            // Only whole pages inside the range are dropped: the range is
            // widened to the pages it touches.
            ::posix_fadvise(fd_, static_cast<off_t>(from), static_cast<off_t>(want), POSIX_FADV_DONTNEED);
            return readAll(fd_, offset, buffer, n);
        }
        if (want > bounceSize_) {
            void* b = std::aligned_alloc(kPage, want);
            if (!b) return -1;
            std::free(bounce_);
            bounce_ = static_cast<char*>(b);
            bounceSize_ = want;
        }
        // A direct read ends short only at the end of the file (the next
        // one would start off the block bounds).
        std::size_t done = 0;
        while (done < want) {
            ssize_t r = ::pread(direct_, bounce_ + done, want - done, static_cast<off_t>(from + done));
            if (r < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            done += static_cast<std::size_t>(r);
            if (r == 0 || done % kPage) break;
        }
        std::size_t skip = static_cast<std::size_t>(offset - from);
        std::size_t got = done > skip ? std::min(n, done - skip) : 0;
        std::memcpy(buffer, bounce_ + skip, got);
        return static_cast<long>(got);
    }

    int fd_;
    int direct_;
    bool network_;
    bool noMap_ = false;
    bool cut_ = false;
    void* map_ = nullptr;
    std::size_t span_ = 0;
    int slot_ = -1;
    char* bounce_ = nullptr;
    std::size_t bounceSize_ = 0;
    // Blocks of pages looked at, and pages stored into, since the mapping
    // last let its pages go; the last of each met; the highest block looked
    // at (the end of a growing file).
    NumberSet<64> blocks_;
    NumberSet<2048> stored_;
    std::uint64_t lastBlock_ = ~std::uint64_t{0}, lastStored_ = ~std::uint64_t{0}, endBlock_ = 0;
    static constexpr std::size_t kBlockPages = 16, kBlocks = 16, kStoredPages = 768;
    static_assert(kBlocks < 64 / 2 && kStoredPages < 2048 / 2);
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> open(const std::string& path, bool create) override {
        // A file made anew is made under its own name, never through a link
        // planted there (base::openPlainFile): the linked file stays as it is.
        // An existing one is opened as every file of the data folder is
        // (base::openFile): no link followed, a plain file of one name only.
        return adopt(path, create ? base::openPlainFile(path, base::PlainWrite::Empty, true) : base::openFile(path, O_RDWR));
    }
    std::unique_ptr<File> openNew(const std::string& path) override {
        // (A link at the name is a file there too: never followed.)
        return adopt(path, base::openFile(path, O_RDWR | O_CREAT | O_EXCL));
    }
    bool remove(const std::string& path) override { return base::removeFile(path); }

private:
    static std::unique_ptr<File> adopt(const std::string& path, int fd) {
        if (fd < 0) return nullptr;
        Sharing s = sharingSetting().load();
        bool network = s == Sharing::Network || (s == Sharing::Automatic && networkByType(fd));
        int direct = -1;
        if (network) {
            direct = base::openFile(path, O_RDONLY | O_DIRECT);
            // Without direct reads the cached pages are dropped before each
            // read; reading ahead would only fill them again.
            if (direct < 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
        }
        return std::make_unique<PosixFile>(fd, network, direct);
    }
};

// The path whose making FileSystemWrapper::openNew has under way on this
// thread, for its open to hand on below as openNew.
thread_local const std::string* madeNew = nullptr;

std::shared_ptr<FileSystem>& installed() {
    static std::shared_ptr<FileSystem> fs = posixFileSystem();
    return fs;
}

} // namespace

bool File::load(std::uint64_t, void*, std::size_t) { return false; }
bool File::lockedElsewhere(std::uint64_t offset, std::uint64_t length) {
    if (!lock(offset, length, LockKind::Shared, false)) return true;
    unlock(offset, length);
    return false;
}
bool File::store(std::uint64_t, const void*, std::size_t) { return false; }

FileView File::view(std::uint64_t, std::size_t) { return {}; }

bool File::namedBy(const std::string&) { return true; }

std::string File::version() { return {}; }

std::uint64_t File::holes(std::uint64_t, std::uint64_t, std::uint64_t) { return 0; }

void writeFailed(const std::string& file) {
    if (errno == ENOSPC) throw base::NoSpaceError(file);
    throw base::RuntimeError("Errore di scrittura", file);
}

bool FileSystem::rename(const std::string& from, const std::string& to) { return base::renameFile(from, to); }

bool FileSystem::renameNew(const std::string& from, const std::string& to) { return base::renameNew(from, to); }

bool FileSystem::exchange(const std::string& a, const std::string& b) { return base::exchangeFiles(a, b); }

bool FileSystem::link(const std::string& from, const std::string& to) { return base::linkFile(from, to); }

std::string FileSystem::makeUniqueFolder(const std::string& pattern) { return base::makeUniqueFolder(pattern); }

bool FileSystem::syncFolder(const std::string& folder) { return base::syncFolder(folder); }

std::unique_ptr<File> FileSystemWrapper::open(const std::string& path, bool create) {
    if (create && madeNew && *madeNew == path) {
        madeNew = nullptr;
        return target_->openNew(path);
    }
    return target_->open(path, create);
}

std::unique_ptr<File> FileSystemWrapper::openNew(const std::string& path) {
    // Through open, which the wrappers of tests override to wrap the files
    // they open: the new file is wrapped as every other, and its making
    // reaches the file system below as openNew.
    const std::string* const outer = std::exchange(madeNew, &path);
    struct Back {
        const std::string* outer;
        ~Back() { madeNew = outer; }
    } back{outer};
    return this->open(path, true);
}

std::shared_ptr<FileSystem> posixFileSystem() {
    static std::shared_ptr<FileSystem> fs = std::make_shared<PosixFileSystem>();
    return fs;
}

FileSystem& fileSystem() { return *installed(); }

void setFileSystem(std::shared_ptr<FileSystem> fs) { installed() = fs ? std::move(fs) : posixFileSystem(); }

void setSharing(Sharing s) { sharingSetting().store(s); }

bool onNetworkShare(const std::string& path) {
    Sharing s = sharingSetting().load();
    if (s != Sharing::Automatic) return s == Sharing::Network;
    std::error_code ec;
    std::filesystem::path p(path);
    if (!std::filesystem::exists(p, ec)) p = p.parent_path().empty() ? "." : p.parent_path();
    struct statfs st {};
    return ::statfs(p.c_str(), &st) == 0 && networkType(static_cast<unsigned long>(st.f_type));
}

namespace {

// A mount point as the mount table writes it: blanks, tabs, line breaks and
// backslashes as octal escapes.
std::string unescapeMount(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            int v = 0;
            bool octal = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                char c = text[i + k];
                if (c < '0' || c > '7') octal = false;
                else v = v * 8 + (c - '0');
            }
            if (octal) {
                out += static_cast<char>(v);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Every mount of this process's mount table: its mount point and type.
std::vector<std::pair<std::filesystem::path, std::string>> mounts() {
    std::vector<std::pair<std::filesystem::path, std::string>> out;
    std::FILE* f = std::fopen("/proc/self/mounts", "re");
    if (!f) return out;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        char dev[1024], point[2048], fstype[256];
        if (std::sscanf(line, "%1023s %2047s %255s", dev, point, fstype) == 3) out.emplace_back(unescapeMount(point), fstype);
    }
    std::fclose(f);
    return out;
}

// The mount point and type of the file system holding path (an existing
// folder), as this process's mount table has them.
bool mountOf(const std::filesystem::path& path, std::filesystem::path& mount, std::string& type) {
    std::string best;
    for (const auto& [point, fstype] : mounts()) {
        std::string mp = point.string();
        std::string p = path.string();
        bool inside = p == mp || mp == "/" || (p.size() > mp.size() && p.compare(0, mp.size(), mp) == 0 && p[mp.size()] == '/');
        // The last of equal mount points is the one in force.
        if (inside && mp.size() >= best.size()) {
            best = mp;
            type = fstype;
        }
    }
    mount = best;
    return !best.empty();
}

// The translators a GlusterFS client runs that cache what the server holds,
// by their type, with the volume option that switches each off.
constexpr std::pair<const char*, const char*> kGlusterCaches[] = {
    {"performance/write-behind", "performance.write-behind"}, {"performance/io-cache", "performance.io-cache"},
    {"performance/quick-read", "performance.quick-read"},     {"performance/md-cache", "performance.stat-prefetch"},
    {"performance/read-ahead", "performance.read-ahead"},     {"performance/open-behind", "performance.open-behind"},
    {"performance/readdir-ahead", "performance.readdir-ahead"}, {"performance/nl-cache", "performance.nl-cache"},
};
constexpr const char* kWritebackOption = "kernel-writeback-cache";

// The caches of the GlusterFS client whose root is mounted at `root`, read
// from its ".meta" folder (the client's graph in force, one folder per
// translator with its type; its command line). False when the graph cannot
// be read there (a mount of a sub-folder of the volume has no ".meta").
bool glusterCaches(const std::filesystem::path& root, std::vector<std::string>& ordered) {
    std::error_code ec;
    std::vector<std::string> on;
    int translators = 0;
    for (const auto& e : std::filesystem::directory_iterator(root / ".meta" / "graphs" / "active", ec)) {
        std::FILE* f = std::fopen((e.path() / "type").c_str(), "re");
        if (!f) continue;
        char text[128] = {};
        std::size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        std::string t(text, n);
        while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
        if (!t.empty()) ++translators;
        for (const auto& [kind, option] : kGlusterCaches)
            if (t == kind && std::find(on.begin(), on.end(), option) == on.end()) on.emplace_back(option);
    }
    // Every client runs a graph of several translators: none read is a
    // graph not seen.
    std::FILE* f = std::fopen((root / ".meta" / "cmdline").c_str(), "re");
    if (ec || translators == 0 || !f) {
        if (f) std::fclose(f);
        return false;
    }
    // In the order the options are listed above, whatever the folder's.
    ordered.clear();
    for (const auto& [kind, option] : kGlusterCaches)
        if (std::find(on.begin(), on.end(), option) != on.end()) ordered.emplace_back(option);
    // The kernel's write-back cache is a mount option: the client's command
    // line shows it.
    char text[8192] = {};
    std::string line(text, std::fread(text, 1, sizeof text - 1, f));
    std::fclose(f);
    const std::string flag = "--kernel-writeback-cache=";
    if (std::size_t at = line.find(flag); at != std::string::npos) {
        std::string value = line.substr(at + flag.size(), line.find_first_of(" \"", at + flag.size()) - at - flag.size());
        if (value == "yes" || value == "on" || value == "true" || value == "enable" || value == "1") ordered.emplace_back(kWritebackOption);
    }
    return true;
}

} // namespace

// A folder whose mount shows no graph (a bind mount of a sub-folder of the
// volume) is looked at through another mount of the same client; where no
// mount of it shows one, every option is named: the caches may be on.
std::vector<std::string> clientCaches(const std::string& folder) {
    std::vector<std::string> on;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(folder, ec);
    std::filesystem::path mount;
    std::string type;
    if (ec || !mountOf(p, mount, type) || type != "fuse.glusterfs") return on;
    if (glusterCaches(mount, on)) return on;
    // Where the folder's mount shows no graph (a bind mount of a sub-folder),
    // another mount of the same client (the same file system device) does.
    struct stat at {};
    if (::stat(p.c_str(), &at) == 0)
        for (const auto& [point, fstype] : mounts()) {
            struct stat st {};
            if (fstype == type && point != mount && ::stat(point.c_str(), &st) == 0 && st.st_dev == at.st_dev &&
                glusterCaches(point, on))
                return on;
        }
    // Caches that cannot be seen may be on: every option is to be checked.
    on.clear();
    for (const auto& [kind, option] : kGlusterCaches) on.emplace_back(option);
    on.emplace_back(kWritebackOption);
    return on;
}

} // namespace table
