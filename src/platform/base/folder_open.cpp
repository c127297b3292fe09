#include "platform/base/folder_open.hpp"

#include "platform/base/data_path.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

namespace fs = std::filesystem;

namespace base {
namespace {

// A descriptor closed when the last holder lets it go.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The data folder's handle, opened again only when the data folder's path
// changes (or the folder it held was removed).
struct FolderHandle {
    std::mutex mutex;
    std::string path;
    std::shared_ptr<Fd> fd;
};
FolderHandle& handleSlot() {
    static FolderHandle h;
    return h;
}

std::shared_ptr<Fd> folderHandle(const fs::path& folder) {
    FolderHandle& h = handleSlot();
    std::lock_guard lock(h.mutex);
    if (h.fd && h.path == folder.native()) {
        struct stat st {};
        if (::fstat(h.fd->fd, &st) == 0 && st.st_nlink > 0) return h.fd;
    }
    // The folder's own path is opened as given: it may be a link or a mount.
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    h.path = folder.native();
    h.fd = std::make_shared<Fd>(fd);
    return h.fd;
}

// Where a path is opened from: the data folder's handle (or a place root's)
// and the path beneath it, or (outside them) the current folder and the path
// as given.
struct Place {
    std::shared_ptr<Fd> base;  // null: AT_FDCWD
    std::string rel;           // beneath base; "." for the folder itself
    bool beneath = false;
    bool inData = false;       // beneath the data folder (not a place root)
    bool linked = false;       // a place root whose own name is a link now: nothing is reached
    int dirfd() const { return base ? base->fd : AT_FDCWD; }
};

// The path of `whole` beneath `folder` (both absolute and normal), "." for
// the folder itself; nullopt when it does not lie there.
std::optional<std::string> beneathOf(const fs::path& folder, const fs::path& whole) {
    auto f = folder.begin(), w = whole.begin();
    for (; f != folder.end() && !f->empty(); ++f, ++w)
        if (w == whole.end() || *f != *w) return std::nullopt;
    fs::path rel;
    for (; w != whole.end(); ++w)
        if (!w->empty()) rel /= *w;
    return rel.empty() ? std::string(".") : rel.native();
}

// The place roots that live now, each with its handle once opened.
struct Root {
    fs::path folder;
    std::size_t holders = 0;
    std::shared_ptr<Fd> fd;
};
struct Roots {
    std::mutex mutex;
    std::vector<Root> list;
};
Roots& roots() {
    static Roots r;
    return r;
}

fs::path normalFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path whole = (folder.is_absolute() ? folder : fs::current_path(ec) / folder).lexically_normal();
    if (!whole.has_filename() && whole.has_parent_path() && whole != whole.root_path()) whole = whole.parent_path();
    return whole;
}

// The place root holding `whole` (the longest) with its handle, and the path
// beneath it; nullopt when no root holds it or the root's folder is not there
// yet (nothing beneath it to keep).
std::optional<Place> rootPlace(const fs::path& whole) {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    Root* best = nullptr;
    std::string rel;
    for (Root& root : r.list)
        if (const auto under = beneathOf(root.folder, whole))
            if (!best || root.folder.native().size() > best->folder.native().size()) {
                best = &root;
                rel = *under;
            }
    if (!best) return std::nullopt;
    struct stat st {};
    if (!best->fd || ::fstat(best->fd->fd, &st) != 0 || st.st_nlink == 0) {
        // The root's own path is opened as the workstation gives it, its
        // last name not followed: a place someone swapped for a link (to a
        // folder of the clerk's) leads nowhere.
        const int fd = ::open(best->folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            struct stat link {};
            if (::lstat(best->folder.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
            Place p;
            p.linked = true;
            return p;
        }
        best->fd = std::make_shared<Fd>(fd);
    }
    Place p;
    p.base = best->fd;
    p.rel = rel;
    p.beneath = true;
    return p;
}

std::optional<Place> place(const fs::path& path) {
    // A relative path while the data folder is the current folder: beneath
    // the current folder as it stands (the kernel resolves it from there),
    // unless it climbs out of it.
    if (path.is_relative() && dataFolderIsCurrent()) {
        fs::path rel;
        bool climbs = false;
        for (const fs::path& part : path.lexically_normal()) {
            if (part.empty() || part == ".") continue;
            climbs = climbs || (rel.empty() && part == "..");
            rel /= part;
        }
        if (!climbs) {
            Place p;
            p.beneath = true;
            p.inData = true;
            p.rel = rel.empty() ? std::string(".") : rel.native();
            return p;
        }
    }
    std::error_code ec;
    const fs::path folder = dataFolder().lexically_normal();
    const fs::path whole = (path.is_absolute() ? path : fs::current_path(ec) / path).lexically_normal();
    Place p;
    const std::optional<std::string> under = beneathOf(folder, whole);
    if (!under) {
        if (std::optional<Place> root = rootPlace(whole)) {
            if (root->linked) return errno = ELOOP, std::nullopt;
            return root;
        }
        p.rel = path.native();
        return p;
    }
    p.beneath = true;
    p.inData = true;
    p.rel = *under;
    p.base = folderHandle(folder);
    if (!p.base) return std::nullopt;
    return p;
}

std::vector<std::string> split(const std::string& rel) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rel.size(); ++i)
        if (i == rel.size() || rel[i] == '/') {
            if (i > start) parts.push_back(rel.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::atomic<bool> noOpenat2{false};

// openat beneath `dirfd`, following no link and never climbing out: the
// kernel's resolution where it has it, else one name at a time.
int openBeneath(int dirfd, const std::string& rel, int flags, unsigned mode) {
    if (!noOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags);
        how.mode = ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) ? mode : 0;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        for (;;) {
            const long fd = ::syscall(SYS_openat2, dirfd, rel.c_str(), &how, sizeof how);
            if (fd >= 0) return static_cast<int>(fd);
            if (errno == EINTR || errno == EAGAIN) continue;
            if (errno != ENOSYS) return -1;
            noOpenat2.store(true, std::memory_order_relaxed);
            break;
        }
    }
    const std::vector<std::string> parts = split(rel);
    if (parts.empty()) return ::openat(dirfd, ".", flags, mode);
    std::shared_ptr<Fd> at;
    int cur = dirfd;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "..") return errno = EXDEV, -1;
        if (parts[i] == ".") continue;
        const int next = ::openat(cur, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return -1;
        at = std::make_shared<Fd>(next);
        cur = next;
    }
    if (parts.back() == "..") return errno = EXDEV, -1;
    return ::openat(cur, parts.back().c_str(), flags | O_NOFOLLOW, mode);
}

bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

// Looks at what was opened: the kind meant, no second name when written;
// then lets the descriptor block and cuts it when asked.
int checked(int fd, int flags) {
    if (fd < 0) return -1;
    struct stat st {};
    int refusal = 0;
    if (::fstat(fd, &st) != 0) refusal = errno;
    else if ((flags & O_DIRECTORY) ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) refusal = EINVAL;
    else if (writes(flags) && st.st_nlink > 1) refusal = EMLINK;
    else if (!(flags & O_PATH) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
    else if ((flags & O_TRUNC) && st.st_size > 0 && ::ftruncate(fd, 0) != 0) refusal = errno;
    if (refusal == 0) return fd;
    ::close(fd);
    errno = refusal;
    return -1;
}

// The folder holding a path's last name, opened as the path's place says,
// and that name.
struct NameAt {
    std::shared_ptr<Fd> folder;
    std::string name;
    bool beneath = false;
    int fd() const { return folder ? folder->fd : AT_FDCWD; }
};

std::optional<NameAt> parentOf(const fs::path& path) {
    const std::optional<Place> p = place(path);
    if (!p) return std::nullopt;
    const fs::path rel(p->rel);
    NameAt out;
    out.beneath = p->beneath;
    out.name = rel.filename().string();
    if (out.name.empty() || out.name == "." || out.name == "..") return errno = EINVAL, std::nullopt;
    const fs::path up = rel.parent_path();
    if (p->beneath) {
        // A name in the folder itself: its handle (none for the current
        // folder, named by AT_FDCWD).
        if (up.empty()) {
            out.folder = p->base;
            return out;
        }
        const int fd = openBeneath(p->dirfd(), up.string(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0) return std::nullopt;
        out.folder = std::make_shared<Fd>(fd);
    } else if (!up.empty()) {
        const int fd = ::open(up.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        out.folder = std::make_shared<Fd>(fd);
    }
    return out;
}

FileKind kindOf(mode_t m) {
    if (S_ISREG(m)) return FileKind::Regular;
    if (S_ISDIR(m)) return FileKind::Folder;
    if (S_ISLNK(m)) return FileKind::Link;
    return FileKind::Other;
}

fs::file_time_type fileTime(const struct timespec& t) {
    using namespace std::chrono;
    const auto since = seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
    return fs::file_time_type::clock::from_sys(sys_time<nanoseconds>(duration_cast<nanoseconds>(since)));
}

bool removeTreeAt(int dirfd, const std::string& name) {
    const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return ::unlinkat(dirfd, name.c_str(), 0) == 0 || errno == ENOENT;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    for (const std::string& n : names) ok = removeTreeAt(::dirfd(d), n) && ok;
    ::closedir(d);
    return ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
}

} // namespace

void forgetFolderHandle() {
    FolderHandle& h = handleSlot();
    std::lock_guard lock(h.mutex);
    h.fd.reset();
    h.path.clear();
}

bool inDataFolder(const fs::path& path) {
    const std::optional<Place> p = place(path);
    return !p || p->inData;
}

PlaceRoot::PlaceRoot(const fs::path& folder) : folder_(normalFolder(folder)) {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    for (Root& root : r.list)
        if (root.folder == folder_) {
            ++root.holders;
            return;
        }
    r.list.push_back({folder_, 1, nullptr});
}

PlaceRoot::~PlaceRoot() {
    Roots& r = roots();
    std::lock_guard lock(r.mutex);
    for (auto it = r.list.begin(); it != r.list.end(); ++it)
        if (it->folder == folder_) {
            if (--it->holders == 0) r.list.erase(it);
            return;
        }
}

bool inPlace(const fs::path& path) {
    const std::optional<Place> p = place(path);
    return p && p->beneath && !p->inData;
}

bool removeOwnFolder(const fs::path& path) { return removeOwnFolder(path, {}); }

bool removeOwnFolder(const fs::path& path, const std::function<bool(const OpenedFolder&)>& ours, const std::string& last) {
    const std::optional<NameAt> at = parentOf(path);
    if (!at) return false;
    const int fd = ::openat(at->fd(), at->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        return errno = EPERM, false;
    }
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    bool folderInside = false;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat in {};
        if (::fstatat(::dirfd(d), e->d_name, &in, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(in.st_mode)) folderInside = true;
        else names.push_back(n);
    }
    if (ours) {
        OpenedFolder seen{static_cast<std::uint64_t>(st.st_ino), names, folderInside, {}, {}};
        const int folder = ::dirfd(d);
        seen.read = [folder](const std::string& name, std::size_t bound) -> std::optional<std::string> {
            const int f = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (f < 0) return std::nullopt;
            struct stat fs {};
            std::optional<std::string> text;
            if (::fstat(f, &fs) == 0 && S_ISREG(fs.st_mode) && static_cast<std::uint64_t>(fs.st_size) <= bound) {
                text.emplace();
                char buf[4096];
                ssize_t n = 0;
                while (text->size() <= bound && (n = ::read(f, buf, sizeof buf)) > 0) text->append(buf, static_cast<std::size_t>(n));
                if (n < 0 || text->size() > bound) text.reset();
            }
            ::close(f);
            return text;
        };
        seen.moveOut = [folder](const std::string& name, const fs::path& to) {
            struct stat was {}, now {};
            if (!plainName(name)) return errno = EINVAL, false;
            if (::fstatat(folder, name.c_str(), &was, AT_SYMLINK_NOFOLLOW) != 0) return false;
            if (!S_ISREG(was.st_mode)) return errno = EINVAL, false;
            const std::optional<NameAt> b = parentOf(to);
            if (!b || ::renameat(folder, name.c_str(), b->fd(), b->name.c_str()) != 0) return false;
            if (::fstatat(b->fd(), b->name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == was.st_ino &&
                now.st_dev == was.st_dev)
                return true;
            (void)::renameat(b->fd(), b->name.c_str(), folder, name.c_str());
            return errno = EINVAL, false;
        };
        if (!ours(seen)) {
            ::closedir(d);
            return errno = EPERM, false;
        }
    }
    bool ok = !folderInside;
    std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n != last; });
    for (const std::string& n : names) ok = (::unlinkat(::dirfd(d), n.c_str(), 0) == 0 || errno == ENOENT) && ok;
    ::closedir(d);
    if (!ok) return errno = folderInside ? ENOTEMPTY : errno, false;
    return ::unlinkat(at->fd(), at->name.c_str(), AT_REMOVEDIR) == 0;
}

int openFile(const fs::path& path, int flags, unsigned mode) {
    const std::optional<Place> p = place(path);
    if (!p) return -1;
    // A path handle takes no other flag.
    const int how = (flags & ~O_TRUNC) | O_CLOEXEC | ((flags & O_PATH) ? 0 : O_NOCTTY | O_NONBLOCK);
    if (p->beneath) return checked(openBeneath(p->dirfd(), p->rel, how, mode), flags);
    // Outside the folder: a link is followed only to be read.
    return checked(::open(p->rel.c_str(), writes(flags) || (flags & O_CREAT) ? how | O_NOFOLLOW : how, mode), flags);
}

int openFolder(const fs::path& path) { return openFile(path, O_RDONLY | O_DIRECTORY); }

namespace {

// fileInfo, and with `neverFollow` its last name not followed outside the
// data folder either.
FileInfo infoOf(const fs::path& path, bool neverFollow) {
    FileInfo info;
    const std::optional<NameAt> at = parentOf(path);
    struct stat st {};
    if (!at) {
        // The folder itself, or a folder on the way that is missing or refused.
        if (errno == EINVAL) {
            const int fd = openFile(path, O_PATH | O_DIRECTORY);
            if (fd >= 0 && ::fstat(fd, &st) == 0) {
                // The folder's own information, as any entry's.
                info.kind = FileKind::Folder;
                info.size = static_cast<std::uint64_t>(st.st_size);
                info.links = st.st_nlink;
                info.inode = st.st_ino;
                info.modified = fileTime(st.st_mtim);
            }
            if (fd >= 0) ::close(fd);
        } else if (errno != ENOENT && errno != ENOTDIR) {
            info.kind = FileKind::Unreadable;
        }
        return info;
    }
    // Outside the folder a link is looked through, as it is opened.
    if (::fstatat(at->fd(), at->name.c_str(), &st, at->beneath || neverFollow ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
        if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) info.kind = FileKind::Unreadable;
        return info;
    }
    info.kind = kindOf(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.links = st.st_nlink;
    info.inode = st.st_ino;
    info.modified = fileTime(st.st_mtim);
    return info;
}

} // namespace

FileInfo fileInfo(const fs::path& path) { return infoOf(path, false); }
FileInfo nameInfo(const fs::path& path) { return infoOf(path, true); }

bool isPlainFile(const fs::path& path) { return fileInfo(path).regular(); }
bool isFolder(const fs::path& path) { return fileInfo(path).folder(); }
bool fileExists(const fs::path& path) { return fileInfo(path).exists(); }

std::vector<FolderEntry> listFolder(const fs::path& folder) {
    std::vector<FolderEntry> out;
    // Outside the folder a link among the names is looked through.
    const std::optional<Place> at = place(folder);
    const int follow = !at || at->beneath ? AT_SYMLINK_NOFOLLOW : 0;
    const int fd = openFolder(folder);
    if (fd < 0) return out;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return out;
    }
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        FolderEntry entry;
        entry.name = n;
        entry.path = folder / n;
        struct stat st {};
        if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK)
            entry.kind = e->d_type == DT_REG ? FileKind::Regular : e->d_type == DT_DIR ? FileKind::Folder : FileKind::Other;
        else if (::fstatat(::dirfd(d), e->d_name, &st, follow) == 0)
            entry.kind = kindOf(st.st_mode);
        else
            entry.kind = FileKind::Link;  // a link to nothing
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

bool removeFile(const fs::path& path) {
    const std::optional<NameAt> at = parentOf(path);
    return at && ::unlinkat(at->fd(), at->name.c_str(), 0) == 0;
}

bool removeFolder(const fs::path& path) {
    const std::optional<NameAt> at = parentOf(path);
    return at && ::unlinkat(at->fd(), at->name.c_str(), AT_REMOVEDIR) == 0;
}

bool removeTree(const fs::path& path) {
    const std::optional<NameAt> at = parentOf(path);
    return at && removeTreeAt(at->fd(), at->name);
}

bool renameFile(const fs::path& from, const fs::path& to) {
    const std::optional<NameAt> a = parentOf(from);
    const std::optional<NameAt> b = a ? parentOf(to) : std::nullopt;
    return b && ::renameat(a->fd(), a->name.c_str(), b->fd(), b->name.c_str()) == 0;
}

bool renameNew(const fs::path& from, const fs::path& to) {
    const std::optional<NameAt> a = parentOf(from);
    const std::optional<NameAt> b = a ? parentOf(to) : std::nullopt;
    if (!b) return false;
    if (::renameat2(a->fd(), a->name.c_str(), b->fd(), b->name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system that cannot refuse a taken name in the rename itself.
    struct stat st {};
    if (::fstatat(b->fd(), b->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return errno = EEXIST, false;
    if (errno != ENOENT) return false;
    return ::renameat(a->fd(), a->name.c_str(), b->fd(), b->name.c_str()) == 0;
}

bool exchangeFiles(const fs::path& x, const fs::path& y) {
    const std::optional<NameAt> a = parentOf(x);
    const std::optional<NameAt> b = a ? parentOf(y) : std::nullopt;
    if (!b) return false;
    if (::renameat2(a->fd(), a->name.c_str(), b->fd(), b->name.c_str(), RENAME_EXCHANGE) == 0) return true;
    // A file system that cannot exchange two names says so as EINVAL.
    if (errno == EINVAL) errno = ENOTSUP;
    return false;
}

bool linkFile(const fs::path& from, const fs::path& to) {
    const std::optional<NameAt> a = parentOf(from);
    const std::optional<NameAt> b = a ? parentOf(to) : std::nullopt;
    return b && ::linkat(a->fd(), a->name.c_str(), b->fd(), b->name.c_str(), 0) == 0;
}

bool makeFolder(const fs::path& path, unsigned mode) {
    const std::optional<NameAt> at = parentOf(path);
    if (!at) return false;
    if (::mkdirat(at->fd(), at->name.c_str(), static_cast<mode_t>(mode)) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::fstatat(at->fd(), at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = S_ISLNK(st.st_mode) ? ELOOP : EEXIST;
    return false;
}

bool makeFolders(const fs::path& path, unsigned mode) {
    const fs::path normal = path.lexically_normal();
    if (normal.empty() || isFolder(normal)) return isFolder(normal) || normal.empty();
    const fs::path up = normal.has_filename() ? normal.parent_path() : normal.parent_path().parent_path();
    if (!up.empty() && up != normal && !isFolder(up) && !makeFolders(up, mode)) return false;
    return makeFolder(normal, mode);
}

std::string makeUniqueFolder(const std::string& pattern) {
    if (pattern.size() < 6 || pattern.compare(pattern.size() - 6, 6, "XXXXXX") != 0) return errno = EINVAL, std::string();
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937_64 gen((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ static_cast<std::uint64_t>(::getpid()));
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = pattern;
        for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = letters[gen() % (sizeof letters - 1)];
        const std::optional<NameAt> at = parentOf(name);
        if (!at) return std::string();
        if (::mkdirat(at->fd(), at->name.c_str(), 0700) == 0) return name;
        if (errno != EEXIST) return std::string();
    }
    return std::string();
}

bool setFileTime(const fs::path& path, fs::file_time_type when) {
    // A plain file of one name only: the time of a file elsewhere that has
    // a second name here is never changed.
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink > 1) {
        ::close(fd);
        errno = EMLINK;
        return false;
    }
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(fs::file_time_type::clock::to_sys(when).time_since_epoch()).count();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    times[1].tv_nsec = static_cast<long>(ns % 1000000000);
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1000000000;
        --times[1].tv_sec;
    }
    const bool ok = ::futimens(fd, times) == 0;
    ::close(fd);
    return ok;
}

bool syncFolder(const fs::path& folder) {
    const int fd = openFolder(folder.empty() ? fs::path(".") : folder);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

std::optional<std::uint64_t> freeSpace(const fs::path& folder) {
    const int fd = openFile(folder, O_PATH | O_DIRECTORY);
    if (fd < 0) return std::nullopt;
    struct statvfs st {};
    const bool ok = ::fstatvfs(fd, &st) == 0;
    ::close(fd);
    if (!ok) return std::nullopt;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

bool folderWritable(const fs::path& folder) {
    const int fd = openFile(folder, O_PATH | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> readFile(const fs::path& path, std::size_t bound) {
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= bound) {
        bytes.emplace();
        bytes->reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) bytes.reset();
            if (n <= 0) break;
            if (bytes->size() + static_cast<std::size_t>(n) > bound) {
                bytes.reset();
                errno = EFBIG;
                break;
            }
            bytes->append(buf, static_cast<std::size_t>(n));
        }
    } else {
        errno = EFBIG;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return bytes;
}

int openPort(const fs::path& path, PortUse use) {
    const std::string text = path.string();
    if (text.size() < 2 || text.front() != '/') return errno = EINVAL, -1;
    const std::vector<std::string> parts = split(text.substr(1));
    if (parts.empty() || parts.size() != static_cast<std::size_t>(std::count(text.begin(), text.end(), '/')))
        return errno = EINVAL, -1;
    for (const std::string& part : parts)
        if (part == "." || part == "..") return errno = EINVAL, -1;
    std::shared_ptr<Fd> at = std::make_shared<Fd>(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at->fd < 0) return -1;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(at->fd, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return errno == ENOTDIR ? (errno = ELOOP, -1) : -1;
        at = std::make_shared<Fd>(next);
    }
    const char* last = parts.back().c_str();
    struct stat st {};
    if (::fstatat(at->fd, last, &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISLNK(st.st_mode)) return errno = ELOOP, -1;
    const bool serial = use == PortUse::Serial;
    if (!S_ISCHR(st.st_mode) && (serial || !S_ISFIFO(st.st_mode))) return errno = EINVAL, -1;
    if (use == PortUse::Look && S_ISFIFO(st.st_mode))
        return ::openat(at->fd, last, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    // Non-blocking, so that a queue with no reader refuses at once instead
    // of holding the print; nothing is made where nothing stands. What was
    // opened is looked at again: the name may have changed in between.
    const int fd = ::openat(at->fd, last, (serial ? O_RDWR : O_WRONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == EISDIR ? (errno = EINVAL, -1) : -1;
    int refusal = 0;
    if (::fstat(fd, &st) != 0) refusal = errno;
    else if (!S_ISCHR(st.st_mode) && (serial || !S_ISFIFO(st.st_mode))) refusal = EINVAL;
    else if (!serial && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
    if (refusal == 0) return fd;
    ::close(fd);
    return errno = refusal, -1;
}

bool writeAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return errno = n < 0 ? errno : EIO, false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// The folder `dir`, made when missing, opened when it is a folder of this
// user's that nobody else may enter.
int ownFolder(const fs::path& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOTDIR ? (errno = ELOOP, -1) : -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
        return fd;
    ::close(fd);
    return errno = EPERM, -1;
}

// The private folder's path and handle (-1 when neither place serves).
std::pair<fs::path, int> openPrivateFolder() {
    auto absolute = [](const char* v) { return v && v[0] == '/' ? fs::path(v) : fs::path(); };
    int error = ENOENT;
    if (const fs::path run = absolute(std::getenv("XDG_RUNTIME_DIR")); !run.empty()) {
        if (const int fd = ownFolder(run / "quivo"); fd >= 0) return {run / "quivo", fd};
        error = errno;
    }
    fs::path cache = absolute(std::getenv("XDG_CACHE_HOME"));
    if (cache.empty())
        if (const fs::path home = absolute(std::getenv("HOME")); !home.empty()) {
            cache = home / ".cache";
            if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) cache.clear();
        }
    if (!cache.empty()) {
        if (const int fd = ownFolder(cache / "quivo"); fd >= 0) return {cache / "quivo", fd};
        error = errno;
    }
    return {fs::path(), (errno = error, -1)};
}

} // namespace

std::optional<fs::path> privateFolder() {
    const auto [path, fd] = openPrivateFolder();
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return path;
}

namespace {

// The copies this process made, by name and file, so that only they are
// taken away again (a copy of the same name another program of the clerk's
// made since stays); those an outside program may still read when the
// program ends go then.
struct HandedCopy {
    std::string name;
    ino_t inode;
    bool atEnd = false;
};
struct HandedCopies {
    std::mutex lock;
    std::vector<HandedCopy> made;
    ~HandedCopies() { removeWhere([](const HandedCopy& c) { return c.atEnd; }); }
    // Removes the copies `pick` takes that are still as this process wrote them.
    template <class Pick>
    void removeWhere(Pick pick) {
        const std::lock_guard<std::mutex> hold(lock);
        if (std::none_of(made.begin(), made.end(), pick)) return;
        const auto [folder, dirfd] = openPrivateFolder();
        if (dirfd < 0) return;
        const Fd dir(dirfd);
        std::erase_if(made, [&](const HandedCopy& c) {
            if (!pick(c)) return false;
            struct stat st {};
            if (::fstatat(dir.fd, c.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                st.st_ino == c.inode)
                ::unlinkat(dir.fd, c.name.c_str(), 0);
            return true;
        });
    }
};
HandedCopies& handedCopies() {
    static HandedCopies copies;
    return copies;
}

// Writes a new copy `name` in the private folder through `fill`, which is
// handed the copy's descriptor; the copy replaces an older one of that name
// only once it is whole.
std::optional<fs::path> writeCopy(std::string_view name, const std::function<bool(int)>& fill) {
    if (!plainName(name)) return errno = EINVAL, std::nullopt;
    const auto [folder, dirfd] = openPrivateFolder();
    if (dirfd < 0) return std::nullopt;
    const Fd dir(dirfd);
    static std::atomic<unsigned> serial{0};
    const std::string temp = ".copia-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    bool ok = fill(fd);
    int error = errno;
    struct stat st {};
    if (ok && ::fstat(fd, &st) != 0) ok = false, error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && ::renameat(dir.fd, temp.c_str(), dir.fd, std::string(name).c_str()) == 0) {
        HandedCopies& copies = handedCopies();
        const std::lock_guard<std::mutex> hold(copies.lock);
        std::erase_if(copies.made, [&](const HandedCopy& c) { return c.name == name; });
        copies.made.push_back({std::string(name), st.st_ino});
        return folder / std::string(name);
    }
    if (ok) error = errno;
    ::unlinkat(dir.fd, temp.c_str(), 0);
    return errno = error, std::nullopt;
}

} // namespace

std::optional<fs::path> privateCopy(std::string_view name, std::string_view bytes) {
    return writeCopy(name, [bytes](int fd) { return writeAll(fd, bytes); });
}

std::optional<fs::path> handedCopy(const fs::path& file) {
    const int in = openFile(file, O_RDONLY);
    if (in < 0) return std::nullopt;
    const Fd source(in);
    struct stat st {};
    if (::fstat(in, &st) != 0) return std::nullopt;
    if (static_cast<std::uint64_t>(st.st_size) > kWholeFileBound) return errno = EFBIG, std::nullopt;
    // Through a buffer of its own size, whatever the file's: a long print
    // costs the workstation no more memory than a short one.
    return writeCopy(file.filename().string(), [in](int out) {
        char buf[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!writeAll(out, std::string_view(buf, static_cast<std::size_t>(n)))) return false;
        }
    });
}

void removeHandedCopy(const fs::path& copy, CopyGoes when) {
    const std::string name = copy.filename().string();
    HandedCopies& copies = handedCopies();
    if (when == CopyGoes::Now) return copies.removeWhere([&](const HandedCopy& c) { return c.name == name; });
    const std::lock_guard<std::mutex> hold(copies.lock);
    for (HandedCopy& c : copies.made)
        if (c.name == name) c.atEnd = true;
}

fs::path programFile() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? fs::path(std::string(buf, static_cast<std::size_t>(n))) : fs::path();
}

bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::string refusalText(int error) {
    switch (error) {
    case ELOOP: return "il nome e' un collegamento (link): il programma non lo segue";
    case EXDEV: return "il nome porta fuori dalla cartella dei dati";
    case EINVAL: return "non e' un file ordinario (una pipe, un dispositivo o una cartella)";
    case EMLINK: return "il file ha un secondo nome (hard link): il programma non lo scrive";
    case EFBIG: return "il file e' piu' grande di quanto possa contenere";
    case ENOENT: return "il file non esiste";
    case EACCES:
    case EPERM: return "accesso negato";
    case ENOSPC: return "disco pieno";
    default: return "errore " + std::to_string(error);
    }
}

} // namespace base
