#pragma once
// The data-file dictionary: every data file of the shared folder that the system
// indexes and maintains, with the tags of its compound index in index order and
// the program that edits it. A constant of the program, built once and read-only.
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// One tag of a file's compound index. Names and keys are kept without the blank
// padding of their stored form: every reader uses them trimmed.
struct FileTag {
    int number = 0;      // position within its entry, 1 for the first: the order number code selects
    std::string name;    // at most 10 characters; unique within its file, not across files
    std::string key;     // key expression text, exactly as the index is built from it
};

struct FileEntry {
    std::string name;            // table name without extension, upper case: also alias and index base name
    std::string title;           // begins with one blank; the rebuild shows it on its progress line
    std::vector<FileTag> tags;   // 0 to 6 tags, in index order
    std::string program;         // maintaining program, called by name (letter case ignored); empty when none
};

using FileDictionary = std::vector<FileEntry>;

// Builds a new dictionary with every entry in its fixed order. The order binds:
// the index rebuild numbers the files by it and the table-structure list pairs
// with it by position, so an entry never moves in one list without the other.
FileDictionary z_file();

// The process-wide dictionary, built on the first call (thread-safe) and never
// changed afterwards.
const FileDictionary& sys_zFile();

// The entry of data file zCod in dictionary, or nullptr when there is none (the
// empty entry; each caller decides what that means). zCod loses its trailing
// blanks and is upper-cased, then compared with whole names: no prefix match, and
// leading blanks are not removed. The pointer refers to the dictionary's own entry.
const FileEntry* z_file(const FileDictionary& dictionary, std::string_view zCod);

// The same lookup in sys_zFile().
const FileEntry* z_file(std::string_view zCod);

} // namespace dict
