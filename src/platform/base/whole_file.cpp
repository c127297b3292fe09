#include "platform/base/whole_file.hpp"

#include "platform/base/side_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace base {
namespace {

class PosixSteps : public WholeFileSteps {
public:
    int create(const std::string& path, unsigned mode) override {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    }
    bool write(int fd, std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool sync(int fd) override { return ::fsync(fd) == 0; }
    bool close(int fd) override { return ::close(fd) == 0; }
    bool rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    bool syncFolder(const std::string& folder) override {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        return ::close(fd) == 0 && ok;
    }
    void remove(const std::string& path) override { ::unlink(path.c_str()); }
};

std::mutex installed;
std::shared_ptr<WholeFileSteps>& stepsSlot() {
    static std::shared_ptr<WholeFileSteps> steps = posixWholeFileSteps();
    return steps;
}
std::shared_ptr<WholeFileSteps> steps() {
    std::lock_guard<std::mutex> hold(installed);
    return stepsSlot();
}

constexpr std::string_view kSideTail = ".part";


std::string_view lastName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::string sideFileName(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    return file.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + std::string(kSideTail);
}

std::shared_ptr<WholeFileSteps> posixWholeFileSteps() {
    static const std::shared_ptr<WholeFileSteps> posix = std::make_shared<PosixSteps>();
    return posix;
}

void setWholeFileSteps(std::shared_ptr<WholeFileSteps> s) {
    std::lock_guard<std::mutex> hold(installed);
    stepsSlot() = s ? std::move(s) : posixWholeFileSteps();
}

WholeFileResult writeWholeFile(const std::filesystem::path& file, std::string_view bytes,
                               const WholeFileOptions& options) {
    const std::shared_ptr<WholeFileSteps> s = steps();
    WholeFileResult r;
    // A device or a pipe at the name is written to as it stands: a rename
    // would put a plain file in its place. Nothing else but a file (or a link,
    // which the rename replaces) is written over.
    struct stat at {};
    if (::lstat(file.c_str(), &at) == 0 && !S_ISREG(at.st_mode) && !S_ISLNK(at.st_mode)) {
        if (!S_ISCHR(at.st_mode) && !S_ISBLK(at.st_mode) && !S_ISFIFO(at.st_mode))
            return r.stop = WholeFileStop::Create, r;
        // A pipe nobody reads is refused at once rather than waited on.
        const int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return r.stop = WholeFileStop::Create, r;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        bool ok = s->write(fd, bytes);
        ok = s->close(fd) && ok;
        if (!ok) r.stop = WholeFileStop::Write;
        return r;
    }
    std::string side;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 8; ++tries) {
        side = sideFileName(file);
        fd = s->create(side, options.mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return r.stop = WholeFileStop::Create, r;
    bool ok = s->write(fd, bytes) && s->sync(fd);
    ok = s->close(fd) && ok;
    if (!ok) r.stop = WholeFileStop::Write;
    else if (options.beforeRename && !(r.refusal = options.beforeRename(side)).empty()) r.stop = WholeFileStop::Check;
    else if (!s->rename(side, file.string())) r.stop = WholeFileStop::Rename;
    if (r.stop != WholeFileStop::None) {
        s->remove(side);
        return r;
    }
    if (!s->syncFolder(file.parent_path().string())) r.stop = WholeFileStop::SyncFolder;
    return r;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    return static_cast<bool>(writeWholeFile(file, bytes, WholeFileOptions{}));
}

WholeFileResult copyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to,
                              const WholeFileOptions& options) {
    const std::optional<std::string> bytes = readWholeFile(from);
    if (!bytes) return WholeFileResult{WholeFileStop::Create, {}};
    return writeWholeFile(to, *bytes, options);
}

bool isSideFileOf(std::string_view name, std::string_view target) {
    name = lastName(name);
    target = lastName(target);
    if (name.size() <= target.size() + 1 + kSideTail.size() || name.compare(0, target.size(), target) != 0 ||
        name[target.size()] != '.' || name.substr(name.size() - kSideTail.size()) != kSideTail)
        return false;
    const std::string_view middle = name.substr(target.size() + 1, name.size() - target.size() - 1 - kSideTail.size());
    const std::size_t dash = middle.find('-');
    return dash != std::string_view::npos && allDigits(middle.substr(0, dash)) && allDigits(middle.substr(dash + 1));
}

int openPlainFile(const std::filesystem::path& file, PlainWrite how, bool readToo, unsigned mode) {
    const int access = readToo ? O_RDWR : O_WRONLY;
    // No link is followed, and opening waits for nothing (a pipe, a device):
    // what was opened is looked at before a byte is written or cut.
    const int fd = ::open(file.c_str(),
                          access | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC |
                              (how == PlainWrite::Append ? O_APPEND : 0),
                          static_cast<mode_t>(mode));
    if (fd < 0) return -1;
    struct stat st {};
    int refusal = 0;
    if (::fstat(fd, &st) != 0) refusal = errno;
    else if (!S_ISREG(st.st_mode)) refusal = EINVAL;
    else if (st.st_nlink > 1) refusal = EMLINK;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refusal = errno;
    else if (how == PlainWrite::Empty && st.st_size > 0 && ::ftruncate(fd, 0) != 0) refusal = errno;
    if (refusal == 0) return fd;
    ::close(fd);
    errno = refusal;
    return -1;
}

bool appendToFile(const std::filesystem::path& file, std::string_view bytes) {
    const int fd = openPlainFile(file, PlainWrite::Append);
    if (fd < 0) return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 && ok;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    // A pipe planted under the name would keep the reader waiting for a
    // writer that may never come: only what can be read at once is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode) &&
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        bytes.emplace();
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) bytes.reset();
            if (n <= 0) break;
            bytes->append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace base
