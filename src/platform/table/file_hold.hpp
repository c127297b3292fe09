#pragma once
// A table's data file held as an exclusive open holds it, without opening it
// as a table: while the hold lasts no process (this one included) opens the
// table, shared or exclusive. The hold belongs to the open file, not to its
// name, so it stays with the file when the file is renamed: a restore holds
// the new user table before it takes the old one's place, and the folder is
// never without its guard.
#include <memory>
#include <string>

namespace table {

class File;

class FileHold {
public:
    // Holds the data file at `path`; nullptr when it cannot be opened or
    // anyone has the table open.
    static std::unique_ptr<FileHold> take(const std::string& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

private:
    explicit FileHold(std::unique_ptr<File> file);
    std::unique_ptr<File> file_;
};

} // namespace table
