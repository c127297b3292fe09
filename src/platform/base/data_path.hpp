#pragma once
// File names as the program writes them (".\KSM\SYMBOL\", "\Q_DOC\", "ZZZ.txt",
// "C:\EXPORT\FILE001.TXT"), resolved to real paths of this system.
//
// A name is text of the table code page; "\" and "/" both separate folders, a
// drive letter is ignored and a leading separator means the top of the data
// folder (which stands for the drive the program ran on). Each folder and file
// that exists is found whatever its letter case; from the first one that does
// not exist on, the name keeps the spelling given (so a new file is created as
// written). The result is an absolute path in UTF-8.
#include <filesystem>

#include "platform/base/folder_open.hpp"
#include <optional>
#include <string_view>

namespace base {

// The data folder: where tables and files named without a folder live. Until
// set (or after setting an empty path) it is the current folder of the process.
void setDataFolder(const std::filesystem::path& folder);
std::filesystem::path dataFolder();
// Whether the data folder is the current folder of the process (none set).
bool dataFolderIsCurrent();

// Whether a name may climb out of the data folder through "..".
enum class Parent { Refuse, Allow };

// The path of a name inside the data folder. A name that climbs above the data
// folder through ".." gives nullopt unless `parent` is Allow. The empty name
// gives the data folder itself.
std::optional<std::filesystem::path> resolveDataPath(std::string_view name, Parent parent = Parent::Refuse);

// A path the program opens on purpose wherever it lies, such as an export file
// the user chose: a name beginning with "/" is taken from the root of this
// system; any other is resolved as resolveDataPath with Parent::Allow. Letter
// case is matched in the same way.
std::filesystem::path resolveOutsidePath(std::string_view name);

} // namespace base
