#pragma once
// A disk that runs out of room: while full, every write that would make a
// file longer (or a file cut longer) is refused with ENOSPC, as a full file
// system refuses it; writes inside a file as it stands go through, as they do
// there. Installed as the table engine's file system for the files opened
// from then on. Header-only.
#include <cerrno>
#include <memory>
#include <string>

#include "platform/table/file_system.hpp"

namespace testsupport {

class FullDisk : public table::FileSystemWrapper {
public:
    // Full for the files whose name ends with `suffix` (every file when empty).
    void fill(std::string suffix = {}) {
        full_ = true;
        suffix_ = std::move(suffix);
    }
    void free() { full_ = false; }
    // The writes refused so far.
    int refused() const { return refused_; }

    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Growing>(std::move(f), *this, path) : nullptr;
    }

private:
    struct Growing : table::FileWrapper {
        Growing(std::unique_ptr<table::File> f, FullDisk& disk, std::string path)
            : FileWrapper(std::move(f)), disk_(disk), path_(std::move(path)) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            if (offset + n > target().size() && disk_.refuses(path_)) return false;
            return FileWrapper::write(offset, data, n);
        }
        bool truncate(std::uint64_t n) override {
            if (n > target().size() && disk_.refuses(path_)) return false;
            return FileWrapper::truncate(n);
        }
        FullDisk& disk_;
        std::string path_;
    };
    bool refuses(const std::string& path) {
        if (!full_ || path.size() < suffix_.size() || path.compare(path.size() - suffix_.size(), suffix_.size(), suffix_) != 0)
            return false;
        ++refused_;
        errno = ENOSPC;
        return true;
    }
    bool full_ = false;
    std::string suffix_;
    int refused_ = 0;
};

} // namespace testsupport
