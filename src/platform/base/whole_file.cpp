#include "platform/base/whole_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

namespace base {
namespace {

class PosixSteps : public WholeFileSteps {
public:
    int create(const std::string& path) override {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// A name beside `file` that no other write takes: the process and a counter.
std::string sideName(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    return file.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part";
}

} // namespace

std::shared_ptr<WholeFileSteps> posixWholeFileSteps() {
    static const std::shared_ptr<WholeFileSteps> posix = std::make_shared<PosixSteps>();
    return posix;
}

void setWholeFileSteps(std::shared_ptr<WholeFileSteps> s) {
    std::lock_guard<std::mutex> hold(installed);
    stepsSlot() = s ? std::move(s) : posixWholeFileSteps();
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    const std::shared_ptr<WholeFileSteps> s = steps();
    std::string side;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 8; ++tries) {
        side = sideName(file);
        fd = s->create(side);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    bool ok = s->write(fd, bytes) && s->sync(fd);
    ok = s->close(fd) && ok;
    if (!ok || !s->rename(side, file.string())) {
        s->remove(side);
        return false;
    }
    return s->syncFolder(file.parent_path().string());
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace base
