#pragma once
// The work folders a restore (and every change that swaps table files in)
// keeps in the data folder, and the taking back of a swap stopped half-way.
// They are work folders of the table engine's kind (table/work_folder.hpp):
// one a record names as this program's, or nothing is done with it.
//
// The folder of replaced files keeps a second name for every file of the
// data folder the swap replaces, and its record (the journal) lists, once
// complete, every file the swap replaces ("S name") and adds ("A name
// inode": the inode of the file put there), then "fatto" once the swap is
// over and kept. A name is a plain name of the data folder's top level: a
// table or its index or memo file. Taking the swap back moves back only the
// listed replaced files found among the second names and removes only the
// listed added files of the data folder while each is still the file of its
// inode (table::removeFileIfInode); every other line is refused and told.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/own_names.hpp"

namespace admin::restore {

inline constexpr std::string_view kStagedPrefix = dict::kRestoreStaged;
inline constexpr std::string_view kAsidePrefix = dict::kRestoreAside;

enum class FileKind { Other, Table, Index, Memo };
// What a file of the data folder is by its extension (any letter case):
// the table extension (sys_ext), ".CDX", ".FPT" or ".DBT".
FileKind kindOf(const std::string& name);

// Why `name` may not be a file a restore writes ("" when it may), in the
// user's words: a path (absolute, leading out, into a folder), a control
// byte, a letter outside ASCII or one a file name may not hold, a name the
// program keeps for itself (dict::ownNames), or not a table, index or memo
// file.
std::string nameFault(const std::string& name);

// A new work folder of `data` (prefix and a random token), its record
// written; nullopt when it cannot be made.
std::optional<std::filesystem::path> makeWorkFolder(const std::filesystem::path& data, std::string_view prefix);

// A file the swap adds: its name in the data folder and the inode of the
// file that takes it.
struct Added {
    std::string name;
    std::uint64_t inode = 0;
};

// Writes the journal of the folder of replaced files `aside`: the names the
// swap replaces and adds. False when it cannot be written.
bool writeJournal(const std::filesystem::path& aside, const std::vector<std::string>& replaced,
                  const std::vector<Added>& added);

// The swap of `aside` is over and kept: its folder goes with the second
// names of the files replaced. What was refused (one line each).
std::vector<std::string> keepSwap(const std::filesystem::path& aside);

// Puts the data folder back as it was before the swap of `aside` (nothing
// when it is over), then removes the folder. What was refused.
std::vector<std::string> takeBack(const std::filesystem::path& data, const std::filesystem::path& aside);

// Removes a work folder of this program with its files. What was refused.
std::vector<std::string> removeWorkFolder(const std::filesystem::path& folder);

// The work folders of stopped restores in `data`: each swap under way taken
// back, then the folders removed. What was refused; folders not of this
// program are left as they are.
std::vector<std::string> clearLeftovers(const std::filesystem::path& data);

} // namespace admin::restore
