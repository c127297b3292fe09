#include "platform/base/whole_file.hpp"

#include "platform/base/folder_open.hpp"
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
        return openFile(path, O_WRONLY | O_CREAT | O_EXCL, mode);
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
    bool rename(const std::string& from, const std::string& to) override { return renameFile(from, to); }
    bool syncFolder(const std::string& folder) override { return base::syncFolder(folder); }
    void remove(const std::string& path) override { removeFile(path); }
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
    // Outside the data folder, a device or a pipe at the name (a printer's
    // port) is written to as it stands: a rename would put a plain file in
    // its place. In the data folder nothing but a plain file is written: a
    // pipe or a device planted there is refused. Nothing else but a file (or
    // a link, which the rename replaces) is written over.
    const FileKind at = fileInfo(file).kind;
    if (at == FileKind::Folder || (at == FileKind::Other && inDataFolder(file))) {
        errno = EINVAL;
        return r.stop = WholeFileStop::Create, r;
    }
    if (at == FileKind::Other) {
        // Opened as what was looked at: a link swapped in meanwhile is not
        // followed, and a pipe nobody reads is refused at once rather than
        // waited on.
        const int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) return r.stop = WholeFileStop::Create, r;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode))) {
            ::close(fd);
            errno = EINVAL;
            return r.stop = WholeFileStop::Create, r;
        }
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
    // No link is followed, and opening waits for nothing (a pipe, a device):
    // what was opened is looked at before a byte is written or cut.
    return openFile(file,
                    (readToo ? O_RDWR : O_WRONLY) | O_CREAT | (how == PlainWrite::Append ? O_APPEND : O_TRUNC), mode);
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

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t bound) {
    return readFile(file, bound);
}

} // namespace base
