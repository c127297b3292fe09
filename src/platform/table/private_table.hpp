#pragma once
// A work table of this process in the workstation's private folder
// (base::privateFolder), never in the data folder: a print's scratch rows are
// nobody else's, so a user who may only look writes nothing shared, and two
// workstations of one user never wait for each other's table.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/structure.hpp"

namespace table {

class WorkArea;

class PrivateTable {
public:
    // `alias`: the name the program knows the table by ("Q_TEMP007", "LIFO").
    explicit PrivateTable(std::string alias);
    // Closes the table (when still open) and removes its folder.
    ~PrivateTable();
    PrivateTable(const PrivateTable&) = delete;
    PrivateTable& operator=(const PrivateTable&) = delete;

    // Makes the table anew, empty, with `fields` and `tags` ({name, key}; none: no index),
    // in a folder of its own under the private folder, and opens it
    // exclusively under the alias in the lowest free area (a table open
    // under that alias is closed first; the current area stays). False
    // (errno telling why where it can) when the private folder, the table or
    // its tags cannot be had; nothing stays open then.
    bool make(const std::vector<FieldDef>& fields, const std::vector<std::pair<std::string, std::string>>& tags);
    // The open table, nullptr before make() or once closed.
    WorkArea* area() const;

private:
    void drop();
    std::string alias_;
    std::filesystem::path folder_;
};

} // namespace table
