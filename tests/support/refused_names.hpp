#pragma once
// The engine's file system with the new names of one kind refused: the
// unique folders (makeUniqueFolder) or the second names of files (link) whose
// path holds a given part, as a full or read-only share refuses them. The
// other calls go through. Header-only.
#include <memory>
#include <string>

#include "platform/table/file_system.hpp"

namespace testsupport {

class RefusedNames : public table::FileSystemWrapper {
public:
    enum class Kind { Folder, Link };
    RefusedNames(Kind kind, std::string part) : kind_(kind), part_(std::move(part)) {}
    // The calls refused so far.
    int refused() const { return refused_; }

    bool link(const std::string& from, const std::string& to) override {
        return !refuses(Kind::Link, to) && FileSystemWrapper::link(from, to);
    }
    std::string makeUniqueFolder(const std::string& pattern) override {
        return refuses(Kind::Folder, pattern) ? std::string() : FileSystemWrapper::makeUniqueFolder(pattern);
    }

private:
    bool refuses(Kind kind, const std::string& path) {
        if (kind != kind_ || path.find(part_) == std::string::npos) return false;
        ++refused_;
        return true;
    }
    Kind kind_;
    std::string part_;
    int refused_ = 0;
};

} // namespace testsupport
