#pragma once
// A compound index damaged as a disk or a killed writer leaves it: every leaf
// page of the tags (the tag directory's root, named by the file's first four
// bytes, aside) claims more keys than a page can hold, so the engine refuses the leaf when it reads it. The
// table is closed meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace testsupport {

// The leaves damaged; none means the file holds no leaf to damage.
inline int damageIndexLeaves(const std::filesystem::path& cdx) {
    constexpr std::size_t kPage = 512;
    std::string file = readFile(cdx);
    if (file.size() < 2 * kPage) return 0;
    std::size_t directory = 0;
    for (int i = 3; i >= 0; --i) directory = directory << 8 | static_cast<unsigned char>(file[i]);
    int damaged = 0;
    for (std::size_t at = 2 * kPage; at + kPage <= file.size(); at += kPage) {
        if (at == directory) continue;
        // A node starts with its attributes (bit 2: a leaf); a tag header
        // starts with its root's offset, a multiple of the page, so never 2 or 3.
        const unsigned attributes = static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
        if (attributes != 2 && attributes != 3) continue;
        file[at + 2] = '\xff';
        file[at + 3] = '\x7f';
        ++damaged;
    }
    writeFile(cdx, file);
    return damaged;
}

// Whether a box (its title and text) tells the clerk that the index of
// `table` is damaged and names the way out, the rebuild of the indexes.
inline ::testing::AssertionResult toldDamagedIndex(const std::string& title, const std::string& text,
                                                   const std::string& table) {
    if (title != "Indice danneggiato") return ::testing::AssertionFailure() << "box \"" << title << "\": " << text;
    if (text.find("L'indice " + table + ".CDX e' danneggiato") == std::string::npos ||
        text.find("Servizi, Riorganizzazione") == std::string::npos)
        return ::testing::AssertionFailure() << "not told of " << table << " and the way out: " << text;
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
