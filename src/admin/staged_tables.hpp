#pragma once
// Tables of the data folder changed all or nothing. Each table is opened
// exclusively (with NetFunz's retries), then held as such an open holds it
// and copied, data and index, into a work folder of the data folder
// (table/work_folder.hpp, held while the object lives, so that another
// workstation's load clears it only once this process is gone); the
// copy is opened exclusively under the table's own alias, so the work that
// follows changes the copies only. commit() puts the copies in the tables'
// places (swapFilesIn): a process stopped before it leaves the tables as they
// were, one stopped while the files take their places is taken back by the
// next start. Dropping the object without a commit also leaves them so.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/file_hold.hpp"
#include "platform/table/file_system.hpp"

namespace admin {

class StagedTables {
public:
    StagedTables();
    ~StagedTables();
    StagedTables(const StagedTables&) = delete;
    StagedTables& operator=(const StagedTables&) = delete;

    // Stages table `name` and selects its copy. False when the open was given
    // up or the copy could not be made (the reason in fault()).
    bool stage(std::string_view name);
    // Closes every staged copy and puts them in place; "" or what failed
    // (the tables then as they were).
    std::string commit();
    const std::string& fault() const { return fault_; }

private:
    struct Staged {
        std::string alias;
        std::vector<std::filesystem::path> targets;  // data file, then index when there is one
        std::unique_ptr<table::FileHold> hold;
    };
    void closeCopies();

    std::filesystem::path folder_;
    std::unique_ptr<table::File> mark_;  // the hold that tells other processes the folder is in use
    std::vector<Staged> staged_;
    std::string fault_;
};

} // namespace admin
