#pragma once
// What a removal of a proven work file (table::removeFileIfInode) killed
// between its move aside and its removal leaves under the side name, and
// what someone may put there before the next start. Header-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace testsupport {

// The names in `folder` that a removal gave a work file on its way out.
inline std::vector<std::string> sideNames(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (const std::string n = e.path().filename().string(); n.find(".rimosso-") != std::string::npos)
            out.push_back(n);
    return out;
}

// The side name `aside` as the next start finds it: the proven file the kill
// left there, a file of another inode put at the name since (over it), or a
// link put there to the proven file, moved to `moved` (outside the folder).
class AtSideName {
public:
    enum Kind { Proven, ForeignFile, Link };
    static constexpr Kind kKinds[] = {Proven, ForeignFile, Link};

    AtSideName(Kind kind, std::filesystem::path aside, std::filesystem::path moved)
        : kind_(kind), aside_(std::move(aside)), moved_(std::move(moved)) {
        namespace fs = std::filesystem;
        if (kind_ == ForeignFile) {
            // Made under a name of its own first: a new inode while the
            // proven file still has one.
            const fs::path made = aside_.parent_path() / "altrui.tmp";
            writeFile(made, "dati di un altro");
            fs::rename(made, aside_);
        } else if (kind_ == Link) {
            fs::rename(aside_, moved_);
            fs::create_symlink(moved_, aside_);
        }
    }
    ~AtSideName() {
        std::error_code ec;
        std::filesystem::remove(aside_, ec);
        std::filesystem::remove(moved_, ec);
    }
    AtSideName(const AtSideName&) = delete;
    AtSideName& operator=(const AtSideName&) = delete;

    // The names of the folder's side names that are no file of the removal's
    // record, and stay.
    std::vector<std::string> staying() const {
        return kind_ == Proven ? std::vector<std::string>{} : std::vector<std::string>{aside_.filename().string()};
    }
    // After the next start: the proven file gone from its side name, or what
    // was put there standing, and what the link names.
    void expectAfterTheStart() const {
        EXPECT_EQ(sideNames(aside_.parent_path()), staying());
        if (kind_ == ForeignFile) {
            EXPECT_EQ(readFile(aside_), "dati di un altro");
        } else if (kind_ == Link) {
            EXPECT_TRUE(std::filesystem::is_symlink(aside_));
            EXPECT_TRUE(std::filesystem::is_regular_file(moved_));
        }
    }

private:
    Kind kind_;
    std::filesystem::path aside_, moved_;
};

} // namespace testsupport
