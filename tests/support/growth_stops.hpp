#pragma once
// A table's data file with room for a number of writes that lengthen it: the
// next one fails as on a full disk (ENOSPC), or, `down`, the machine goes
// down there (the process is killed, as kill -9 does). Installed as the table
// engine's file system for the files opened from then on. Header-only.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"

namespace testsupport {

class GrowthStops : public table::FileSystemWrapper {
public:
    // `file`: the data file's name in capitals ("SCONTRI.DBF").
    GrowthStops(std::string file, int room, bool down) : file_(std::move(file)), room_(room), down_(down) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        const bool watched = base::Upper(std::filesystem::path(path).filename().string()) == file_;
        return f && watched ? std::make_unique<Growing>(std::move(f), *this) : std::move(f);
    }

private:
    struct Growing : table::FileWrapper {
        Growing(std::unique_ptr<table::File> f, GrowthStops& stops) : FileWrapper(std::move(f)), stops_(stops) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            if (offset + n > target().size() && stops_.room_-- <= 0) {
                if (stops_.down_) ::kill(::getpid(), SIGKILL);
                errno = ENOSPC;
                return false;
            }
            return FileWrapper::write(offset, data, n);
        }
        GrowthStops& stops_;
    };
    std::string file_;
    int room_;
    bool down_;
};

} // namespace testsupport
